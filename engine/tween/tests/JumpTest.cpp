// Jumps: travel to an end point with hops on y.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"
#include "engine/tween/JumpTween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/tests/TweenTestSupport.h"

namespace engine::tween {
namespace {

using testing::Get;
using testing::Set;

class Jumps : public testing::TweenFixture {};

TEST_F(Jumps, HopsAboveTheStraightPathAndLandsOnTheEnd) {
  struct Case {
    std::string what;
    int jumps;
    float height;
    int frames;  // of 1/30 s into a 1 s linear jump from (0, 0, 0) to (4, 1, 2)
    Vec3 expected;
  };
  // Expected y is the straight path plus height * 4 * p * (1 - p), where p is the fraction of the
  // current hop. Frame 8 is 8 / 30 = 0.2667 of the jump: with one hop p is 0.2667 and adds 1.564,
  // with two hops p is 0.5333 and adds 1.991. At frame 15 two hops have p = 0, so nothing is
  // added.
  const std::vector<Case> cases = {
      {"start", 1, 2.0f, 0, {0.0f, 0.0f, 0.0f}},
      {"a quarter: on the way up", 1, 2.0f, 8, {1.0667f, 0.2667f + 2.0f * 4 * 0.2667f * 0.7333f, 0.5333f}},
      {"half: the top of the hop", 1, 2.0f, 15, {2.0f, 0.5f + 2.0f, 1.0f}},
      {"half of two hops: landed between them", 2, 2.0f, 15, {2.0f, 0.5f, 1.0f}},
      {"a quarter of two hops: the top of the first",
       2,
       2.0f,
       8,
       {1.0667f, 0.2667f + 2.0f * 4 * 0.5333f * 0.4667f, 0.5333f}},
      {"no hops asked: one", 0, 1.0f, 15, {2.0f, 0.5f + 1.0f, 1.0f}},
      {"a downward hop", 1, -1.0f, 15, {2.0f, 0.5f - 1.0f, 1.0f}},
      {"end", 3, 2.0f, 30, {4.0f, 1.0f, 2.0f}},
  };
  for (const Case& c : cases) {
    Vec3 value(0.0f);
    manager.Create<JumpTween>(Get(value), Set(value), Vec3(4.0f, 1.0f, 2.0f), c.height, c.jumps, 1.0)
        .SetEase(Ease::Linear);
    Frames(c.frames);
    const Vec3 shown = value;
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_NEAR(shown[axis], c.expected[axis], 2e-3f) << c.what << " axis " << axis;
    // Each case starts at time zero without the tween of the one before, which would go on writing
    // to a value that ends with its loop pass.
    manager.KillAll();
    time = 0.0;
  }
}

TEST_F(Jumps, ACompletedJumpLeavesExactlyTheEndAndRelativeEndsAreOffsets) {
  Vec3 value(1.0f, 1.0f, 0.0f);
  manager.Create<JumpTween>(Get(value), Set(value), Vec3(0.3f, 0.7f, 0.0f), 2.0f, 3, 0.7).SetRelative();
  // The 0.7 s jump needs 21 frames of 1/30 s, so 40 are well past its end.
  Frames(40);
  // The end is start plus offset, (1.3, 1.7, 0), compared exactly: no trace of a hop may remain.
  EXPECT_EQ(value, Vec3(1.0f, 1.0f, 0.0f) + Vec3(0.3f, 0.7f, 0.0f));
  EXPECT_EQ(manager.ActiveCount(), 0);
}

class LocalJumpWorld : public engine::testing::WorldTest {};

TEST_F(LocalJumpWorld, TheEndPointIsInTheParentsCoordinates) {
  SceneObject* side = world.Create("side");
  // Offset and scale on the parent make local and world coordinates differ, so mixing them up
  // would show.
  side->transform().SetPosition(Vec3(10.0f, 5.0f, 0.0f));
  side->transform().SetLocalScale(Vec3(2.0f));
  SceneObject* animal = world.Create("animal", side);
  animal->transform().SetLocalPosition(Vec3(-3.0f, 0.0f, 0.0f));

  LocalJump(animal->transform(), Vec3(0.0f, 1.5f, 0.0f), 2.0f, 1, 1.0).SetEase(Ease::Linear);
  world.Step(15);  // half way: the top of the hop, in local units
  EXPECT_NEAR(animal->transform().localPosition().x, -1.5f, 1e-3f);
  EXPECT_NEAR(animal->transform().localPosition().y, 0.75f + 2.0f, 1e-3f);
  world.Step(15);
  EXPECT_EQ(animal->transform().localPosition(), Vec3(0.0f, 1.5f, 0.0f));
  // Local y 1.5 under scale 2 and offset 5 gives 5 + 2 * 1.5 = 8.
  EXPECT_EQ(animal->transform().position(), Vec3(10.0f, 8.0f, 0.0f));

  // Bound to the object: destroying it mid-jump kills the jump without touching freed memory.
  LocalJump(animal->transform(), Vec3(5.0f, 0.0f, 0.0f), 1.0f, 2, 1.0);
  world.Step(5);
  Object::DestroyImmediate(animal);
  world.Step(2);
  EXPECT_EQ(TweenSystem::Manager().ActiveCount(), 0);
}

}  // namespace
}  // namespace engine::tween
