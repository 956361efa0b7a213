// Tweens through the runtime's tween system on the manual clock: scene bindings, lifetime, waiting.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using namespace engine::tween;

namespace {

class Host : public Behaviour {};

class SceneTweenTest : public engine::testing::WorldTest {};

// Only the transform tweens' header is included here: a rect given to AnchorMove must still move its
// anchored position, not its local one.
TEST_F(SceneTweenTest, AnchorMoveOfARectMovesItsAnchoredPositionWhateverItsAnchors) {
  SceneObject* parent = world.Create("panel");
  parent->AddComponent<ui::RectTransform>()->SetSizeDelta({400.0f, 300.0f});
  SceneObject* child = world.Create("window", parent);
  auto* rect = child->AddComponent<ui::RectTransform>();
  rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});  // top centre
  rect->SetSizeDelta({100.0f, 50.0f});
  rect->SetAnchoredPosition({0.0f, -25.0f});
  AnchorMove(*rect, {30.0f, -60.0f}, 0.5);
  world.Step(20);
  EXPECT_EQ(rect->anchoredPosition(), Vec2(30.0f, -60.0f));
  // The top edge lies 150 above the centre of the 300 high parent, so anchored y -60 is local y
  // 90. A tween of the local position would have ended on -60.
  EXPECT_EQ(Vec2(rect->transform().localPosition()), Vec2(30.0f, 150.0f - 60.0f));
}

// One table row: make starts a tween on a fresh transform, read picks the value it should have
// changed, and expected is that value after completion.
struct EndCase {
  std::string name;
  std::function<Tween&(Transform&)> make;
  std::function<Vec3(const Transform&)> read;
  Vec3 expected;
};

TEST_F(SceneTweenTest, TransformTweensLandExactlyOnTheirEndValues) {
  // Objects start at (1, 2, 3) with scale 1, so axes a tween should leave alone show those
  // numbers: MoveY ends on (1, 7.3, 3). The relative move ends on 1 + 0.1. Three yoyo loops go
  // from 1 to 3, back to 1 and to 3 again; an even number would end on 1.
  const std::vector<EndCase> cases = {
      {"Move", [](Transform& t) -> Tween& { return Move(t, {3.5f, -2.25f, 1.0f}, 1.0); },
       [](const Transform& t) { return t.position(); }, {3.5f, -2.25f, 1.0f}},
      {"MoveY", [](Transform& t) -> Tween& { return MoveY(t, 7.3f, 0.5); },
       [](const Transform& t) { return t.position(); }, {1.0f, 7.3f, 3.0f}},
      {"LocalMoveX relative",
       [](Transform& t) -> Tween& { return LocalMoveX(t, 0.1f, 1.0).SetRelative(); },
       [](const Transform& t) { return t.localPosition(); }, {1.1f, 2.0f, 3.0f}},
      {"AnchorMove keeps z", [](Transform& t) -> Tween& { return AnchorMove(t, {-4.0f, 9.0f}, 1.0); },
       [](const Transform& t) { return t.localPosition(); }, {-4.0f, 9.0f, 3.0f}},
      {"Scale uniform", [](Transform& t) -> Tween& { return Scale(t, 2.5f, 0.7); },
       [](const Transform& t) { return t.localScale(); }, {2.5f, 2.5f, 2.5f}},
      {"ScaleX yoyo odd", [](Transform& t) -> Tween& { return ScaleX(t, 3.0f, 0.3).SetLoops(3, LoopType::Yoyo); },
       [](const Transform& t) { return t.localScale(); }, {3.0f, 1.0f, 1.0f}},
      {"ShakePosition back to start",
       [](Transform& t) -> Tween& { return ShakePosition(t, 0.8, 2.0f); },
       [](const Transform& t) { return t.localPosition(); }, {1.0f, 2.0f, 3.0f}},
      {"PunchScale back to start",
       [](Transform& t) -> Tween& { return PunchScale(t, {0.5f, 0.5f, 0.0f}, 0.6); },
       [](const Transform& t) { return t.localScale(); }, {1.0f, 1.0f, 1.0f}},
      {"LocalPath curved", [](Transform& t) -> Tween& {
         return LocalPath(t, {{2, 2, 3}, {5, 0, 3}, {6, -1.5f, 3}}, 1.0, PathType::CatmullRom);
       },
       [](const Transform& t) { return t.localPosition(); }, {6.0f, -1.5f, 3.0f}},
      {"zero duration", [](Transform& t) -> Tween& { return LocalMoveZ(t, -8.0f, 0.0); },
       [](const Transform& t) { return t.localPosition(); }, {1.0f, 2.0f, -8.0f}},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* object = world.Create(c.name);
    object->transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    bool completed = false;
    TweenHandle handle = c.make(object->transform()).OnComplete([&] { completed = true; });
    // Waits for the completion callback instead of a fixed number of frames, as the rows last from
    // 0 to 1 s.
    world.RunUntil([&] { return completed; }, 5.0);
    ASSERT_TRUE(completed);
    EXPECT_FALSE(handle.IsActive());
    // Compared exactly: the last update has to write the end value itself, not one a rounding
    // error away.
    EXPECT_EQ(c.read(object->transform()), c.expected);
  }
}

