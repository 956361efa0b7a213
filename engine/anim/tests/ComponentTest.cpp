// Animation components in a test world: Animator, skeletons and Timeline advancing in the animation
// phase, with content loaded through the registered loaders.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimatedProperties.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/anim/Timeline.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Asset.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/testing/TestWorld.h"

using namespace engine;
using namespace engine::anim;

namespace motion_test {

// Each call is stored as "argument@frame", so a test can check that an event arrived and when.
// Chime has a method of the same name without a parameter, so the two cover both shapes of
// receiver.
struct DoorListener : Behaviour {
  std::vector<std::string> heard;
  void OnHalf(std::string what) { heard.push_back(what + "@" + std::to_string(Time::frameCount())); }
};

struct Chime : Behaviour {
  int rings = 0;
  void OnHalf() { ++rings; }
};

// brightness is animated through its registered field; glow is left out of the registration, so a
// test has to register a setter to reach it.
struct Lamp : Behaviour {
  float brightness = 0;
  float glow = 0;
};

ENGINE_REGISTER_TYPE(DoorListener, "MotionTest.DoorListener") {
  t.Base<Behaviour>();
  t.Method("OnHalf", &DoorListener::OnHalf);
}
ENGINE_REGISTER_TYPE(Chime, "MotionTest.Chime") {
  t.Base<Behaviour>();
  t.Method("OnHalf", &Chime::OnHalf);
}
ENGINE_REGISTER_TYPE(Lamp, "Lamp") {
  t.Base<Behaviour>();
  t.Field("brightness", &Lamp::brightness);
}

// The content root lets addresses such as "Door.controller" resolve, so a derived fixture must
// call this SetUp before it creates anything that names an asset.
class MotionWorld : public engine::testing::WorldTest {
 protected:
  void SetUp() override { world.AddContentRoot(std::string(ORVO_TEST_DATA_DIR) + "/motion"); }

  // A failed load is reported with the loader's error text and the null goes on to the caller: the
  // fatal ASSERT macros can't be used in a function that returns a value.
  template <class T>
  std::shared_ptr<T> Load(const std::string& address) {
    std::string error;
    auto asset = world.runtime().assets().LoadAs<T>(address, &error);
    EXPECT_TRUE(asset) << address << ": " << error;
    return asset;
  }
};

// --- Animator -----------------------------------------------------------------------------------------

class AnimatorComponentTest : public MotionWorld {
 protected:
  // Light starts inactive so that a clip can be seen switching it on. A fatal failure here keeps
  // the test body from running, so the tests use door and animator without checking them.
  void SetUp() override {
    MotionWorld::SetUp();
    door = world.FromJson(R"({"name": "Door",
      "components": [ {"type": "Animator", "controller": "Door.controller"},
                      {"type": "MotionTest.DoorListener"}, {"type": "MotionTest.Chime"} ],
      "children": [ {"name": "Light", "active": false, "components": [ {"type": "Lamp"} ]} ]})");
    ASSERT_NE(door, nullptr);
    animator = door->GetComponent<Animator>();
    ASSERT_TRUE(animator && animator->hasController());
  }
  bool In(const char* state) { return animator->GetCurrentAnimatorStateInfo(0).IsName(state); }

  SceneObject* door = nullptr;
  Animator* animator = nullptr;
};

// One pass through the controller: Opening by trigger, Opened by exit time, Idle by Rebind.
// Opening lasts 1 s, so it ends 30 frames after its entry frame.
TEST_F(AnimatorComponentTest, TriggerPlaysTheNextStateOnTheObjectThenExitTimeAndRebind) {
  world.Step(2);
  EXPECT_TRUE(In("Idle"));
  SceneObject* light = door->FindChild("Light");
  EXPECT_FALSE(light->activeSelf());

  animator->SetTrigger("Open");
  world.Step(1);
  EXPECT_TRUE(In("Opening"));
  EXPECT_TRUE(light->activeSelf());  // "m_IsActive" key of the child
  world.Step(15);                     // the entry frame shows time 0; 15 frames later 0.5 s
  EXPECT_FLOAT_EQ(door->transform().localPosition().x, 1.0f);
  EXPECT_FLOAT_EQ(light->GetComponent<Lamp>()->brightness, 0.25f);  // a catalogue float field

  // 15 + 14 = 29 frames after entry is 0.967 s, one frame short of the end.
  world.Step(14);
  EXPECT_TRUE(In("Opening"));
  world.Step(1);  // normalized time 1 reached: the exit-time transition is taken in that update
  EXPECT_TRUE(In("Opened"));

  // Rebind shows in the state query at once, while the objects' values are checked only after one
  // more step.
  animator->Rebind();
  EXPECT_TRUE(In("Idle"));
  world.Step(1);
  EXPECT_FLOAT_EQ(door->transform().localPosition().x, 0.0f);
  EXPECT_FALSE(light->activeSelf());
}

