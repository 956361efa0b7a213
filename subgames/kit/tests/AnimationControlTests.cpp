/*
 * Drives the kit's animation components in a simulated world and checks which clips start, when
 * callbacks run and what state stays behind. Small in-memory assets with chosen lengths are built
 * first, a fixture or test puts renderer and control on one object, and stepping the world then
 * moves time on, so expected times are sums of clip lengths. The skeleton queue tests read a log
 * fed by the Start event; the other tests read the current track, playing flags, callback counters
 * or the animator's state. Waits end slightly before or after a boundary because time advances in
 * whole frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimAssets.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"
#include "subgames/kit/animation/AniSpeed.h"
#include "subgames/kit/animation/EffectActive.h"
#include "subgames/kit/animation/KvAnimation.h"
#include "subgames/kit/animation/SequenceFrameControl.h"
#include "subgames/kit/animation/SkeletonAnimationAgent.h"
#include "subgames/kit/animation/SkeletonControl.h"

using namespace orvo::kit;
using engine::Vec3;

namespace {

// The pairs become animations with a name and a length but no content, which is enough for order
// and timing. Each call makes new data, so two skeletons share their mixes only when one asset is
// assigned to both.
std::shared_ptr<engine::anim::SkeletonDataAsset> Skeleton(std::vector<std::pair<std::string, float>> animations) {
  auto data = std::make_shared<engine::anim::SkeletonData>();
  data->name = "hero";
  for (auto& [name, duration] : animations) data->AddAnimation({name, duration, {}});
  return engine::anim::MakeSkeletonAsset(data);
}

// Names of the entries that start on the skeleton's tracks, in order.
struct StartLog {
  // Grows with every start until a test clears it, which the tests do between phases to compare
  // each phase by itself.
  std::vector<std::string> names;
  // The handler captures this log by address, so the log must not move or go away while the
  // skeleton can still raise Start. The skeleton's data has to be set first, because the handler
  // is added through state().
  void Attach(engine::anim::SkeletonComponent& s) {
    s.state()->Start.Add([this](engine::anim::TrackEntry& e) { names.push_back(e.animationName()); });
  }
};

struct SkeletonControlTest : engine::testing::WorldTest {
  engine::anim::SkeletonGraphic* graphic = nullptr;
  SkeletonControl* control = nullptr;
  StartLog started;
  void SetUp() override {
    auto* obj = world.Create("Mascot");
    graphic = obj->AddComponent<engine::anim::SkeletonGraphic>();
    // Clips of 0.2 s let a short queue finish well within a one-second run; idle is longer so that
    // its length can be told from the others.
    graphic->skeletonData = Skeleton({{"A", 0.2f}, {"B", 0.2f}, {"C", 0.2f}, {"idle", 1.0f}});
    control = obj->AddComponent<SkeletonControl>();
    started.Attach(*graphic);
  }
};

// Slot 5 is stored before slot 1, so the order of storing gives C, B while an order by key would
// give B, C.
TEST_F(SkeletonControlTest, KeyedQueueKeepsTheOrderOfFirstStoredSlots) {
  control->SkeletonAddDic(5, "A");
  control->SkeletonAddDic(1, "B");
  control->SkeletonAddDic(5, "C");  // replaces A in A's place
  control->showDic();
  world.RunFor(1.0);
  EXPECT_EQ(started.names, (std::vector<std::string>{"C", "B"}));
}

// Two names times thirty passes make 60 starts of 0.2 s, which is 12 s. The extra second would
// expose a 61st start.
TEST_F(SkeletonControlTest, LoopedQueueRunsThirtyPassesAndPlayingKeepsTheNames) {
  control->SkeletonAddDic(2, "A");
  control->SkeletonAddDic(9, "B");
  control->SkeletonPlayDic(true);
  world.RunFor(60 * 0.2 + 1.0);
  ASSERT_EQ(started.names.size(), 60u);
  for (size_t i = 0; i < started.names.size(); ++i) EXPECT_EQ(started.names[i], i % 2 == 0 ? "A" : "B") << i;
  // Playing does not use up the stored names, so the unlooped call below can play A and B once
  // more without adding them again.
  EXPECT_EQ(control->playDic().size(), 2u);
  started.names.clear();
  control->SkeletonPlayDic(false);
  world.RunFor(1.0);
  EXPECT_EQ(started.names, (std::vector<std::string>{"A", "B"}));
}

// Both modes are tried on the empty queue. A single name then gives 30 starts in 6 s, and after
// SkeletonClear the looped call has nothing left to start.
TEST_F(SkeletonControlTest, EmptyQueueQueuesNothingAndOneNameLoopsThirtyTimes) {
  control->SkeletonPlayDic(false);
  control->SkeletonPlayDic(true);
  world.RunFor(1.0);
  EXPECT_TRUE(started.names.empty());
  control->SkeletonAddDic(0, "A");
  control->SkeletonPlayDic(true);
  world.RunFor(30 * 0.2 + 1.0);
  EXPECT_EQ(started.names, std::vector<std::string>(30, "A"));
  started.names.clear();
  control->SkeletonClear();
  control->SkeletonPlayDic(true);
  world.RunFor(1.0);
  EXPECT_TRUE(started.names.empty());
}

// All three calls come before the first frame. The log must hold B alone, so neither the replaced
// idle nor the dropped A may be reported as started.
TEST_F(SkeletonControlTest, PlayReplacesTheTrackAndStopEmptiesIt) {
  control->SkeletonPlay(0, "idle", true);
  control->SkeletonAdd(0, "A", false, 0);
  control->SkeletonPlay(0, "B", false);  // drops the queued A as well
  world.RunFor(1.0);
  EXPECT_EQ(started.names, (std::vector<std::string>{"B"}));
  control->SkeletonStop();
  auto current = graphic->state()->GetCurrent(0);
  // Stopping leaves an empty entry on track 0 rather than no entry. Its mix duration of 0 means
  // that the old pose is cut off instead of faded out.
  ASSERT_NE(current, nullptr);
  EXPECT_TRUE(current->isEmpty());
  EXPECT_EQ(current->mixDuration, 0.0f);
}

TEST_F(SkeletonControlTest, ClipLengthIgnoresSpeedAndMixesBelongToTheData) {
  control->SkeletonSpeed(3.0f);
  EXPECT_EQ(graphic->timeScale, 3.0f);
  // At triple speed idle would take a third of a second to play, but the length reported is still
  // the 1.0 s stored in the data.
  EXPECT_FLOAT_EQ(control->GetSkeletonClipLength("idle"), 1.0f);
  // An unknown name gives 0 and a log entry that contains the name, so a caller that waits for
  // this length would not wait at all.
  EXPECT_EQ(control->GetSkeletonClipLength("missing"), 0.0f);
  EXPECT_TRUE(world.log().Contains("missing"));

  // A second control on another skeleton of the same data sees the mix.
  auto* other = world.Create("Twin");
  auto* twin = other->AddComponent<engine::anim::SkeletonGraphic>();
  // Both renderers hold the same asset, which is why a mix set through the first control is also
  // found through the twin.
  twin->skeletonData = graphic->skeletonData;
  auto* twinControl = other->AddComponent<SkeletonControl>();
  control->SkeletonMix("A", "B", 0.1f);
  EXPECT_FLOAT_EQ(twin->skeletonData->data->GetMix("A", "B"), 0.1f);
  // With the mix, B queued behind A starts 0.1 s before A ends.
  StartLog twinStarts;
  twinStarts.Attach(*twin);
  twinControl->SkeletonPlay(0, "A", false);
  twinControl->SkeletonAdd(0, "B", false, 0);
  world.Step(5);  // 0.17 s: B starts at 0.1 s with the mix, at 0.2 s without
  EXPECT_EQ(twinStarts.names, (std::vector<std::string>{"A", "B"}));
}

// The two methods take opposite signs from the same flag: true gives the model an x of 1 and the
// control's own object an x of -1.
TEST_F(SkeletonControlTest, MirroringSetsTheSignOfXAndResetsYAndZ) {
  auto* model = world.Create("Model");
  struct Case {
    bool flag;
    float modelX, ownX;
  } cases[] = {{true, 1, -1}, {false, -1, 1}};
  for (const auto& c : cases) {
    // Starting from 2, 3, 4 in each pass shows that the old size is discarded, not just its sign,
    // and keeps the first case from preparing the result of the second.
    model->transform().SetLocalScale({2, 3, 4});
    control->transform().SetLocalScale({2, 3, 4});
    control->SkeletonRotat(c.flag, model);
    control->SkeletonRotatBySkeleton(c.flag);
    EXPECT_EQ(model->transform().localScale(), Vec3(c.modelX, 1, 1)) << c.flag;
    EXPECT_EQ(control->transform().localScale(), Vec3(c.ownX, 1, 1)) << c.flag;
  }
  control->SkeletonRotat(true, nullptr);  // no model: nothing to do
}

// Covers the control for world renderers, first with its renderer present and then after the
// renderer is destroyed, when play and stop have to return without effect and the clip length must
// still be available.
TEST(WorldSkeletonControlTest, DrivesTheWorldRendererAndStopIsSafeWithoutIt) {
  engine::testing::TestWorld world;
  auto* obj = world.Create("Star");
  auto* renderer = obj->AddComponent<engine::anim::SkeletonAnimation>();
  renderer->skeletonData = Skeleton({{"idle", 0.5f}});
  auto* control = obj->AddComponent<WorldSkeletonControl>();
  ASSERT_EQ(control->skeleton(), renderer);
  control->SkeletonPlay(0, "idle", true);
  // No frame has run since the call, so the track entry must be in place as soon as SkeletonPlay
  // returns.
  EXPECT_EQ(renderer->state()->GetCurrent(0)->animationName(), "idle");
  control->SkeletonStop();
  EXPECT_TRUE(renderer->state()->GetCurrent(0)->isEmpty());
  engine::Object::DestroyImmediate(renderer);
  control->SkeletonStop();
  control->SkeletonPlay(0, "idle", true);
  EXPECT_EQ(control->GetSkeletonClipLength("idle"), 0.5f);  // the data stays with the control

  // A UI control finds no world renderer, and the reverse.
  auto* ui = world.Create("UiOnly");
  ui->AddComponent<engine::anim::SkeletonAnimation>()->skeletonData = Skeleton({{"idle", 1}});
  // The lookup goes by renderer type: a SkeletonAnimation on the same object does not count for
  // the control that drives a SkeletonGraphic.
  EXPECT_EQ(ui->AddComponent<SkeletonControl>()->skeleton(), nullptr);
}

struct AgentTest : engine::testing::WorldTest {
  engine::anim::SkeletonAnimation* renderer = nullptr;
  SkeletonAnimationAgent* agent = nullptr;
  void SetUp() override {
    auto* obj = world.Create("Truck");
    renderer = obj->AddComponent<engine::anim::SkeletonAnimation>();
    renderer->skeletonData = Skeleton({{"idle", 0.5f}, {"spray", 1.0f}});
    agent = obj->AddComponent<SkeletonAnimationAgent>();
    agent->AnimName = "spray";
    // The first step runs Start, which puts the idle loop on track 0. Current() dereferences that
    // entry, so it needs this step to have happened.
    world.Step();  // Start
  }
  std::string Current() { return renderer->state()->GetCurrent(0)->animationName(); }
};

// The count follows completed cycles: none in idle before a callback is stored, 1 after the single
// spray, 3 more from the loop and 2 more from idle.
TEST_F(AgentTest, IdleCyclesRunNothingAndTheStoredCallbackRunsAtEveryLaterCompletion) {
  EXPECT_EQ(Current(), "idle");
  int calls = 0;
  world.RunFor(1.6);  // three idle cycles, no callback stored yet
  agent->PlayAnim([&] { ++calls; });
  EXPECT_EQ(Current(), "spray");
  // Spray lasts 1.0 s, so 0.9 s is still short of its completion and the next 0.2 s carries it
  // past.
  world.RunFor(0.9);
  EXPECT_EQ(calls, 0);
  world.RunFor(0.2);
  EXPECT_EQ(calls, 1);
  world.RunFor(2.0);
  EXPECT_EQ(calls, 1);          // holds its last pose: no return to the idle loop
  EXPECT_EQ(Current(), "spray");
  agent->StartLoop();
  // Three spray cycles of 1.0 s fit into 3.05 s and raise the count from 1 to 4.
  world.RunFor(3.05);
  EXPECT_EQ(calls, 4);  // once per cycle of the loop
  agent->StopLoop();
  EXPECT_EQ(Current(), "idle");
  // Idle takes 0.5 s per cycle, so two completions fall into this run and bring the count to 6.
  world.RunFor(1.05);
  EXPECT_EQ(calls, 6);  // idle cycles too, until another PlayAnim replaces it
}

// The first play is cut at 0.5 s of its 1.0 s. The following 1.2 s cover the time at which it
// would have ended as well as the whole second play, and only the second callback may run.
TEST_F(AgentTest, ASecondPlayReplacesTheCallbackAtOnce) {
  int first = 0, second = 0;
  agent->PlayAnim([&] { ++first; });
  world.RunFor(0.5);
  agent->PlayAnim([&] { ++second; });
  world.RunFor(1.2);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

// Spray would complete after 1.0 s, inside the 1.5 s run. The agent is gone by then, so its stored
// callback must not be reached although the renderer goes on.
TEST_F(AgentTest, DestroyingTheAgentLeavesTheRendererRunning) {
  int calls = 0;
  agent->PlayAnim([&] { ++calls; });
  engine::Object::DestroyImmediate(agent);
  world.RunFor(1.5);
  EXPECT_EQ(calls, 0);
}

// No frame is stepped and the object has no skeleton renderer, so both calls find nothing to
// drive. They must return normally and leave a log entry with the component's name.
TEST(AgentBeforeStartTest, CallsBeforeStartAreLoggedAndHarmless) {
  engine::testing::TestWorld world;
  auto* obj = world.Create("Cart");
  auto* agent = obj->AddComponent<SkeletonAnimationAgent>();
  agent->PlayAnim([] {});
  agent->StartLoop();
  EXPECT_TRUE(world.log().Contains("SkeletonAnimationAgent"));
}

std::shared_ptr<engine::anim::AnimationClipAsset> Clip(const std::string& name, float length) {
  auto clip = std::make_shared<engine::anim::AnimationClip>();
  clip->name = name;
  clip->length = length;
  return engine::anim::MakeClipAsset(clip);
}

struct KvAnimationTest : engine::testing::WorldTest {
  engine::anim::Animation* ani = nullptr;
  KvAnimation* kv = nullptr;
  void SetUp() override {
    auto* obj = world.Create("Cow");
    obj->SetActive(false);  // content fills the clips before the object wakes
    ani = obj->AddComponent<engine::anim::Animation>();
    // Keeps waking from starting a clip, so a clip that plays in these tests was started through
    // KvAnimation.
    ani->playAutomatically = false;
    ani->clip = Clip("eat", 2.0f);
    ani->clips = {Clip("walk", 1.0f)};
    kv = obj->AddComponent<KvAnimation>();
    obj->SetActive(true);
    world.Step();  // Start
  }
};

// The first guarded play runs from 0 to 2 s, and the call at 1 s falls inside it. The flag is
// therefore still set at 1 s and cleared by 2.1 s.
TEST_F(KvAnimationTest, GuardedPlayStartsOncePerClipLength) {
  kv->PlayAnimationLoop();
  EXPECT_TRUE(kv->IsPlaying);
  EXPECT_TRUE(ani->IsPlaying("eat"));
  world.RunFor(1.0);
  kv->PlayAnimationLoop();  // ignored
  world.RunFor(1.1);
  EXPECT_FALSE(kv->IsPlaying);  // the end action ran 2 s after the first call
  // Starts at 2.1 s and would end at 4.1 s. The check at 3.6 s lies past 3.0 s, where an end
  // action from the ignored call would have cleared the flag.
  kv->PlayAnimationLoop();
  EXPECT_TRUE(kv->IsPlaying);
  world.RunFor(1.5);  // the ignored call made no play of its own that would end now
  EXPECT_TRUE(kv->IsPlaying);
  // Ends the guarded play early: it clears the flag and also stops the clip, so the next guarded
  // call is accepted without waiting.
  kv->EndAnimationLoop();
  EXPECT_FALSE(kv->IsPlaying);
  EXPECT_FALSE(ani->isPlaying());
  kv->PlayAnimationLoop();  // at once again
  EXPECT_TRUE(kv->IsPlaying);
  EXPECT_FLOAT_EQ(kv->GetAniClipLength(), 2.0f);
}

// PlayAnimation does not set the guard, so EndAnimationLoop has no guarded play to end and must
// leave walk running.
TEST_F(KvAnimationTest, EndAnimationLoopBeforeAnyGuardedPlayDoesNothing) {
  kv->PlayAnimation("walk");
  kv->EndAnimationLoop();
  EXPECT_TRUE(ani->IsPlaying("walk"));
}

// The end action waits length divided by speed, 2.0 / 0.5 = 4 s, while the clip itself is over
// after 2 s. The checks at 2.1, 3.95 and 4.05 s separate the two.
TEST_F(KvAnimationTest, SpeedChangesOnlyTheWaitBeforeTheEndAction) {
  std::vector<std::string> calls;
  kv->PlayAnimation("eat", [&] { calls.push_back("end"); }, 0.5f);
  world.RunFor(2.1);
  EXPECT_FALSE(ani->IsPlaying("eat"));  // the clip played at its own speed
  EXPECT_TRUE(calls.empty());
  world.RunFor(1.85);
  EXPECT_TRUE(calls.empty());
  world.RunFor(0.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"end"}));
}

TEST_F(KvAnimationTest, StartAndEndActionsAndDefaultClip) {
  std::vector<std::string> calls;
  // The end action is passed before the start action. The start action has already run when the
  // call returns, with no frame in between.
  kv->PlayAnimation("", [&] { calls.push_back("end"); }, [&] { calls.push_back("start"); });
  EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
  EXPECT_TRUE(ani->IsPlaying("eat"));
  kv->StopAnimation();  // stops the picture; the end action still follows
  EXPECT_FALSE(ani->isPlaying());
  world.RunFor(2.05);
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "end"}));
  kv->PlayAnimation([&] { calls.push_back("end2"); });
  // A second play without actions does not cancel the end action still pending from the line
  // before; end2 must arrive 2 s later all the same.
  kv->PlayAnimation();
  EXPECT_TRUE(ani->IsPlaying("eat"));
  world.RunFor(2.05);
  EXPECT_EQ(calls.back(), "end2");
  kv->PlayAnimation("walk", nullptr, 0.0f);  // a speed that is not positive waits the clip's length
  EXPECT_TRUE(world.log().Contains("speed must be positive"));
}

// Switching the object off drops the pending end action, which is what would have cleared the
// flag. Even 3 s later, past the clip's 2 s, IsPlaying is still true and guarded plays would be
// ignored until EndAnimationLoop.
TEST_F(KvAnimationTest, DeactivationEndsThePlayAndLeavesTheGuardSet) {
  kv->PlayAnimationLoop();
  kv->object().SetActive(false);
  kv->object().SetActive(true);
  world.RunFor(3.0);
  EXPECT_TRUE(kv->IsPlaying);  // as designed: only EndAnimationLoop clears it now
  kv->EndAnimationLoop();
  kv->PlayAnimationLoop();
  EXPECT_TRUE(ani->IsPlaying("eat"));
}

// The speed is set while the object is inactive, and the step after activation lets the component
// apply it before Play. At speed 2, 0.45 s of world time is 0.9 s of clip, with about one frame of
// tolerance, and 0.55 s is past the clip's end.
TEST(AniSpeedTest, SetsThePlaybackSpeedWhenItStarts) {
  engine::testing::TestWorld world;
  auto* obj = world.Create("Windmill");
  obj->SetActive(false);
  auto* ani = obj->AddComponent<engine::anim::Animation>();
  ani->playAutomatically = false;
  ani->clip = Clip("turn", 1.0f);
  obj->AddComponent<AniSpeed>()->m_speed = 2.0f;
  obj->SetActive(true);
  world.Step();
  ani->Play("turn");
  world.RunFor(0.45);
  EXPECT_NEAR(ani->time(), 0.9f, 0.07f);
  world.RunFor(0.1);
  EXPECT_FALSE(ani->isPlaying());
}

TEST(EffectActiveTest, RestartsEveryTwoSecondsCountedFromTheLastEnable) {
  engine::testing::TestWorld world;
  auto* host = world.Create("Host");
  auto* effect = world.Create("Sparkle");
  effect->SetActive(false);
  // A restart switches the effect off and on again, which activeSelf cannot show afterwards;
  // counting OnEnable makes each one visible.
  struct Counter : engine::Behaviour {
    int enables = 0;
    void OnEnable() override { ++enables; }
  };
  auto* counter = effect->AddComponent<Counter>();
  auto* active = host->AddComponent<EffectActive>();
  // The host is already active, so the component is disabled until Effect is assigned. Enabling it
  // then starts the two-second count with the field in place.
  active->SetEnabled(false);
  active->Effect = effect;
  active->SetEnabled(true);
  EXPECT_TRUE(effect->activeSelf());
  EXPECT_EQ(counter->enables, 1);
  world.RunFor(2.05);
  EXPECT_EQ(counter->enables, 2);
  world.RunFor(0.95);  // 3 s
  // The next restart would be due at 4 s. Disabling at 3 s cancels it, so the count stays at 2
  // through the following 3 s.
  active->SetEnabled(false);
  world.RunFor(3.0);
  EXPECT_EQ(counter->enables, 2);
  EXPECT_TRUE(effect->activeSelf());  // left as it was
  active->SetEnabled(true);
  EXPECT_EQ(counter->enables, 2);  // already on
  // The second already spent before the pause is not carried over: nothing happens 1.9 s after
  // enabling, and the restart falls within the next 0.2 s.
  world.RunFor(1.9);
  EXPECT_EQ(counter->enables, 2);
  world.RunFor(0.2);
  EXPECT_EQ(counter->enables, 3);
}

// "Default" and "Anim", reached from any state by the triggers "ToDefault" and "ToAnimation".
std::shared_ptr<engine::anim::AnimatorController> TwoStateController() {
  using namespace engine::anim;
  auto controller = std::make_shared<AnimatorController>();
  AnimatorLayer layer;
  layer.defaultState = "Default";
  for (const char* state : {"Default", "Anim"}) {
    AnimatorState s;
    s.name = state;
    layer.states.push_back(s);
  }
  // Each pair adds a trigger and an any-state transition that waits for it, so either state can be
  // requested whichever one is current.
  for (auto [trigger, destination] : {std::pair{"ToAnimation", "Anim"}, std::pair{"ToDefault", "Default"}}) {
    AnimatorParameter p;
    p.name = trigger;
    p.type = AnimatorParameterType::Trigger;
    controller->parameters.push_back(p);
    AnimatorCondition condition;
    condition.mode = AnimatorConditionMode::If;
    condition.parameter = trigger;
    AnimatorTransition t;
    t.destination = destination;
    t.conditions.push_back(condition);
    layer.anyStateTransitions.push_back(t);
  }
  // The layer is copied here, so its states and transitions have to be complete before this line.
  controller->layers.push_back(layer);
  return controller;
}

TEST(SequenceFrameControlTest, TriggersAndTheSpriteFromWake) {
  engine::testing::TestWorld world;
  auto* obj = world.Create("Flame");
  auto* image = obj->AddComponent<engine::ui::Image>();
  auto original = engine::ui::Sprite::Create(nullptr);
  // Must be set before the control is added, since the control remembers the sprite it finds on
  // waking and StopSequenceFrame puts that one back.
  image->sprite = original;
  auto* animator = obj->AddComponent<engine::anim::Animator>();
  animator->SetController(engine::anim::MakeControllerAsset(TwoStateController(), {}));
  auto* control = obj->AddComponent<SequenceFrameControl>();
  image->sprite = engine::ui::Sprite::Create(nullptr);  // frames swap the sprite later
  control->StopSequenceFrame();  // before any play: still the trigger and the sprite of wake
  EXPECT_EQ(image->sprite, original);
  // The animator acts on triggers while the world steps, so a step stands between each play or
  // stop and the check of the state.
  world.Step();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Default"));
  control->PlaySequenceFrame();
  world.Step();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Anim"));
  control->StopSequenceFrame();
  world.Step();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Default"));
}

}  // namespace