TEST_F(SceneTweenTest, RotationsGoTheShortWayOrBeyondAFullTurn) {
  SceneObject* fast = world.Create("fast");
  SceneObject* spin = world.Create("spin");
  // From 350 to 20 the difference of -330 rounds to minus one turn, so the end becomes 380 and the
  // way is 30 degrees up instead of 330 down.
  fast->transform().SetLocalEulerAngles({0, 0, 350});
  LocalRotateZ(fast->transform(), 20.0f, 1.0).SetEase(Ease::Linear);
  Tween& turns = LocalRotateZ(spin->transform(), 450.0f, 1.0, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  world.Step(15);  // half way
  EXPECT_NEAR(fast->transform().localEulerAngles().z, 5.0f, 1e-3f);    // 350 -> 380 through 0
  EXPECT_NEAR(spin->transform().localEulerAngles().z, 225.0f, 1e-3f);  // half of 450
  EXPECT_TRUE(turns.IsPlaying());
  world.Step(15);
  EXPECT_NEAR(fast->transform().localEulerAngles().z, 20.0f, 1e-3f);
  EXPECT_NEAR(spin->transform().localEulerAngles().z, 90.0f, 1e-3f);
}

TEST_F(SceneTweenTest, DestroyedTargetStopsTheTweenWithoutAnyCallback) {
  SceneObject* object = world.Create("doomed");
  int updates = 0, completes = 0, kills = 0, stepCompletes = 0;
  float lastX = 0.0f;
  LocalMoveX(object->transform(), 10.0f, 1.0)
      .OnUpdate([&] { ++updates; })
      .OnComplete([&] { ++completes; })
      .OnStepComplete([&] { ++stepCompletes; })
      .OnKill([&] { ++kills; });
  // A generic tween on a component of the object dies with it too.
  Host* host = object->AddComponent<Host>();
  // The value lives in a local variable; host only decides how long the tween lives.
  To<float>(host, [&] { return lastX; }, [&](float v) { lastX = v; }, 5.0f, 1.0);
  world.Step(10);
  Object::Destroy(object);
  world.Step(1);  // the destroy is carried out at the end of this frame
  // Taken after the frame that carries out the destroy, since the tweens may still update earlier
  // in it.
  const int updatesBefore = updates;
  const float xBefore = lastX;
  EXPECT_GT(updatesBefore, 0);
  // 30 more frames would take both tweens past their 1 s, so a survivor would have completed.
  world.Step(30);
  EXPECT_EQ(updates, updatesBefore);
  EXPECT_EQ(lastX, xBefore);
  EXPECT_EQ(completes + kills + stepCompletes, 0);
  EXPECT_EQ(TweenSystem::Manager().ActiveCount(), 0);
}

// The coroutine keeps copies of its parameters, so the handle is its own, while trace and watched
// are pointers whose targets must live until it ends. Two entries in the trace mean that both
// waits were passed.
Routine AwaitTween(TweenHandle handle, std::vector<std::string>* trace, Transform* watched) {
  // Goes through the operator co_await of TweenHandle, which calls Await, so both spellings take
  // the same path.
  co_await handle;
  trace->push_back("resumed frame " + std::to_string(Time::frameCount()) + " x " +
                   std::to_string(static_cast<int>(watched->localPosition().x)));
  co_await Await(handle);  // already done: no extra frame
  trace->push_back("again frame " + std::to_string(Time::frameCount()));
}

TEST_F(SceneTweenTest, RoutineAwaitingATweenResumesAfterItCompletesOrDies) {
  SceneObject* object = world.Create("mover");
  Host* host = world.CreateWith<Host>("host");
  std::vector<std::string> trace;
  int64_t completedFrame = -1;
  TweenHandle handle = LocalMoveX(object->transform(), 4.0f, 0.5).OnComplete([&] {
    completedFrame = Time::frameCount();
  });
  host->StartRoutine(AwaitTween(handle, &trace, &object->transform()));
  world.Step(14);
  EXPECT_TRUE(trace.empty());
  world.Step(1);  // the tween completes in this frame's animation phase, after routines ran
  EXPECT_TRUE(trace.empty());
  // Routines run before the animation phase, so the completion in frame 15 is first seen in frame
  // 16.
  world.Step(1);
  ASSERT_EQ(completedFrame, 15);
  EXPECT_EQ(trace, (std::vector<std::string>{"resumed frame 16 x 4", "again frame 16"}));

  // A killed tween releases its waiter too.
  std::vector<std::string> second;
  // Lasts 10 s, so within these few frames only the kill can release the routine.
  TweenHandle killed = LocalMoveY(object->transform(), 4.0f, 10.0);
  host->StartRoutine(AwaitTween(killed, &second, &object->transform()));
  world.Step(3);
  killed.Kill();
  world.Step(1);
  EXPECT_EQ(second.size(), 2u);
}

Task<float> MoveAndReport(Transform* target) {
  co_await LocalMoveX(*target, 6.0f, 0.2).Handle();
  // Read after the wait, so a result of 6 shows that the task went on only after the last write.
  co_return target->localPosition().x;
}

TEST_F(SceneTweenTest, TaskAwaitsATweenAndReturnsAfterIt) {
  SceneObject* object = world.Create("tasked");
  Task<float> task = MoveAndReport(&object->transform());
  EXPECT_FALSE(task.IsCompleted());
  world.Step(7);  // 6 frames complete the tween, the task goes on in the next
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Result(), 6.0f);
}