// A count of 2 leaves the condition unmet and 3 meets it, which brackets the threshold held in the
// controller.
TEST_F(AnimatorComponentTest, IntegerConditionPlayQueriesAndNormalizedTime) {
  animator->SetInteger("Count", 2);
  world.Step(1);
  EXPECT_TRUE(In("Idle"));
  animator->SetInteger("Count", 3);
  world.Step(1);
  EXPECT_TRUE(In("Counting"));

  // Play is visible to a state query at once, before any update.
  animator->Play("Long", 0, 0.0f);
  EXPECT_TRUE(In("Long"));
  EXPECT_TRUE(animator->HasState(0, Animator::StringToHash("Long")));
  EXPECT_FALSE(animator->HasState(0, Animator::StringToHash("Nope")));
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 2.0f);

  // A 2 s loop at 1/30 s frames: 0.98 is first reached on the 59th frame (59/60 = 0.983).
  int frames = 0;
  // The limit of 100 turns a stalled animator into a wrong count instead of an endless loop. One
  // frame before the expected one the time is 58/60 = 0.967, still under 0.98.
  while (animator->GetCurrentAnimatorStateInfo(0).normalizedTime < 0.98f && frames < 100) {
    world.Step(1);
    ++frames;
  }
  EXPECT_EQ(frames, 59);

  // Speed and enabled.
  const float before = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
  // Speed goes back to 1 before the component is disabled, so in the second half only the
  // disabling can hold the time still.
  animator->speed = 0.0f;
  world.Step(3);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
  animator->speed = 1.0f;
  animator->SetEnabled(false);
  world.Step(3);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
}

// One event has to reach both receivers on the object, DoorListener with its string and Chime
// without one. 20 frames run past the event but not to the end of the 1 s clip.
TEST_F(AnimatorComponentTest, AnimationEventCallsTheBoundMethodOfEveryComponentThatHasIt) {
  animator->SetTrigger("Open");
  const int64_t start = Time::frameCount();
  world.Step(20);
  auto* listener = door->GetComponent<motion_test::DoorListener>();
  // Entered on the first frame; 0.5 s of the clip is reached 15 frames later.
  ASSERT_EQ(listener->heard.size(), 1u);
  EXPECT_EQ(listener->heard[0], "half@" + std::to_string(start + 16));
  EXPECT_EQ(door->GetComponent<motion_test::Chime>()->rings, 1);
  EXPECT_FALSE(world.log().Contains("no receiver"));
}

// The binder is driven directly, without a clip or a step, so each write can be read back at once.
// A binding is path, component type, property, with the path relative to the root.
TEST_F(MotionWorld, RegisteredPropertiesReachOtherComponents) {
  SceneObject* root = world.Create("root");
  SceneObject* child = world.Create("child", root);
  Lamp* lamp = child->AddComponent<Lamp>();
  AnimatedProperties::Register("Lamp", "glow", [](Component& c, float v) { static_cast<Lamp&>(c).glow = v; });
  ObjectAnimationBinder binder(root);
  binder.SetFloat({"child", "", "glow"}, 0.75f);            // found by property on any component
  binder.SetFloat({"child", "Lamp", "brightness"}, 0.5f);   // the catalogue field
  binder.SetFloat({"child", "", "localEulerAngles.z"}, 30.0f);
  // A path that matches no object doesn't stop the binder; the path turns up in the log, which the
  // last check looks for.
  binder.SetFloat({"missing", "", "localPosition.x"}, 1.0f);
  EXPECT_FLOAT_EQ(lamp->glow, 0.75f);
  EXPECT_FLOAT_EQ(lamp->brightness, 0.5f);
  EXPECT_NEAR(child->transform().localEulerAngles().z, 30.0f, 1e-4f);
  EXPECT_TRUE(world.log().Contains("missing"));
}

