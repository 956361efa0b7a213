#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/LineRenderer.h"
#include "subgames/kit/rope/Rope.h"

using namespace orvo::kit;
using engine::Vec2;
using engine::Vec3;

namespace {

// One fixed step per frame.
engine::testing::TestWorld::Options OneFixedStepPerFrame() {
  engine::testing::TestWorld::Options o;
  o.dt = 0.02;
  o.fixedDeltaTime = 0.02;
  return o;
}

struct RopeTest : ::testing::Test {
  engine::testing::TestWorld world{OneFixedStepPerFrame()};
  engine::Transform* start = nullptr;
  engine::Transform* end = nullptr;
  engine::ui::LineRenderer* line = nullptr;
  Rope* rope = nullptr;

  Rope* Make(Vec3 from, Vec3 to, float segLen, int points = 35) {
    start = &world.Create("Start")->transform();
    end = &world.Create("End")->transform();
    start->SetPosition(from);
    end->SetPosition(to);
    auto* obj = world.Create("Rope");
    line = obj->AddComponent<engine::ui::LineRenderer>();
    rope = obj->AddComponent<Rope>();
    rope->StartPoint = start;
    rope->EndPoint = end;
    rope->ropeSegLen = segLen;
    rope->segmentLength = points;
    world.Step();  // Start builds the chain, then the first draw
    return rope;
  }
  const std::vector<RopeSegment>& points() const { return rope->segments(); }
  float LinkLength(size_t i) const { return glm::length(points()[i + 1].posNow - points()[i].posNow); }
};

TEST_F(RopeTest, BuildsAVerticalChainAtRest) {
  Make({2, 5, 0}, {2, 5 - 34 * 0.25f, 0}, 0.25f);
  // Built at Start; the step of the first frame came before it.
  ASSERT_EQ(points().size(), 35u);
  for (size_t i = 0; i < points().size(); ++i) {
    const Vec2 expected(2, 5 - static_cast<float>(i) * 0.25f);
    EXPECT_EQ(points()[i].posOld, expected) << i;
    EXPECT_NEAR(points()[i].posNow.y, expected.y, 1e-5f) << i;
  }
}

// The pull stretches the upper links a little (50 passes do not fully undo it) and the slack gathers just
// above the end, but the chain stays on the vertical line between the two points.
TEST_F(RopeTest, HangsStraightDownBetweenPointsAtItsFullLength) {
  const float len = 0.25f;
  Make({0, 0, 0}, {0, -34 * len, 0}, len);
  world.Step(200);  // 200 fixed steps
  for (size_t i = 0; i < points().size(); ++i) EXPECT_EQ(points()[i].posNow.x, 0.0f) << i;
  EXPECT_EQ(points().front().posNow, Vec2(0, 0));
  EXPECT_NEAR(points().back().posNow.y, -34 * len, len / 2);
  for (size_t i = 0; i + 1 < points().size(); ++i) {
    EXPECT_NEAR(LinkLength(i), len, len / 2) << i;
    EXPECT_LE(points()[i + 1].posNow.y, 0.0f) << i;
    EXPECT_GT(points()[i + 1].posNow.y, -34 * len - 1.0f) << i;
  }
  // Settled: a further step changes nothing much.
  const auto before = points();
  world.Step();
  for (size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(points()[i].posNow.y, before[i].posNow.y, 1e-3f) << i;
}

TEST_F(RopeTest, EndsFarApartPullItTautEndsCloseLetItSag) {
  Make({0, 0, 0}, {20, 0, 0}, 0.25f);  // 20 apart, the chain is 8.5 long
  world.Step(100);
  for (size_t i = 0; i + 1 < points().size(); ++i) EXPECT_GT(LinkLength(i), 0.25f) << i;
  const float taut = points()[17].posNow.y;
  EXPECT_GT(taut, -2.0f);  // under a tenth of the span

  end->SetPosition({2, 0, 0});
  world.Step(300);
  const float middle = points()[17].posNow.y;
  EXPECT_LT(middle, -2.0f);  // sags well below the ends
  EXPECT_LT(middle, taut);
  EXPECT_NEAR(points().front().posNow.x, 0.0f, 1e-6f);
  for (size_t i = 0; i + 1 < points().size(); ++i) EXPECT_NEAR(LinkLength(i), 0.25f, 0.05f) << i;
}

TEST_F(RopeTest, TheFirstPointFollowsAtOnceTheRestOverSeveralSteps) {
  Make({0, 0, 0}, {0, -34 * 0.25f, 0}, 0.25f);
  world.Step(50);
  const Vec2 built = points()[0].posOld;
  start->SetPosition({1, 0, 0});
  world.Step();
  EXPECT_EQ(points()[0].posNow, Vec2(1, 0));
  EXPECT_EQ(points()[0].posOld, built);  // never integrated, only pinned
  const float second = points()[1].posNow.x;
  EXPECT_GT(second, 0.0f);
  EXPECT_LT(second, 1.0f);
  world.Step(100);
  EXPECT_GT(points()[1].posNow.x, 0.9f);
  EXPECT_EQ(points()[0].posOld, built);
}

TEST_F(RopeTest, DrawsEveryPointAtZWithTheLineWidth) {
  Make({0, 0, 7}, {3, -4, -3}, 0.2f);
  rope->lineWidth = 0.3f;
  world.Step(5);
  ASSERT_EQ(line->positionCount(), 35);
  for (int i = 0; i < line->positionCount(); ++i) {
    const Vec3 p = line->GetPosition(i);
    EXPECT_EQ(p.z, 0.0f) << i;
    EXPECT_EQ(Vec2(p.x, p.y), points()[static_cast<size_t>(i)].posNow) << i;
  }
  EXPECT_EQ(line->startWidth, 0.3f);
  EXPECT_EQ(line->endWidth, 0.3f);
}

TEST_F(RopeTest, OnePointEndsEveryStepOnTheEnd) {
  Make({0, 0, 0}, {4, -1, 0}, 0.5f, 1);
  world.Step(3);
  ASSERT_EQ(points().size(), 1u);
  EXPECT_EQ(points()[0].posNow, Vec2(4, -1));
}

TEST_F(RopeTest, ARestLengthChangedWhileRunningIsUsedAtTheNextStep) {
  Make({0, 0, 0}, {0, -34 * 0.25f, 0}, 0.25f);
  world.Step(20);
  rope->ropeSegLen = 0.1f;  // the ends stay 8.5 apart: now taut
  world.Step(50);
  for (size_t i = 0; i + 1 < points().size(); ++i) EXPECT_GT(LinkLength(i), 0.1f) << i;
}

TEST(RopeSetUpTest, MissingPartsAreLoggedAndNothingRuns) {
  engine::testing::TestWorld world;
  auto* obj = world.Create("Rope");
  auto* rope = obj->AddComponent<Rope>();  // no ends, no line renderer
  world.Step(5);
  EXPECT_TRUE(rope->segments().empty());
  EXPECT_TRUE(world.log().Contains("StartPoint"));
  EXPECT_EQ(world.log().Count("no line renderer"), 1u);

  auto* start = &world.Create("Start")->transform();
  auto* noEnd = world.Create("Rope2")->AddComponent<Rope>();
  noEnd->StartPoint = start;
  noEnd->segmentLength = 3;
  world.Step(5);  // built, but without an end it does not step
  ASSERT_EQ(noEnd->segments().size(), 3u);

  auto* zero = world.Create("Rope3")->AddComponent<Rope>();
  zero->StartPoint = start;
  zero->EndPoint = start;
  zero->segmentLength = 0;
  world.Step(5);
  EXPECT_TRUE(zero->segments().empty());
}

}  // namespace
