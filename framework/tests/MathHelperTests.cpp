// Ground-plane geometry, whole-number rectangle overlaps, the seeded random helpers and the id counters.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <set>
#include <thread>

#include "engine/core/Random.h"
#include "framework/utility/MathHelper.h"
#include "framework/utility/PositionHelper.h"
#include "framework/utility/RandomHelper.h"

namespace OrvoFramework::Tests {
namespace {

using engine::Quat;
using engine::Vec3;

// Compares each component with a small tolerance, because rotating a vector in float arithmetic
// leaves rounding errors.
void ExpectVec(const Vec3& actual, const Vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(PositionHelper, AnglesOnTheGroundPlane) {
  struct Case {
    Vec3 from, to;
    float degrees;
  };
  // The angle grows from +z towards +x: +z to +x is 90, while +x to +z is 270. Equal directions
  // give 360 rather than 0, and so does a zero vector.
  const Case cases[] = {
      {{1, 0, 0}, {0, 0, 1}, 270},  {{0, 0, 1}, {1, 0, 0}, 90},  {{1, 0, 0}, {1, 0, 0}, 360},
      {{1, 0, 0}, {-1, 0, 0}, 180}, {{0, 0, 0}, {1, 0, 0}, 360},
  };
  for (const auto& c : cases) EXPECT_NEAR(PositionHelper::Vector3ToAngle360(c.from, c.to), c.degrees, 1e-3f);
}

TEST(PositionHelper, RotationsAboutTheUpAxis) {
  // The angle counts from +x, so forward (+z) is left alone at 90 and the turn about the up axis
  // is 90 minus the angle.
  const Quat identity = PositionHelper::AngleToQuaternion(90);
  ExpectVec(identity * Vec3(0, 0, 1), {0, 0, 1});
  // A quarter turn: forward (+z) turns to +x.
  ExpectVec(PositionHelper::AngleToQuaternion(0) * Vec3(0, 0, 1), {1, 0, 0});
  // At 45 the turn is 45 whether it is counted from +x or from +z, so this line does not tell the
  // two conventions apart.
  ExpectVec(PositionHelper::GetAngleToQuaternion(45.0f) * Vec3(0, 0, 1),
            {std::sqrt(0.5f), 0, std::sqrt(0.5f)});

  // Two equal points have no direction between them, and the result is the all-zero quaternion,
  // not the identity. Callers must test for it before rotating anything.
  const Quat none = PositionHelper::GetVector3ToQuaternion({1, 2, 3}, {1, 2, 3});
  EXPECT_EQ(none, Quat(0, 0, 0, 0));
  ExpectVec(PositionHelper::GetVector3ToQuaternion({1, 0, 1}, {4, 0, 1}) * Vec3(0, 0, 1), {1, 0, 0});
  // The height difference counts here, unlike in the ground-plane helpers: a target straight above
  // turns forward to +y.
  ExpectVec(PositionHelper::GetVector3ToQuaternion({0, 0, 0}, {0, 5, 0}) * Vec3(0, 0, 1), {0, 1, 0});
}

TEST(PositionHelper, DistancesAndConversions) {
  // Height is ignored: the point lies 4 away from the x axis on the ground, while with its height
  // of 5 it would be about 6.4.
  EXPECT_FLOAT_EQ(PositionHelper::DistanceOfPointToVector({0, 0, 0}, {10, 0, 0}, {3, 5, 4}), 4.0f);
  // Both ends fall on the same ground point (1, 1), so there is no line and the distance to that
  // point is taken: 3 and 4 give 5.
  EXPECT_FLOAT_EQ(PositionHelper::DistanceOfPointToVector({1, 0, 1}, {1, 9, 1}, {4, 0, 5}), 5.0f);
  EXPECT_FLOAT_EQ(PositionHelper::Distance2D({0, 7, 0}, {3, -2, 4}), 5.0f);
  EXPECT_FLOAT_EQ(PositionHelper::PythagoreanTheorem(3, 4), 5.0f);
  EXPECT_EQ(PositionHelper::RayCastV2ToV3({1, 2}), Vec3(1, 0, 2));
  EXPECT_EQ(PositionHelper::RayCastXYToV3(1, 2), Vec3(1, 0, 2));
  EXPECT_EQ(PositionHelper::RayCastV3ToV3({1, 5, 2}), Vec3(1, 0, 2));
  EXPECT_EQ(PositionHelper::IgnoreYAxis({1, 5, 2}), engine::Vec2(1, 2));
  // The two points mirror each other across the line x = 0, so the pair fixes which side counts as
  // left.
  EXPECT_TRUE(PositionHelper::PointOnLeftSideOfVector({0, 0, 1}, {0, 0, 0}, {-1, 0, 3}));
  EXPECT_FALSE(PositionHelper::PointOnLeftSideOfVector({0, 0, 1}, {0, 0, 0}, {1, 0, 3}));
}

TEST(PositionHelper, RayAgainstSphere) {
  float dist = -1;
  // The direction has length 2 on purpose: the distance must come out in world units, not in
  // multiples of the direction.
  engine::Ray ray{{0, 0, 0}, {0, 0, 2}};
  EXPECT_TRUE(PositionHelper::RayCastSphere(ray, {0, 1, 10}, 2, dist));
  // The ray passes the centre at a distance of 1, so half the chord is the root of 2 * 2 - 1 * 1,
  // and the near hit lies that far before z = 10.
  EXPECT_NEAR(dist, 10 - std::sqrt(3.0f), 1e-4f);
  EXPECT_FALSE(PositionHelper::RayCastSphere(ray, {0, 2, 10}, 2, dist));  // touching is no hit
  // A miss overwrites the distance of the earlier hit with 0, so only the return value tells a
  // miss from a hit.
  EXPECT_EQ(dist, 0);
  // The line counts behind the origin too.
  EXPECT_TRUE(PositionHelper::RayCastSphere(ray, {0, 0, -10}, 1, dist));
  // A ray without a direction never hits, even when it starts at the centre of the sphere.
  EXPECT_FALSE(PositionHelper::RayCastSphere(engine::Ray{{0, 0, 0}, {0, 0, 0}}, {0, 0, 0}, 1, dist));
}

TEST(MathHelper, RectangleOverlaps) {
  struct Case {
    RectInt a, b;
    bool overlaps;
    RectInt overlap;
  };
  // Rectangles are x, y, width, height, and the far edge is outside, so sharing the edge x = 2 is
  // no overlap. In the second row x runs from 2 to 3 and y from 1 to 3, giving {2, 1, 1, 2}. In
  // the last row 2147483000 + 2000 exceeds the 32-bit maximum, so the edges must be computed in a
  // wider type.
  const Case cases[] = {
      {{0, 0, 2, 2}, {2, 0, 2, 2}, false, {}},
      {{0, 0, 3, 3}, {2, 1, 3, 3}, true, {2, 1, 1, 2}},
      {{0, 0, 5, 5}, {1, 1, 1, 1}, true, {1, 1, 1, 1}},
      {{0, 0, 0, 5}, {0, 0, 5, 5}, false, {}},
      {{-3, -3, 4, 4}, {0, 0, 2, 2}, true, {0, 0, 1, 1}},
      {{2147483000, 0, 2000, 1}, {2147483500, 0, 10, 1}, true, {2147483500, 0, 10, 1}},
  };
  for (const auto& c : cases) {
    // Starting from a filled rectangle shows that a miss resets the output to the empty one
    // instead of leaving it alone.
    RectInt rect{9, 9, 9, 9};
    EXPECT_EQ(MathHelper::CheckIntersect(c.a.x, c.a.y, c.a.width, c.a.height, c.b.x, c.b.y, c.b.width,
                                         c.b.height, rect),
              c.overlaps);
    EXPECT_EQ(rect, c.overlap);
    EXPECT_EQ(MathHelper::CheckIntersect(c.a, c.b), c.overlaps);
  }
}

TEST(MathHelper, ClearsOnlyTheSetCellsInsideTheOverlap) {
  std::vector<int> grid = {1, 1, 1, 1};
  // The grid holds the cells of the first rectangle. The overlap is the single cell (1, 1), which
  // is entry 1 * 2 + 1 = 3.
  EXPECT_TRUE(MathHelper::CheckIntersectPoints(0, 0, 2, 2, 1, 1, 5, 5, grid));
  EXPECT_EQ(grid, (std::vector<int>{1, 1, 1, 0}));
  // Column by column: column 1 of a 2 x 3 grid is entries 3, 4 and 5; entries other than 1 stay.
  grid = {1, 1, 1, 2, 1, 1};
  // Positions are relative to the first rectangle: x = 11 is column 11 - 10 = 1, and y from 0 to
  // 100 covers its rows 10 to 12.
  EXPECT_TRUE(MathHelper::CheckIntersectPoints(10, 10, 2, 3, 11, 0, 1, 100, grid));
  EXPECT_EQ(grid, (std::vector<int>{1, 1, 1, 2, 0, 0}));
  EXPECT_FALSE(MathHelper::CheckIntersectPoints(0, 0, 2, 2, 5, 5, 1, 1, grid));
  // Two entries cannot hold 2 x 2 cells, so the call refuses and leaves the grid untouched
  // although the rectangles overlap.
  std::vector<int> small = {1, 1};
  EXPECT_FALSE(MathHelper::CheckIntersectPoints(0, 0, 2, 2, 0, 0, 2, 2, small));
  EXPECT_EQ(small, (std::vector<int>{1, 1}));
}

TEST(RandomHelpers, DrawsStayInRangeAndSeedsRepeat) {
  RandomHelper::SetSeed(7);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(RandomHelper::Next(-3, 4));
  RandomHelper::SetSeed(7);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(RandomHelper::Next(-3, 4), first[i]);
  // The lower bound is included and the upper one is not. Fifty draws over seven values reach both
  // ends, and the fixed seed keeps that repeatable.
  EXPECT_EQ(*std::min_element(first.begin(), first.end()), -3);
  EXPECT_EQ(*std::max_element(first.begin(), first.end()), 3);
  // An empty range gives its lower bound.
  EXPECT_EQ(RandomHelper::Next(5, 5), 5);
  for (int i = 0; i < 1000; ++i) {
    const double v = RandomHelper::Next();
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 1.0);
  }
  EXPECT_NE(RandomHelper::NextUInt64(), RandomHelper::NextUInt64());

  Utility::Random::SetSeed(3);
  const int a = Utility::Random::GetRandom();
  Utility::Random::SetSeed(3);
  EXPECT_EQ(Utility::Random::GetRandom(), a);
  for (int i = 0; i < 200; ++i) {
    ASSERT_LT(Utility::Random::GetRandom(3), 3);
    const int v = Utility::Random::GetRandom(-2, 2);
    ASSERT_TRUE(v >= -2 && v < 2);
    const double d = Utility::Random::GetRandomDouble();
    ASSERT_TRUE(d >= 0 && d < 1);
  }
  EXPECT_EQ(Utility::Random::GetRandom(0), 0);
  std::vector<uint8_t> bytes(64, 0);
  Utility::Random::GetRandomBytes(bytes);
  // A buffer left at zero would hold one distinct value, so more than eight shows that it was
  // filled.
  EXPECT_GT(std::set<uint8_t>(bytes.begin(), bytes.end()).size(), 8u);
}

TEST(IdGenerator, IdsFollowOneAnotherFromTheSecondsSince2024) {
  const int64_t before = Utility::IdGenerator::SecondsSinceStart();
  const int64_t first = Utility::IdGenerator::GetNextUniqueId();
  EXPECT_EQ(Utility::IdGenerator::GetNextUniqueId(), first + 1);
  // Unless an earlier test drew ids, the first one is one more than the seconds at first use.
  EXPECT_GE(first, before + 1);
  // The extra 1000 leaves room for ids that other tests in the same process drew before.
  EXPECT_LE(first, Utility::IdGenerator::SecondsSinceStart() + 1 + 1000);
  EXPECT_GT(before, 60LL * 60 * 24 * 365 * 2);

  const int32_t intId = Utility::IdGenerator::GetNextUniqueIntId();
  std::vector<std::thread> threads;
  // Sized before the threads start, and each thread appends only to its own vector, so the test
  // needs no lock of its own.
  std::vector<std::vector<int64_t>> drawn(4);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 1000; ++i) drawn[t].push_back(Utility::IdGenerator::GetNextUniqueId());
    });
  for (auto& thread : threads) thread.join();
  std::set<int64_t> unique;
  for (const auto& ids : drawn) unique.insert(ids.begin(), ids.end());
  EXPECT_EQ(unique.size(), 4000u);
  // The int ids have their own counter: the 4000 long ids drawn in between did not move it.
  EXPECT_EQ(Utility::IdGenerator::GetNextUniqueIntId(), intId + 1);
}

}  // namespace
}  // namespace OrvoFramework::Tests