TEST_F(MotionWorld, LegacyAnimationPlaysNamedClipsOnItsObject) {
  SceneObject* door = world.FromJson(R"({"name": "Door", "components": [
      {"type": "Animation", "clip": "Idle.anim", "clips": ["Open.anim", "Long.anim"]},
      {"type": "MotionTest.DoorListener"} ]})");
  ASSERT_NE(door, nullptr);
  auto* animation = door->GetComponent<anim::Animation>();
  EXPECT_EQ(animation->clipCount(), 3);
  EXPECT_TRUE(animation->IsPlaying("Idle"));  // the default clip, played automatically
  EXPECT_FLOAT_EQ(animation->GetClipLength("Long"), 2.0f);
  EXPECT_TRUE(animation->Play("Open"));
  // Speed is set after Play and still applies to the running clip: 15 / 30 * 2 = 1 s of clip time.
  // The event is crossed once on the way, and x keeps the last value after playback ends.
  animation->speed = 2.0f;
  world.Step(15);  // 0.5 s at double speed: the whole clip
  EXPECT_FLOAT_EQ(door->transform().localPosition().x, 2.0f);
  EXPECT_FALSE(animation->isPlaying());  // a Once clip ends
  EXPECT_EQ(door->GetComponent<motion_test::DoorListener>()->heard.size(), 1u);
  EXPECT_FALSE(animation->Play("Missing"));
}

// --- Skeletons --------------------------------------------------------------------------------------

class SkeletonComponentTest : public MotionWorld {
 protected:
  // This Hero.skeleton is not the one the HeroState tests read: walk lasts 1 s here and 0.5 s
  // there, so frame counts don't carry over.
  void SetUp() override {
    MotionWorld::SetUp();
    hero = Load<SkeletonDataAsset>("Hero.skeleton");
    ASSERT_TRUE(hero);
  }
  SkeletonAnimation* Make(const char* name) {
    auto* s = world.CreateWith<SkeletonAnimation>(name);
    s->skeletonData = hero;
    return s;
  }
  std::shared_ptr<SkeletonDataAsset> hero;
  std::vector<std::string> trace;
};

// The handlers are attached before the first animation is set. Its Start is raised in the first
// step, on frame 1, not inside SetAnimation.
TEST_F(SkeletonComponentTest, QueuedEntriesLoopsAndEventsThroughTheComponent) {
  SkeletonAnimation* hero1 = Make("hero");
  AnimationState& state = *hero1->state();
  state.Complete += [&](TrackEntry& e) { trace.push_back("complete " + e.animationName()); };
  state.Start += [&](TrackEntry& e) { trace.push_back("start " + e.animationName() + " " +
                                                      std::to_string(Time::frameCount())); };
  state.Event += [&](TrackEntry&, const SkeletonEvent& ev) {
    trace.push_back("event " + ev.name + std::to_string(ev.intValue) + " " + std::to_string(Time::frameCount()));
  };
  state.SetAnimation(0, "jump", false);       // 0.4 s = 12 frames
  state.AddAnimation(0, "walk", true, 0.0f);  // no mix from jump: starts as jump ends
  // Walk starts on frame 12, so its loops complete on 42 and 72, with events 8 and 23 frames into
  // each: 20 and 35, then 50 and 65. Stopping at 78 stays short of the next step1, due on 80.
  world.Step(78);  // jump ends at frame 12, then two loops of walk (30 frames each) and a bit
  EXPECT_EQ(trace, (std::vector<std::string>{
                       "start jump 1", "complete jump", "start walk 12",
                       "event step1 20", "event step2 35", "complete walk",
                       "event step1 50", "event step2 65", "complete walk"}));
  EXPECT_TRUE(hero1->skeleton()->SetSkin("red"));
  hero1->skeleton()->SetFlipX(true);
  EXPECT_TRUE(hero1->skeleton()->flipX());
}

// Two kinds of component load the same address and must share one data object, so addresses are
// compared, not contents. The mix is then set through one and read through the other.
TEST_F(SkeletonComponentTest, MixTableIsSharedByEverySkeletonOfTheData) {
  SkeletonAnimation* a = Make("a");
  auto* b = world.CreateWith<SkeletonGraphic>("b");
  b->skeletonData = Load<SkeletonDataAsset>("Hero.skeleton");  // the same cached data
  ASSERT_EQ(&a->state()->data(), &b->state()->data());
  a->skeletonData->data->SetMix("walk", "jump", 0.3f);
  EXPECT_FLOAT_EQ(b->state()->data().GetMix("walk", "jump"), 0.3f);
  EXPECT_FLOAT_EQ(b->state()->data().GetMix("idle", "walk"), 0.1f);

  // The data's mix decides when a queued entry starts on the second skeleton: 0.3 s before walk ends.
  auto walk = b->state()->SetAnimation(0, "walk", false);
  // A delay of 0 means the end of walk less the mix: 1 - 0.3 = 0.7 s, or 21 frames.
  b->state()->AddAnimation(0, "jump", false, 0.0f);
  ASSERT_TRUE(world.RunUntil([&] { return b->state()->GetCurrent(0)->animationName() == "jump"; }, 2.0));
  // The test holds walk, so its time can be read after jump has replaced it. The small allowance
  // covers rounding from summing 1/30 s in floats.
  EXPECT_GE(walk->trackTime(), 0.7f - 1e-4f);
  EXPECT_LT(walk->trackTime(), 0.7f + 1.0f / 30.0f);
}

