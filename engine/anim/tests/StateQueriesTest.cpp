// What chapters poll and restart: a legacy animation's clip state by name, an animator reset to its
// default state and a named state replayed from its start, and named skeleton events at their times.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Asset.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"

namespace engine::anim {
namespace {

std::shared_ptr<AnimationClipAsset> Clip(const std::string& name, float length, ClipWrapMode wrap) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = length;
  clip->wrapMode = wrap;
  AnimationCurve curve;
  curve.AddKey(0.0f, 0.0f);
  curve.AddKey(length, 1.0f);
  clip->AddCurve({"", "", "localPosition.x"}, curve);
  return MakeClipAsset(clip);
}

class LegacyClipState : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    object = world.Create("S8");
    animation = object->AddComponent<Animation>();
    animation->playAutomatically = false;
    animation->AddClip(Clip("S8Animation", 2.0f, ClipWrapMode::Loop));
    animation->AddClip(Clip("Once", 1.0f, ClipWrapMode::Once));
  }
  SceneObject* object = nullptr;
  Animation* animation = nullptr;
};

TEST_F(LegacyClipState, AClipSetToATimeIsSampledAtOnceAndTheObjectHoldsThatFrame) {
  animation->Play("S8Animation");
  world.Step(30);
  ASSERT_GT(object->transform().localPosition().x, 0.3f);
  struct Case {
    const char* clip;
    float time, x;
  };
  // Times beyond a clip are held at its ends (the end of a looping clip is its start).
  for (const Case& c : {Case{"S8Animation", 0, 0}, Case{"S8Animation", 1, 0.5f}, Case{"S8Animation", -3, 0},
                        Case{"Once", 5, 1}, Case{"Once", 0.5f, 0.5f}}) {
    EXPECT_TRUE(animation->SampleAndStop(c.clip, c.time));
    EXPECT_NEAR(object->transform().localPosition().x, c.x, 1e-4f) << "at " << c.time;
    EXPECT_FALSE(animation->isPlaying());
    world.Step(10);
    EXPECT_NEAR(object->transform().localPosition().x, c.x, 1e-4f) << "held after " << c.time;
  }
  animation->Play("Once");
  world.Step(5);
  const float x = object->transform().localPosition().x;
  EXPECT_FALSE(animation->SampleAndStop("NoSuchClip", 0));
  EXPECT_TRUE(animation->IsPlaying("Once"));
  EXPECT_FLOAT_EQ(object->transform().localPosition().x, x);
}

TEST_F(LegacyClipState, ANamedStatePolledEachFrameReportsItsNormalisedTime) {
  // Taken before playing and kept, as a chapter keeps it in a field.
  const AnimationClipState state = (*animation)["S8Animation"];
  ASSERT_TRUE(state);
  EXPECT_EQ(state.name(), "S8Animation");
  EXPECT_FLOAT_EQ(state.length(), 2.0f);
  EXPECT_FALSE(state.isPlaying());
  EXPECT_EQ(state.normalizedTime(), 0.0f);

  animation->Play("S8Animation");
  int frames = 0;
  while (state.normalizedTime() < 0.98f && frames < 200) {
    world.Step();
    ++frames;
  }
  EXPECT_EQ(frames, 59) << "a 2 s clip at 1/30 s frames first reaches 98 % on its 59th frame";
  EXPECT_TRUE(state.isPlaying());
  EXPECT_NEAR(state.time(), 59.0f / 30.0f, 1e-4f);
  world.Step(3);
  EXPECT_GT(state.normalizedTime(), 1.0f) << "a looping clip runs on past its length";

  // Another clip playing: this one is at rest; a Once clip is back at 0 when it has ended.
  const AnimationClipState once = animation->GetState("Once");
  animation->Play("Once");
  EXPECT_FALSE(state.isPlaying());
  EXPECT_EQ(state.normalizedTime(), 0.0f);
  world.Step(15);
  EXPECT_NEAR(once.normalizedTime(), 0.5f, 1e-4f);
  EXPECT_EQ(state.normalizedTime(), 0.0f) << "only the playing clip's state moves";
  world.Step(20);
  EXPECT_FALSE(once.isPlaying());
  EXPECT_EQ(once.normalizedTime(), 0.0f);
}

TEST_F(LegacyClipState, AnUnknownNameOrAGoneComponentTestsFalse) {
  const AnimationClipState missing = animation->GetState("Missing");
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.normalizedTime(), 0.0f);
  EXPECT_EQ(missing.length(), 0.0f);
  // A clip added later makes a kept state valid.
  animation->AddClip(Clip("Missing", 1.0f, ClipWrapMode::Once));
  EXPECT_TRUE(missing);

  const AnimationClipState state = animation->GetState("S8Animation");
  animation->Play("S8Animation");
  world.Step(5);
  Object::DestroyImmediate(object);
  EXPECT_FALSE(state);
  EXPECT_FALSE(state.isPlaying());
  EXPECT_EQ(state.normalizedTime(), 0.0f);
  EXPECT_FALSE(AnimationClipState());
}

// --- Animator: back to the default state, then a named state from its first frame -----------------------

