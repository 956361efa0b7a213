/*
 * Checks the tweens that follow a generated or given course: shakes, punches and paths. Shakes are
 * recorded frame by frame from a manager with a fixed seed, so that runs can be compared with each
 * other and measured against the origin. Punches and paths are driven directly, 30 updates to the
 * second, and compared with positions worked out by hand. Common to them all is that the last
 * value is exact, whatever happened on the way.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/TweenManager.h"
#include "engine/tween/tests/TweenTestSupport.h"

namespace engine::tween {
namespace {

using testing::Get;
using testing::kFrame;
using testing::Set;

// Returns the value after each update of a 1 s shake. The manager is built here with the given
// seed, so every call draws its random numbers from the beginning.
std::vector<Vec3> RecordShake(std::uint32_t seed, Vec3 origin, Vec3 strength, bool fadeOut,
                              bool snapping = false) {
  TweenManager manager(seed);
  Vec3 value = origin;
  std::vector<Vec3> seen;
  manager.Shake(Get(value), Set(value), 1.0, strength, 10, 90.0f, snapping, fadeOut).OnUpdate([&] {
    seen.push_back(value);
  });
  // Ten updates more than the shake needs. They add nothing to the recording, which is why callers
  // can count on 30 values with the last one being the final position.
  for (int i = 0; i < 40; ++i) manager.Update(kFrame, kFrame);
  return seen;
}

TEST(Shake, ReproducibleUnderAFixedSeed) {
  const std::vector<Vec3> first = RecordShake(7, Vec3(1, 2, 3), Vec3(2.0f), true);
  const std::vector<Vec3> again = RecordShake(7, Vec3(1, 2, 3), Vec3(2.0f), true);
  const std::vector<Vec3> other = RecordShake(8, Vec3(1, 2, 3), Vec3(2.0f), true);
  ASSERT_EQ(first.size(), 30u);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
}

TEST(Shake, FadesOutAndReturnsExactlyToTheOrigin) {
  struct Case {
    const char* name;
    Vec3 strength;
    bool fadeOut;
  };
  const Case cases[] = {
      {"3D fading", Vec3(2.0f, 1.0f, 3.0f), true},
      {"planar fading", Vec3(2.0f, 2.0f, 0.0f), true},
      {"planar steady", Vec3(2.0f, 2.0f, 0.0f), false},
  };
  const Vec3 origin(5.0f, -1.0f, 0.5f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Vec3> seen = RecordShake(3, origin, c.strength, c.fadeOut);
    EXPECT_EQ(seen.back(), origin);
    float early = 0.0f, late = 0.0f;
    for (size_t i = 0; i < seen.size(); ++i) {
      const Vec3 offset = seen[i] - origin;
      // The strength limits each axis separately; the small allowance is for float rounding. An
      // axis of strength 0, as in the planar cases, must therefore stay where it is.
      for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(offset[axis]), c.strength[axis] + 1e-4f);
      if (i < 10) early = std::max(early, glm::length(offset));
      // Leaves out the last value, index 29, which is back on the origin in steady shakes as well
      // and says nothing about fading.
      if (i >= 20 && i < 29) late = std::max(late, glm::length(offset));
    }
    EXPECT_GT(early, 0.5f) << "it does move";
    if (c.fadeOut)
      EXPECT_LT(late, early * 0.6f);
    else
      EXPECT_GT(late, early * 0.6f);
  }
}

TEST(Shake, OffsetsSwingAwayFromTheLastDirection) {
  std::mt19937 random(11);
  // No randomness: every offset points straight back against the previous one.
  const std::vector<Vec3> offsets =
      ShakeTween::ShakeOffsets(random, 1.0, Vec3(1.0f, 1.0f, 0.0f), 10, 0.0f, false);
  ASSERT_EQ(offsets.size(), 11u);
  EXPECT_EQ(offsets.front(), Vec3(0.0f));
  EXPECT_EQ(offsets.back(), Vec3(0.0f));
  // Starts at 2 and stops before the last entry because the first and last offsets are zero, and a
  // dot product with them would be 0 instead of -1.
  for (size_t i = 2; i + 1 < offsets.size(); ++i) {
    EXPECT_NEAR(glm::dot(offsets[i], offsets[i - 1]), -1.0f, 1e-4f);
    EXPECT_EQ(offsets[i].z, 0.0f);
  }
}

TEST(Shake, SnappingGivesWholeNumbers) {
  // The origin is a whole number itself, so a rounded result is whole on each axis.
  for (const Vec3& value : RecordShake(5, Vec3(10.0f), Vec3(4.0f), true, true)) {
    EXPECT_EQ(value, glm::round(value));
  }
}

TEST(Punch, SwingsPastTheStartAndSettlesBack) {
  TweenManager manager;
  Vec3 value(0.0f);
  float most = 0.0f, least = 0.0f;
  // The extremes are gathered during the updates because the final value, back at the start, no
  // longer shows how far the punch went.
  manager.Punch(Get(value), Set(value), Vec3(0.0f, 2.0f, 0.0f), 1.0, 10, 0.5f).OnUpdate([&] {
    most = std::max(most, value.y);
    least = std::min(least, value.y);
    EXPECT_EQ(value.x, 0.0f);
  });
  for (int i = 0; i < 30; ++i) manager.Update(kFrame, kFrame);
  EXPECT_NEAR(most, 2.0f, 0.1f);
  EXPECT_LT(least, -0.3f);
  EXPECT_GT(least, -1.0f) << "elasticity 0.5 swings back at most half as far";
  EXPECT_EQ(value, Vec3(0.0f));
}

TEST(Path, LinearPathMovesAtConstantSpeedThroughEveryWaypoint) {
  TweenManager manager;
  Vec3 value(0.0f);
  // Legs of 3 and 1: a quarter of the way in time is a quarter of the way in length.
  manager.Path(Get(value), Set(value), {Vec3(3, 0, 0), Vec3(3, 1, 0)}, 1.0).SetEase(Ease::Linear);
  // Half the time is half of the total length of 4, so 2 along the first leg.
  for (int i = 0; i < 15; ++i) manager.Update(kFrame, kFrame);
  EXPECT_NEAR(value.x, 2.0f, 1e-4f);
  EXPECT_NEAR(value.y, 0.0f, 1e-4f);
  // 24 of 30 frames give 0.8 * 4 = 3.2: the first leg of 3 is used up and 0.2 of the second is
  // done.
  for (int i = 0; i < 9; ++i) manager.Update(kFrame, kFrame);
  EXPECT_NEAR(value.x, 3.0f, 1e-4f);
  EXPECT_NEAR(value.y, 0.2f, 1e-4f);
  for (int i = 0; i < 6; ++i) manager.Update(kFrame, kFrame);
  EXPECT_EQ(value, Vec3(3, 1, 0));
}

TEST(Path, CurvedPathPassesThroughWaypointsAndEndsExactly) {
  TweenManager manager;
  Vec3 value(1.0f, 1.0f, 0.0f);
  // Created by type instead of through manager.Path, so that Length and PointAt can be reached.
  PathTween& path =
      manager.Create<PathTween>(Get(value), Set(value), std::vector<Vec3>{{2, 2, 0}, {4, 0, 0}, {6, 2, 0}},
                                2.0, PathType::CatmullRom, 20);
  path.SetRelative().SetEase(Ease::Linear);
  TweenHandle handle = path;
  // The first update starts the tween, and only then is the start known to which relative
  // waypoints are added.
  manager.Update(kFrame, kFrame);
  // Relative waypoints: (3,3), (5,1), (7,3) from the start (1,1).
  float closest = 1e9f;
  float chord = glm::length(Vec3(2, 2, 0)) + glm::length(Vec3(2, -2, 0)) + glm::length(Vec3(2, 2, 0));
  EXPECT_GT(path.Length(), chord) << "a curve is longer than its chords";
  // Samples 201 points along the curve. None needs to hit the middle waypoint exactly, so coming
  // within 0.05 of it is enough.
  for (int i = 0; i <= 200; ++i) {
    const Vec3 p = path.PointAt(static_cast<float>(i) / 200.0f);
    closest = std::min(closest, glm::length(p - Vec3(5, 1, 0)));
  }
  EXPECT_LT(closest, 0.05f);
  for (int i = 0; i < 60; ++i) manager.Update(kFrame, kFrame);
  EXPECT_EQ(value, Vec3(7, 3, 0));
  EXPECT_FALSE(handle.IsActive());
}

}  // namespace
}  // namespace engine::tween
