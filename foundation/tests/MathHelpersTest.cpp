/*
 * Checks weighted picks, sampling, number text and random geometry. Random results are tested in
 * two ways: by setting the same seed again and replaying the draws, or by a property that holds
 * whatever is drawn, such as the distance from a centre. The replayed tests depend on how many
 * draws a helper takes and in which order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Random.h"
#include "engine/testing/TestWorld.h"
#include "foundation/extensions/MathHelpers.h"
#include "foundation/extensions/Randomizer.h"

using namespace Dox44::Utils;

namespace {

TEST(RandomizerTest, WeightedBoundsAndChoiceRepeatWithASeed) {
  // Weights become running sums over their total: 1, 1 and 2 of 4 give the bounds 0.25, 0.5 and 1.
  Randomizer<char> r({'a', 'b', 'c'}, std::vector<float>{1, 1, 2});
  ASSERT_EQ(r.Probabilities().size(), 3u);
  EXPECT_FLOAT_EQ(r.Probabilities()[0], 0.25f);
  EXPECT_FLOAT_EQ(r.Probabilities()[1], 0.5f);
  // The last bound is compared exactly, since anything below 1 would leave the highest draws
  // without an element.
  EXPECT_EQ(r.Probabilities()[2], 1.0f);
  auto draw = [&] {
    engine::Random::InitState(99);
    std::string seq;
    for (int i = 0; i < 400; ++i) seq += r.Get();
    return seq;
  };
  const std::string first = draw();
  EXPECT_EQ(first, draw());
  const auto cs = std::count(first.begin(), first.end(), 'c');
  // With an even chance the count is 200 with a standard deviation of 10, so these limits lie four
  // deviations away.
  EXPECT_GT(cs, 160);  // about half of 400
  EXPECT_LT(cs, 240);
  // Each draw is the element whose interval holds the float draw.
  engine::Random::InitState(5);
  // This takes the same first draw that Get will take after the seed is set again.
  const float v = engine::Random::Range(0.0f, 1.0f);
  engine::Random::InitState(5);
  EXPECT_EQ(r.Get(), v <= 0.25f ? 'a' : (v <= 0.5f ? 'b' : 'c'));
}

TEST(RandomizerTest, BadTablesAreRefusedOrReported) {
  engine::LogCapture log;
  Randomizer<int> r;
  r.ResetElements({1, 2}, std::vector<int>{1, 3});
  // Three elements with two weights are refused as a whole, so the earlier elements and their
  // bounds 0.25 and 1 stay in use.
  r.ResetElements({7, 8, 9}, std::vector<float>{1, 2});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Count of probabilities should be equal to count of elements"));
  EXPECT_EQ(r.Elements(), std::vector<int>({1, 2}));
  EXPECT_FLOAT_EQ(r.Probabilities()[0], 0.25f);
  // With a total weight of zero no element can be drawn, so the default value and an error result.
  // A single element is returned whatever its weight.
  Randomizer<int> zero({1, 2}, std::vector<float>{0, 0});
  EXPECT_EQ(zero.Get(), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Code should never run here"));
  Randomizer<int> single({42}, std::vector<float>{0});
  EXPECT_EQ(single.Get(), 42);
  EXPECT_EQ(Randomizer<int>().Get(), 0);
}

TEST(ListRandomTest, SampleWithoutRepetition) {
  const std::vector<int> origin = {1, 2, 3, 4, 5};
  auto s = ListRandom::GetRandomElement(origin, 3);
  EXPECT_EQ(s.size(), 3u);
  // The source values are all different, so a set of the same size means that nothing was drawn
  // twice.
  EXPECT_EQ(std::set<int>(s.begin(), s.end()).size(), 3u);
  EXPECT_EQ(ListRandom::GetRandomElement(origin, 9).size(), 5u);
  EXPECT_TRUE(ListRandom::GetRandomElement(origin, 0).empty());
}

TEST(MathHelpersTest, NumberTables) {
  // The unit is chosen before rounding, so 999999 gives 1000.0K and not 1.0M. Negative numbers are
  // left unshortened. 1150 gives 1.1K because 1.15 has no exact binary form and lies just below
  // the half, while 1.25 is exact.
  const std::pair<int, const char*> units[] = {{999, "999"},     {-5000, "-5000"},    {1500, "1.5K"},
                                               {999999, "1000.0K"}, {2500000, "2.5M"}, {2000000000, "2.0B"},
                                               // exact halves round up, as every "#0.0" text of the game does
                                               {1250, "1.3K"},      {3750000, "3.8M"}, {1150, "1.1K"}};
  for (const auto& [v, text] : units) EXPECT_EQ(MathHelpers::UnitConversion(v), text) << v;
  // The last digit is dropped towards zero: -47 gives -40 and not -50.
  EXPECT_EQ(MathHelpers::GiveUpDigits(-47), -40);
  EXPECT_EQ(MathHelpers::GiveUpDigits(47), 40);
  EXPECT_FLOAT_EQ(MathHelpers::map(15, 0, 10, 0, 100), 100);
  EXPECT_FLOAT_EQ(MathHelpers::map(-1, 0, 10, 0, 100), 0);
  // Unlike map, map01 does not clamp, so 15 on the range 0 to 10 gives 1.5.
  EXPECT_FLOAT_EQ(MathHelpers::map01(15, 0, 10), 1.5f);
  // The lower bound belongs to the interval and the upper one does not.
  EXPECT_TRUE(MathHelpers::DeterminationInterval(1, 1, 2));
  EXPECT_FALSE(MathHelpers::DeterminationInterval(2, 1, 2));
}

TEST(MathHelpersTest, GeometryHelpers) {
  const engine::Vec3 p(3, 4, 0);
  // Equal end points give no direction to offset along, so the point itself is returned.
  EXPECT_EQ(MathHelpers::GetMiddlePoint(p, p, 5), p);
  // The middle (1, 0) is moved by 1 at a right angle to the line, giving (1, 1).
  const auto mid = MathHelpers::GetMiddlePoint({0, 0, 0}, {2, 0, 0}, 1);
  EXPECT_NEAR(mid.x, 1, 1e-6);
  EXPECT_NEAR(mid.y, 1, 1e-6);
}

TEST(MathHelpersTest, IndexOrderIsAPermutationAndMinAboveMaxIsRefused) {
  // The end is excluded, so 3 to 5 gives 3 and 4, and equal bounds give an empty list. The order
  // is random, hence the sort.
  auto two = MathHelpers::GetIndexRandomNum(3, 5);
  std::sort(two.begin(), two.end());
  EXPECT_EQ(two, std::vector<int>({3, 4}));
  EXPECT_TRUE(MathHelpers::GetIndexRandomNum(4, 4).empty());
  auto many = MathHelpers::GetIndexRandomNum(0, 50);
  std::sort(many.begin(), many.end());
  for (int i = 0; i < 50; ++i) EXPECT_EQ(many[static_cast<size_t>(i)], i);
  engine::LogCapture log;
  EXPECT_TRUE(MathHelpers::GetIndexRandomNum(5, 3).empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "GetIndexRandomNum"));
}

TEST(MathHelpersTest, SpreadPointsUseDistinctCells) {
  engine::Random::InitState(3);
  const auto pts = PlaceRandomizer::GetRandomInSquare({0, 0, 10, 10}, 5);
  ASSERT_EQ(pts.size(), 5u);
  std::set<std::pair<int, int>> cells;
  for (const auto& q : pts) {
    EXPECT_TRUE(q.x >= 0 && q.x <= 10 && q.y >= 0 && q.y <= 10);
    // The square is split into 3 by 3 cells, the smallest such grid with room for five points. A
    // coordinate of exactly 10 would give index 3, so it is held at 2.
    cells.insert({std::min(2, static_cast<int>(q.x / (10.0f / 3))), std::min(2, static_cast<int>(q.y / (10.0f / 3)))});
  }
  EXPECT_EQ(cells.size(), 5u);
  EXPECT_TRUE(PlaceRandomizer::GetRandomInSquare({0, 0, 10, 10}, 0).empty());
}

// Two whole-number draws a then b, used as radians as they are: the order of the draws is behaviour.
TEST(MathHelpersTest, SpherePointsFollowTheirTwoWholeNumberDraws) {
  const engine::Vec3 c(1, 2, 3);
  for (int seed : {11, 12, 13}) {
    engine::Random::InitState(seed);
    const float a = static_cast<float>(engine::Random::Range(0, 360));
    const float b = static_cast<float>(engine::Random::Range(0, 360));
    // The third draw is noted here, so that the same value after the helper shows how far it moved
    // the source.
    const float next = engine::Random::Range(0.0f, 1.0f);
    engine::Random::InitState(seed);
    const auto q = MathHelpers::RandomSpherePointInSurface(c, 2.0f);
    const engine::Vec3 expected =
        c + 2.0f * engine::Vec3(std::sin(a) * std::cos(b), std::sin(a) * std::sin(b), std::cos(a));
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(q[k], expected[k], 1e-5f);
    // The direction has length 1 for any two angles, so the distance from the centre is the
    // radius.
    EXPECT_NEAR(glm::length(q - c), 2.0f, 1e-4);
    EXPECT_EQ(engine::Random::Range(0.0f, 1.0f), next);  // exactly two draws were taken
  }
}

TEST(MathHelpersTest, CirclePointsLieOnTheCircle) {
  engine::Random::InitState(1);
  for (int i = 0; i < 50; ++i) {
    const auto q = MathHelpers::RandomCircleInLine({1, 1}, 3) - engine::Vec2(1, 1);
    EXPECT_NEAR(glm::length(q), 3.0f, 1e-3);
    // This variant keeps to the upper half of the circle.
    const auto h = MathHelpers::RandomCircleInLineH({0, 0}, 3);
    EXPECT_GE(h.y, 0.0f);
  }
  const auto e = MathHelpers::RandomEulerAngle();
  // The angle is a whole number of degrees, with 360 itself left out.
  EXPECT_TRUE(e.x >= 0 && e.x < 360 && e.x == std::floor(e.x));
}

}  // namespace