class AnimatorReplay : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "Level";
    AnimatorLayer layer;
    layer.name = "Base Layer";
    layer.defaultState = "Idle";
    AnimatorState idle;
    idle.name = "Idle";
    AnimatorState error;
    error.name = "ErrorAnim";
    error.clip = "ErrorAnim";
    layer.states = {idle, error};
    controller->layers = {layer};
    AnimatorStateMachine::ClipTable clips;
    clips["ErrorAnim"] = Clip("ErrorAnim", 1.0f, ClipWrapMode::Once)->clip;
    object = world.Create("level");
    animator = object->AddComponent<Animator>();
    animator->SetController(MakeControllerAsset(controller, clips));
  }
  float Normalized() { return animator->GetCurrentAnimatorStateInfo(0).normalizedTime; }
  bool In(const char* state) { return animator->GetCurrentAnimatorStateInfo(0).IsName(state); }

  SceneObject* object = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorReplay, RebindThenPlayStartsTheNamedStateAgainEvenWhileItPlays) {
  animator->Play("ErrorAnim");
  world.Step(15);
  EXPECT_TRUE(In("ErrorAnim"));
  EXPECT_NEAR(Normalized(), 0.5f, 0.04f);
  EXPECT_GT(object->transform().localPosition().x, 0.4f);

  // A plain Play of the state that is already playing goes on where it is; from time 0 it starts over.
  animator->Play("ErrorAnim");
  EXPECT_NEAR(Normalized(), 0.5f, 0.04f);
  animator->Play("ErrorAnim", -1, 0.0f);
  EXPECT_EQ(Normalized(), 0.0f);
  world.Step(15);

  // Reset to the default state, then the named state from its start: visible at once, first frame next.
  animator->Rebind();
  EXPECT_TRUE(In("Idle"));
  animator->Play("ErrorAnim", -1, 0.0f);
  EXPECT_TRUE(In("ErrorAnim"));
  EXPECT_EQ(Normalized(), 0.0f);
  world.Step(1);
  EXPECT_LT(object->transform().localPosition().x, 0.05f) << "the animation shows its first frame again";
  world.Step(30);
  EXPECT_NEAR(object->transform().localPosition().x, 1.0f, 1e-4f);
}

// --- Skeleton events ----------------------------------------------------------------------------------

class SkeletonEvents : public engine::testing::WorldTest {
 protected:
  static SkeletonEvent Named(std::string name, float time) {
    SkeletonEvent event;
    event.name = std::move(name);
    event.time = time;
    return event;
  }
  void SetUp() override {
    auto data = std::make_shared<SkeletonData>();
    data->name = "Compost";
    data->AddAnimation({"LV1_a", 1.0f, {Named("撒", 0.0f), Named("倒", 0.5f), Named("完", 1.0f)}});
    data->AddAnimation({"LV1_b", 0.6f, {Named("搅", 0.3f)}});
    skeleton = world.CreateWith<SkeletonGraphic>("skeleton");
    skeleton->skeletonData = MakeSkeletonAsset(data);
    ASSERT_TRUE(skeleton->valid());
  }
  SkeletonGraphic* skeleton = nullptr;
};

TEST_F(SkeletonEvents, NamedEventsReachTheEntrysHandlerAtTheirTimesUntilItIsRemoved) {
  struct Heard {
    std::string name;
    float at;  // the entry's track time when raised
  };
  std::vector<Heard> heard;
  std::vector<std::string> completed;
  // Handlers added for one animation and removed when it completes, as a guided chapter does.
  auto play = [&](const char* name) {
    auto entry = skeleton->state()->SetAnimation(0, name, false);
    ASSERT_TRUE(entry);
    TrackEntry* raw = entry.get();
    const int onEvent = entry->Event.Add([&](TrackEntry& e, const SkeletonEvent& ev) {
      heard.push_back({ev.name, e.trackTime()});
    });
    auto onComplete = std::make_shared<int>(0);
    *onComplete = entry->Complete.Add([&, raw, onEvent, onComplete](TrackEntry& e) {
      completed.push_back(e.animationName());
      raw->Event.Remove(onEvent);
      raw->Complete.Remove(*onComplete);
    });
  };
  skeleton->timeScale = 2.0f;  // events come at their animation times, i.e. twice as early in real time
  play("LV1_a");
  world.Step(20);
  ASSERT_EQ(completed, (std::vector<std::string>{"LV1_a"}));
  ASSERT_EQ(heard.size(), 3u);
  const float dt = 2.0f / 30.0f;  // track time per frame at time scale 2
  const std::vector<std::pair<std::string, float>> expected = {{"撒", 0.0f}, {"倒", 0.5f}, {"完", 1.0f}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(heard[i].name, expected[i].first);
    EXPECT_GE(heard[i].at, expected[i].second - 1e-4f) << heard[i].name;
    EXPECT_LT(heard[i].at, expected[i].second + dt + 1e-4f)
        << heard[i].name << " within the frame of its time";
  }

  // A following animation's events go to its own handler only: the first one was removed.
  heard.clear();
  std::vector<std::string> stateWide;
  skeleton->state()->Event += [&](TrackEntry&, const SkeletonEvent& ev) { stateWide.push_back(ev.name); };
  skeleton->state()->SetAnimation(0, "LV1_b", false);
  world.Step(10);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(stateWide, (std::vector<std::string>{"搅"}));
}

}  // namespace
}  // namespace engine::anim