// A routine holding an entry weakly waits for it to complete, then sets the next animation on the same
// track; the held entry's End handler rebuilds the graphic, destroying the state that raises it.
Routine ReplayAfterComplete(SkeletonGraphic* graphic, std::weak_ptr<TrackEntry> held, std::string* after) {
  // Named first: g++ 12 destroys the captures of a lambda made inside a co_await expression twice.
  std::function<bool()> completed = [held] {
    // The entry is locked only while it is polled, so the waiting routine doesn't keep it alive.
    // An entry already gone counts as completed, or the routine would wait forever.
    auto entry = held.lock();
    return !entry || entry->isComplete();
  };
  co_await Until(completed);
  // Setting walk ends the held entry, whose End handler rebuilds the graphic while this call is
  // still running. The next line must fetch the state from the graphic again; a reference taken
  // earlier would point to the destroyed one.
  graphic->state()->SetAnimation(0, "walk", true);
  *after = graphic->state()->GetCurrent(0)->animationName();
}

// The jump lasts 12 frames, so it completes well within the 30 steps. The walk that the routine
// then asks for is lost with the old state, and the track shows the rebuilt state's starting
// animation.
TEST_F(SkeletonComponentTest, EntryHandlerMayRebuildTheGraphicWhileARoutineSetsItsTrack) {
  auto* graphic = world.CreateWith<SkeletonGraphic>("ui");
  graphic->skeletonData = hero;
  graphic->startingAnimation = "idle";
  graphic->startingLoop = true;
  std::shared_ptr<TrackEntry> jump = graphic->state()->SetAnimation(0, "jump", false);
  int ends = 0;
  jump->End += [graphic, &ends](TrackEntry&) {
    ++ends;
    graphic->Initialize();
  };
  std::string after;
  // The routine runs on an object of its own, apart from the graphic it causes to be rebuilt. It
  // writes to a local of this test through a pointer, so it has to finish within the steps below.
  auto* host = world.CreateWith<motion_test::Chime>("host");
  host->StartRoutine(ReplayAfterComplete(graphic, jump, &after));
  world.Step(30);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(after, "idle") << "the rebuilt state plays its starting animation";
  EXPECT_TRUE(jump->isComplete()) << "the entry outlives its state";
  jump.reset();
  world.Step(2);
  EXPECT_EQ(graphic->state()->GetCurrent(0)->animationName(), "idle");
}

// --- Timeline ---------------------------------------------------------------------------------------

