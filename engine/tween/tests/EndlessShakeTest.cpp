// The endless position shake: steady cycles without fade-out until it is killed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"

namespace engine::tween {
namespace {

class EndlessShake : public engine::testing::WorldTest {
 protected:
  SceneObject* Cab() {
    SceneObject* cab = world.Create("shakeBg");
    cab->transform().SetLocalPosition(origin);
    return cab;
  }
  // Away from zero, so that a shake returning to (0, 0, 0) instead of its start would be noticed.
  const Vec3 origin{100.0f, 50.0f, 0.0f};
};

TEST_F(EndlessShake, KeepsShakingAtFullStrengthCycleAfterCycle) {
  SceneObject* cab = Cab();
  // 1 s cycles of strength 4 in the plane, vibrato 10, randomness 90.
  TweenHandle shake = ShakePositionEndless(cab->transform(), 1.0, Vec3(4.0f, 4.0f, 0.0f), 10, 90.0f);
  float firstHalf = 0.0f, lastStretch = 0.0f;
  // 20 cycles of 30 frames. Only the last cycle, frames 571 to 600, feeds the two maxima, from its
  // frames 1 to 15 and 22 to 29. A fade-out would leave the second one small.
  for (int frame = 1; frame <= 30 * 20; ++frame) {
    world.Step();
    const Vec3 offset = cab->transform().localPosition() - origin;
    ASSERT_LE(std::abs(offset.x), 4.0f + 1e-3f);
    ASSERT_LE(std::abs(offset.y), 4.0f + 1e-3f);
    ASSERT_EQ(offset.z, 0.0f);
    const int inCycle = frame % 30;
    if (frame > 30 * 19 && inCycle > 0 && inCycle <= 15) firstHalf = std::max(firstHalf, glm::length(offset));
    if (frame > 30 * 19 && inCycle >= 22) lastStretch = std::max(lastStretch, glm::length(offset));
    if (inCycle == 0) {
      EXPECT_LT(glm::length(offset), 1e-3f) << "each cycle ends on the start, frame " << frame;
    }
  }
  EXPECT_TRUE(shake.IsActive()) << "twenty cycles on, still shaking";
  EXPECT_FALSE(shake.IsComplete());
  EXPECT_GT(firstHalf, 2.0f);
  EXPECT_GT(lastStretch, 2.0f) << "no fade-out: the end of a cycle shakes as hard as its start";
  // Completing an endless tween does nothing.
  shake.Complete();
  EXPECT_TRUE(shake.IsActive());
}

TEST_F(EndlessShake, StoppingPutsThePositionBackSoTheNextShakeDoesNotDrift) {
  SceneObject* cab = Cab();
  for (int round = 0; round < 5; ++round) {
    // The kill comes after 7 to 11 frames of a 10 s cycle, far from the cycle's own return to the
    // start, so only Kill can have restored the position.
    TweenHandle shake = ShakePositionEndless(cab->transform(), 10.0, 2.0f + static_cast<float>(round));
    world.Step(7 + round);
    EXPECT_GT(glm::length(cab->transform().localPosition() - origin), 0.01f) << "round " << round;
    shake.Kill();
    // Compared exactly, because the next round's shake starts from wherever this one left the
    // object and remainders would add up.
    EXPECT_EQ(cab->transform().localPosition(), origin) << "round " << round;
  }
  // Killing by the object reaches it too; a finite shake keeps its own ending (back on the start).
  ShakePositionEndless(cab->transform(), 4.0, 6.0f);
  world.Step(5);
  // The count is 1 because the five shakes of the loop are gone already.
  EXPECT_EQ(KillTweens(cab), 1);
  EXPECT_EQ(cab->transform().localPosition(), origin);
}

TEST_F(EndlessShake, DiesQuietlyWithItsObject) {
  SceneObject* cab = Cab();
  ShakePositionEndless(cab->transform(), 1.0, 3.0f);
  world.Step(4);
  Object::DestroyImmediate(cab);
  // These frames give the manager a chance to update after the destruction; the shake has to be
  // dropped by then.
  world.Step(2);
  EXPECT_EQ(TweenSystem::Manager().ActiveCount(), 0);
}

}  // namespace
}  // namespace engine::tween