TEST_F(SceneTweenTest, KillByTargetIdAndAll) {
  SceneObject* a = world.Create("a");
  SceneObject* b = world.Create("b");
  int completes = 0;
  auto count = [&] { ++completes; };
  TweenHandle aMove = LocalMoveX(a->transform(), 5.0f, 1.0).OnComplete(count);
  TweenHandle aScale = Scale(a->transform(), 2.0f, 1.0).OnComplete(count);
  TweenHandle bMove = LocalMoveX(b->transform(), 5.0f, 1.0).OnComplete(count).SetId("b-move");
  TweenHandle bScale = Scale(b->transform(), 2.0f, 1.0).OnComplete(count);
  world.Step(5);
  EXPECT_TRUE(IsTweening(a));
  EXPECT_EQ(KillTweens(a), 2);  // by the object: reaches its transform's tweens
  EXPECT_FALSE(aMove.IsActive());
  EXPECT_FALSE(aScale.IsActive());
  EXPECT_FALSE(IsTweening(&a->transform()));
  EXPECT_EQ(KillTweens(TweenId("b-move")), 1);
  EXPECT_TRUE(bScale.IsActive());
  world.Step(5);
  // Of the four tweens, two went with a and one by its id, which leaves bScale.
  EXPECT_EQ(KillAllTweens(), 1);
  // 10 of the 30 frames each tween takes are gone, so 40 more would complete any that had
  // survived.
  world.Step(40);
  EXPECT_EQ(completes, 0);
  EXPECT_LT(a->transform().localScale().x, 2.0f);
  EXPECT_LT(b->transform().localScale().x, 2.0f);

  // Kill with completion lands on the end value and runs completion once.
  LocalMoveX(b->transform(), -3.0f, 1.0).OnComplete(count);
  world.Step(2);
  // The transform is its own key, and only the new move is left on it, so the count is 1.
  EXPECT_EQ(KillTweens(&b->transform(), /*complete=*/true), 1);
  EXPECT_EQ(b->transform().localPosition().x, -3.0f);
  EXPECT_EQ(completes, 1);
}

