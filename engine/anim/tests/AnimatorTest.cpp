/*
 * Steps AnimatorStateMachine by hand, mostly in frames of 1/30 s, and checks which state it is in,
 * how far that state has run and what it wrote. The door tests share a fixture that parses a
 * controller and two clips from data files and records property writes and event calls in memory.
 * The last two tests build their own machine, one with a generated clip and one with no clips at
 * all. Setting a parameter changes no state until the next Update, while Play and Rebind show at
 * once, so the order of calls and frames is what is being tested.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimAssetLoader.h"
#include "engine/anim/AnimatorStateMachine.h"
#include "engine/anim/tests/Recording.h"
#include "engine/core/Log.h"

using namespace engine::anim;

namespace {

constexpr float kFrame = 1.0f / 30.0f;

// Each test gets a fresh machine. If a file fails to parse, the assertion in SetUp ends the test
// before its body can use a null machine.
class DoorAnimator : public ::testing::Test {
 protected:
  void SetUp() override {
    auto controller = ParseAnimatorController(anim_test::ReadData("Door.controller"), "Door.controller");
    auto idle = ParseAnimationClip(anim_test::ReadData("DoorIdle.anim"), "DoorIdle.anim");
    auto open = ParseAnimationClip(anim_test::ReadData("DoorOpen.anim"), "DoorOpen.anim");
    ASSERT_TRUE(controller && idle && open);
    machine = std::make_unique<AnimatorStateMachine>(
        controller, AnimatorStateMachine::ClipTable{{"Assets/Anim/DoorIdle.anim", idle},
                                                    {"Assets/Anim/DoorOpen.anim", open}});
  }
  void Frame() { machine->Update(kFrame, &props, &methods); }
  // Looks at layer 0 only; the name may be given plain or with its layer, as in "Base
  // Layer.Opening".
  bool In(const char* state) const { return machine->GetCurrentAnimatorStateInfo(0).IsName(state); }

  std::unique_ptr<AnimatorStateMachine> machine;
  anim_test::RecordingPropertySink props;
  anim_test::MethodTable methods;
};

}  // namespace

TEST_F(DoorAnimator, TriggerMovesToTheNextStateAndIsConsumed) {
  EXPECT_TRUE(In("Idle"));
  machine->SetTrigger("Open");
  EXPECT_TRUE(In("Idle"));  // parameters act in Update
  Frame();
  EXPECT_TRUE(In("Opening"));
  EXPECT_TRUE(In("Base Layer.Opening"));
  // Opening goes back to Idle on the same trigger: it must have been used up by the first transition.
  EXPECT_FALSE(machine->GetBool("Open"));
  Frame();
  EXPECT_TRUE(In("Opening"));

  // A trigger set and reset between two updates leaves nothing for the next one to act on.
  machine->SetTrigger("Open");
  machine->ResetTrigger("Open");
  Frame();
  EXPECT_TRUE(In("Opening"));
}

TEST_F(DoorAnimator, ExitTimeMovesOnTheFrameItIsReached) {
  machine->Play("Opening");
  // Clip of 2 s, exit at 0.76: 1.52 s, reached by frame 46 (45.6 frames of 1/30 s).
  const int expected = static_cast<int>(std::ceil(0.76f * 2.0f * 30.0f));
  // Frames 1 to 45 must all stay in Opening, so an early exit fails on the exact frame; the single
  // Frame after the loop is number 46.
  for (int frame = 1; frame < expected; ++frame) {
    Frame();
    ASSERT_TRUE(In("Opening")) << "frame " << frame;
  }
  Frame();
  EXPECT_TRUE(In("Opened"));
  // Frame 46 ends at 1.533 s, past the exit at 1.52 s, yet the new state starts at 0: the excess
  // is not carried over.
  EXPECT_FLOAT_EQ(machine->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

TEST_F(DoorAnimator, IntegerConditionAndAnyState) {
  machine->SetInteger("Count", 2);
  Frame();
  EXPECT_TRUE(In("Idle"));  // Greater 2 is strict
  machine->SetInteger("Count", 3);
  Frame();
  AnimatorStateInfo info = machine->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Counted"));
  EXPECT_TRUE(info.IsTag("count"));
  EXPECT_EQ(machine->GetInteger("Count"), 3);

  machine->SetTrigger("Reset");
  Frame();
  EXPECT_TRUE(In("Idle"));
  EXPECT_FALSE(machine->GetBool("Reset"));
  // Any-state to Idle may not re-enter Idle: the trigger stays set and the time keeps running.
  machine->SetInteger("Count", 0);
  // Count goes back to 0 first, so its condition cannot pull the machine out of Idle during these
  // two frames.
  machine->SetTrigger("Reset");
  Frame();
  Frame();
  EXPECT_TRUE(In("Idle"));
  EXPECT_TRUE(machine->GetBool("Reset"));
  // The idle clip lasts 1 s, so normalized time equals seconds: two frames give 0.067. Re-entering
  // Idle would have restarted the time and given less.
  EXPECT_NEAR(machine->GetCurrentAnimatorStateInfo(0).normalizedTime, 2 * kFrame, 1e-5f);
}

TEST_F(DoorAnimator, RebindReturnsToDefaultStateAndParameterValues) {
  machine->SetInteger("Count", 5);
  machine->SetBool("Fast", true);
  machine->SetFloat("Weight", 2.0f);
  Frame();
  Frame();
  ASSERT_TRUE(In("Counted"));
  // Set but not yet acted on, so the frame after Rebind would move to Opening if the trigger
  // survived.
  machine->SetTrigger("Open");
  machine->Rebind();
  AnimatorStateInfo info = machine->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Idle"));
  EXPECT_EQ(info.normalizedTime, 0.0f);
  // The defaults come from the controller, not from zero: Count is 1 and Weight 0.5. A Count of 1
  // also keeps the machine from going straight back to Counted.
  EXPECT_EQ(machine->GetInteger("Count"), 1);
  EXPECT_FALSE(machine->GetBool("Fast"));
  EXPECT_FLOAT_EQ(machine->GetFloat("Weight"), 0.5f);
  Frame();
  EXPECT_TRUE(In("Idle"));  // the trigger went with the rebind
}

TEST_F(DoorAnimator, PlayIsVisibleAtOnce) {
  machine->Play("Opening", 0, 0.5f);
  AnimatorStateInfo info = machine->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Opening"));
  EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
  EXPECT_FLOAT_EQ(info.length, 2.0f);
  EXPECT_EQ(info.shortNameHash, AnimatorStateMachine::StringToHash("Opening"));

  Frame();
  machine->Play("Opening");  // already current: keeps its time
  // One frame of a 2 s clip adds half a frame's time in normalized units: 0.5 + 0.0333 / 2 =
  // 0.5167. A restart by the second Play would give 0.
  EXPECT_NEAR(machine->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f + kFrame / 2, 1e-5f);
  machine->Play(AnimatorStateMachine::StringToHash("Idle"), 0, 0.25f);
  EXPECT_TRUE(In("Idle"));

  engine::LogCapture log;
  machine->Play("Attic");
  EXPECT_TRUE(In("Idle"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Attic"));
  EXPECT_TRUE(machine->HasState(0, AnimatorStateMachine::StringToHash("Opened")));
  EXPECT_FALSE(machine->HasState(0, AnimatorStateMachine::StringToHash("Attic")));
  // Asking for a layer that lacks the state gives false.
  EXPECT_FALSE(machine->HasState(1, AnimatorStateMachine::StringToHash("Opened")));
}

TEST_F(DoorAnimator, SamplesTheClipAndCallsTheBoundEventMethod) {
  std::vector<std::pair<int, int>> knocks;  // frame, int argument
  int frame = 0;
  // The handler captures frame by reference, so each knock is stored with the frame being run. The
  // loop below must therefore count with this outer variable and not declare its own.
  methods.methods["OnKnock"] = [&](const AnimationEvent& e) {
    EXPECT_EQ(e.stringParameter, "wood");
    knocks.emplace_back(frame, e.intParameter);
  };
  machine->speed = 1;
  for (frame = 1; frame <= 60; ++frame) Frame();
  // Event at 0.51 s of a looping 1 s clip: frames 16 (0.533 s) and 46 (1.533 s).
  EXPECT_EQ(knocks, (std::vector<std::pair<int, int>>{{16, 7}, {46, 7}}));
  EXPECT_TRUE(methods.unbound.empty());

  Frame();  // 61 frames: 2.0333 s, 0.0333 s into the third loop
  // The curve climbs 10 units per second, so 61/30 - 2 = 0.0333 s into the loop gives about 0.333.
  EXPECT_NEAR(props.floats["Door:localPosition.x"], 10 * (61 * kFrame - 2), 1e-3f);
  EXPECT_TRUE(props.bools["Door/Light:m_IsActive"]);
  EXPECT_EQ(props.references["Door:sprite"], "Assets/Art/closed.png");
  // Frame 76 is at 2.533 s, 0.533 s into the loop, by which time the light is off and the sprite
  // has changed.
  for (int i = 0; i < 15; ++i) Frame();
  EXPECT_FALSE(props.bools["Door/Light:m_IsActive"]);
  EXPECT_EQ(props.references["Door:sprite"], "Assets/Art/ajar.png");
}

TEST(Animator, NormalizedTimeReaches098OnTheExpectedFrame) {
  for (float length : {0.5f, 1.5f, 2.0f, 3.3f}) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Spin";
    clip->length = length;
    clip->AddCurve({"", "", "localEulerAngles.z"}, AnimationCurve::Linear(0, 0, length, 360));
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "Spinner";
    AnimatorLayer layer;
    layer.defaultState = "Spin";
    layer.states.push_back({"Spin", "Spin", 1, "", {}});
    controller->layers.push_back(layer);
    AnimatorStateMachine machine(controller, {{"Spin", clip}});

    // For 3.3 s this is 97.02, so frame 98, well within the limit of 200; for 0.5 s it is 14.7, so
    // frame 15.
    const int expected = static_cast<int>(std::ceil(0.98 * length * 30.0));
    // Zero stands for not reached: it keeps the loop going until the first hit and makes the
    // comparison fail if there is none.
    int reached = 0;
    for (int frame = 1; frame <= 200 && reached == 0; ++frame) {
      machine.Update(kFrame, nullptr, nullptr);
      if (machine.GetCurrentAnimatorStateInfo(0).normalizedTime >= 0.98f) reached = frame;
    }
    EXPECT_EQ(reached, expected) << "length " << length;
  }
}

TEST(Animator, StateAndMachineSpeedScaleTime) {
  auto controller = ParseAnimatorController(anim_test::ReadData("Door.controller"), "Door.controller");
  ASSERT_TRUE(controller);
  // Opened before the machine is built, because the warning about missing clips is expected from
  // construction itself.
  engine::LogCapture log;
  AnimatorStateMachine machine(controller, {});  // clips missing: states run on one-second loops
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "DoorIdle.anim"));
  machine.Play("Counted");  // state speed 2
  machine.speed = 0.5f;
  // 0.25 s times machine speed 0.5 times state speed 2 is 0.25 s, a quarter of the one-second
  // loop.
  machine.Update(0.25f, nullptr, nullptr);
  EXPECT_FLOAT_EQ(machine.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);

  machine.SetFloat("Count", 1.0f);  // wrong type: logged, ignored
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Count"));
  EXPECT_EQ(machine.GetInteger("Count"), 1);
  machine.SetTrigger("Nope");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "does not exist"));
}