TEST_F(MotionWorld, TimelinePlaysItsTracksAndStopsAtItsEnd) {
  // Cues are noted with their frame, so the final list checks order and time together: door on
  // frame 36 is 1.2 s.
  std::vector<std::string> cues;
  Timeline::SetAudioHandler([&](Timeline&, const TimelineAudioCue& cue) {
    cues.push_back(cue.address + " " + std::to_string(Time::frameCount()));
  });
  SceneObject* stage = world.FromJson(R"({"name": "Stage",
      "components": [ {"type": "Timeline", "asset": "Intro.timeline", "playOnAwake": false} ],
      "children": [ {"name": "Hero"}, {"name": "Sparkles", "active": false}, {"name": "Sign"},
                    {"name": "Door", "components": [ {"type": "MotionTest.DoorListener"} ],
                     "children": [ {"name": "Light", "components": [ {"type": "Lamp"} ]} ]} ]})");
  ASSERT_NE(stage, nullptr);
  auto* timeline = stage->GetComponent<Timeline>();
  ASSERT_TRUE(timeline->asset);
  EXPECT_DOUBLE_EQ(timeline->duration(), 2.0);  // the Door clip ends at 1 + 1 s
  int stops = 0;
  timeline->stopped += [&](Timeline&) { ++stops; };

  // Play evaluates time 0 at once: Sign is already inactive and the first cue is raised on frame
  // 0, before any step.
  timeline->Play();
  EXPECT_TRUE(timeline->isPlaying());
  SceneObject* sign = stage->FindChild("Sign");
  SceneObject* sparkles = stage->FindChild("Sparkles");
  EXPECT_FALSE(sign->activeSelf());
  world.Step(15);  // 0.5 s
  EXPECT_TRUE(sparkles->activeSelf());
  EXPECT_EQ(stage->FindChild("Hero")->transform().localPosition(), Vec3(1.0f, 0.5f, 0.0f));
  // The Door clip starts at 1 s, so at 1.5 s it is 0.5 s in, where x is 1.
  world.Step(30);  // 1.5 s
  EXPECT_FALSE(sparkles->activeSelf());
  EXPECT_TRUE(sign->activeSelf());
  EXPECT_FLOAT_EQ(stage->FindChild("Door")->transform().localPosition().x, 1.0f);
  world.Step(15);  // 2 s: the end
  EXPECT_FALSE(timeline->isPlaying());
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(stage->FindChild("Hero")->transform().localScale(), Vec3(2.0f, 2.0f, 1.0f));
  EXPECT_EQ(stage->FindChild("Door")->GetComponent<motion_test::DoorListener>()->heard.size(), 1u);
  EXPECT_EQ(cues, (std::vector<std::string>{"Audio/hello.mp3 0", "Audio/door.mp3 36"}));
  EXPECT_FALSE(sparkles->activeSelf());  // "revert": back to how it was
  // The handler is set for Timeline as a whole and captures cues by reference, so it has to be
  // removed before the vector goes out of scope.
  Timeline::SetAudioHandler({});
}

TEST_F(MotionWorld, TimelineAudioTracksPlayOnTheMixer) {
  // No handler of the test's own: the one the runtime installs plays the cues.
  audio::Mixer& mixer = audio::AudioSystem::Current()->mixer();
  SceneObject* stage = world.FromJson(R"({"name": "Stage",
      "components": [ {"type": "Timeline", "asset": "Intro.timeline", "playOnAwake": false} ],
      "children": [ {"name": "Hero"}, {"name": "Sparkles", "active": false}, {"name": "Sign"}, {"name": "Door"} ]})");
  ASSERT_NE(stage, nullptr);
  stage->GetComponent<Timeline>()->Play();
  world.Step();
  auto voices = mixer.ActiveVoices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].clip, "hello");
  world.Step(40);  // past the door cue at 1.2 s; hello (1 s) has ended
  voices = mixer.ActiveVoices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].clip, "door");
  // The recorded lines keep both starts, although only door is still among the active voices.
  const auto lines = audio::AudioSystem::Current()->RecordLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "started hello (one-shot)"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "started door (one-shot)"), lines.end());
}

TEST_F(MotionWorld, TimelineAudioCueEndsWhereItsTimelineClipEnds) {
  audio::Mixer& mixer = audio::AudioSystem::Current()->mixer();
  SceneObject* stage = world.FromJson(R"({"name": "Stage",
      "components": [ {"type": "Timeline", "asset": "Cut.timeline", "playOnAwake": false} ]})");
  ASSERT_NE(stage, nullptr);
  stage->GetComponent<Timeline>()->Play();
  world.Step(12);  // 0.4 s of a 3 s clip cut at 0.5 s
  ASSERT_EQ(mixer.ActiveVoices().size(), 1u);
  // 18 frames are 0.6 s, past the cut but far from the sound's own end, so the silence has to come
  // from the timeline clip.
  world.Step(6);
  EXPECT_TRUE(mixer.ActiveVoices().empty());
}

// One text has an unknown track type, reported with its JSON path; the other isn't valid JSON.
// They use different file names because both errors go to the same log.
TEST_F(MotionWorld, DamagedContentIsLoggedAndGivesNoAsset) {
  EXPECT_EQ(ParseTimeline(R"({"name": "x", "tracks": [ {"type": "wobble"} ]})", "bad.timeline"), nullptr);
  EXPECT_TRUE(world.log().Contains("bad.timeline"));
  EXPECT_TRUE(world.log().Contains("tracks[0].type"));
  EXPECT_EQ(ParseTimeline("{", "broken.timeline"), nullptr);
  EXPECT_TRUE(world.log().Contains("broken.timeline"));
}

}  // namespace motion_test