struct Panel : Component {
  Color tint{1.0f, 0.5f, 0.25f, 1.0f};
  float size = 10.0f;
};

TEST_F(SceneTweenTest, GetterSetterTweensOnAComponentFollowItsLifetime) {
  SceneObject* object = world.Create("panel");
  Panel* panel = object->AddComponent<Panel>();
  Ref<Panel> ref(panel);
  bool faded = false;
  FadeAlpha(ref, [](Panel& p) { return p.tint; }, [](Panel& p, Color c) { p.tint = c; }, 0.0f, 0.5)
      .OnComplete([&] { faded = true; });
  int kills = 0;
  To<float>(ref, [](Panel& p) { return p.size; }, [](Panel& p, float v) { p.size = v; }, 50.0f, 2.0)
      .OnKill([&] { ++kills; });
  // 15 frames end the 0.5 s fade, while the 2 s size tween is a quarter through and still live for
  // the check on the panel.
  world.Step(15);
  EXPECT_TRUE(faded);
  EXPECT_EQ(panel->tint, Color(1.0f, 0.5f, 0.25f, 0.0f));  // only the alpha moved, exactly to its end
  // A component is no scene object, so TweenKey leaves it as its own key and does not go through
  // the transform.
  EXPECT_TRUE(IsTweening(panel));
  // Destroying just the component ends its tween; the object lives on.
  Object::DestroyImmediate(panel);
  world.Step(1);
  EXPECT_EQ(kills, 0);
  EXPECT_EQ(TweenSystem::Manager().ActiveCount(), 0);
}

// Runs a shake in a world of its own and records where it puts the object. Ten frames stay inside
// the 15 of the 0.5 s shake, as past its end any seed would give the start position.
std::vector<Vec3> ShakeTrail(uint64_t seed) {
  engine::testing::TestWorld::Options options;
  // Set before the world is built, because TweenSystem draws the manager's seed in its
  // constructor.
  options.seed = seed;
  engine::testing::TestWorld world(options);
  SceneObject* object = world.Create("shaken");
  ShakePosition(object->transform(), 0.5, 1.5f);
  std::vector<Vec3> trail;
  for (int i = 0; i < 10; ++i) {
    world.Step();
    trail.push_back(object->transform().localPosition());
  }
  return trail;
}

TEST(SceneTweenSeedTest, ShakesRepeatUnderTheSameRuntimeSeed) {
  const auto first = ShakeTrail(7);
  EXPECT_EQ(first, ShakeTrail(7));
  EXPECT_NE(first, ShakeTrail(8));
}

TEST_F(SceneTweenTest, SequenceBoundToAnObjectDiesWithIt) {
  SceneObject* object = world.Create("seq");
  int callbacks = 0;
  // Binding to the object is what ends the whole sequence, callbacks included, when the object
  // goes.
  Sequence& sequence = CreateSequence(object);
  sequence.Append(LocalMoveX(object->transform(), 1.0f, 0.5))
      .AppendCallback([&] { ++callbacks; })
      .Append(LocalMoveX(object->transform(), 2.0f, 0.5))
      .AppendCallback([&] { ++callbacks; });
  // The first move takes 15 frames and the second would end at 30, so 20 lies between the two
  // callbacks.
  world.Step(20);  // past the first callback
  EXPECT_EQ(callbacks, 1);
  Object::Destroy(object);
  // Reaches frame 50, well past the point where the second callback would have run.
  world.Step(30);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(TweenSystem::Manager().ActiveCount(), 0);
}

}  // namespace
