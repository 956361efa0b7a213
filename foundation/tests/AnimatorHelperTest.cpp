/*
 * Tests the motion helpers in a stepped test world: animator calls, number animations on a text,
 * circular and rocking movement, and the loading of a sound clip. The animator tests share one
 * small controller and look at which calls get through when the animator is enabled, disabled, on
 * an inactive object or null. The motion tests fix the frame length first where timing matters,
 * then step the world and compare what the component shows or reports with worked values.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimAssets.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"
#include "foundation/motion/ASyncSoundProvider.h"
#include "foundation/motion/AnimatorHelper.h"
#include "foundation/motion/CircleMover.h"
#include "foundation/motion/ObjectRotator.h"
#include "foundation/motion/TextNumberAnimHelper.h"

using namespace Dox44::Utils;
using engine::anim::Animator;

namespace {

// Idle is the default state and leads to Open on the Show trigger. No transition leads to Jump, so
// a test that finds the animator there knows a direct Play put it there.
std::shared_ptr<engine::anim::AnimatorControllerAsset> Controller() {
  auto c = std::make_shared<engine::anim::AnimatorController>();
  auto param = [](const char* name, engine::anim::AnimatorParameterType type) {
    engine::anim::AnimatorParameter p;
    p.name = name;
    p.type = type;
    return p;
  };
  auto state = [](const char* name) {
    engine::anim::AnimatorState s;
    s.name = name;
    return s;
  };
  c->parameters = {param("Show", engine::anim::AnimatorParameterType::Trigger),
                   param("Level", engine::anim::AnimatorParameterType::Int)};
  engine::anim::AnimatorLayer layer;
  layer.defaultState = "Idle";
  auto idle = state("Idle");
  engine::anim::AnimatorTransition toOpen;
  toOpen.destination = "Open";
  engine::anim::AnimatorCondition cond;
  cond.parameter = "Show";
  toOpen.conditions = {cond};
  idle.transitions.push_back(toOpen);
  layer.states = {idle, state("Open"), state("Jump")};
  c->layers = {layer};
  return engine::anim::MakeControllerAsset(c, {});
}

struct AnimatorHelperTest : engine::testing::WorldTest {
  Animator* animator = nullptr;
  void SetUp() override {
    animator = world.Create("Door")->AddComponent<Animator>();
    animator->SetController(Controller());
    world.Step();
  }
  // Gives the hash of the state's short name on layer 0, to be compared with StringToHash of the
  // expected name.
  int State() { return animator->GetCurrentAnimatorStateInfo(0).shortNameHash; }
};

// With the component disabled but its object active, SetTrigger and SetParameter are dropped, not
// postponed: after enabling and two more frames the state is still Idle and Level still 0. Play
// and SetIntegerIfExitParameter do get through in the same condition.
TEST_F(AnimatorHelperTest, DisabledButActiveAnimatorTakesPlayButNotTriggers) {
  animator->SetEnabled(false);
  AnimatorHelper::SetTrigger(animator, "Show");
  AnimatorHelper::SetParameter(animator, "Level", 3);
  EXPECT_FALSE(AnimatorHelper::IsPlaying(animator, "Idle"));
  animator->SetEnabled(true);
  world.Step(2);
  EXPECT_EQ(State(), Animator::StringToHash("Idle"));
  EXPECT_EQ(animator->GetInteger("Level"), 0);

  animator->SetEnabled(false);
  AnimatorHelper::Play(animator, "Jump");
  EXPECT_EQ(State(), Animator::StringToHash("Jump"));
  AnimatorHelper::SetIntegerIfExitParameter(animator, "Level", 4);
  // Parameter names are case sensitive, so "level" matches nothing and Level keeps the 4 set just
  // before.
  AnimatorHelper::SetIntegerIfExitParameter(animator, "level", 5);
  EXPECT_EQ(animator->GetInteger("Level"), 4);
}

TEST_F(AnimatorHelperTest, EnabledAnimatorTakesEveryCall) {
  AnimatorHelper::SetTrigger(animator, "Show");
  world.Step(2);
  EXPECT_TRUE(AnimatorHelper::IsPlaying(animator, "Open"));
  EXPECT_TRUE(AnimatorHelper::IsStateExit(animator, "Jump"));
  EXPECT_FALSE(AnimatorHelper::IsStateExit(animator, "Fly"));
  // No state is called Fly, so the request is ignored and Open goes on playing.
  AnimatorHelper::PlayIfExitState(animator, "Fly");
  EXPECT_TRUE(AnimatorHelper::IsPlaying(animator, "Open"));
  // An inactive object blocks even Play, which a merely disabled component let through; the state
  // read afterwards is still Open.
  animator->object().SetActive(false);
  AnimatorHelper::Play(animator, "Jump");
  EXPECT_EQ(State(), Animator::StringToHash("Open"));
  // A null animator is answered with false or 0, so callers need no check of their own.
  EXPECT_FALSE(AnimatorHelper::IsPlaying(nullptr, "Open"));
  EXPECT_EQ(AnimatorHelper::GetInteger(nullptr, "Level"), 0);
}

struct MotionTest : engine::testing::WorldTest {};

TEST_F(MotionTest, CountUpShowsEveryStepThenTheEnd) {
  auto* text = world.CreateWith<engine::ui::Text>("Score");
  auto* host = world.CreateWith<engine::Behaviour>("Host");
  int done = 0;
  host->StartRoutine(TextNumberAnimHelper::PlayNumberChangeAnim(text, 0, 10, 1.0f, [&] { ++done; }));
  // The routine writes its start value as soon as it is started, so "0" is recorded before the
  // first frame.
  std::vector<std::string> shown{text->text};
  world.SetDt(0.05);
  // Twelve frames of 0.05 s cover 0.6 s, less than the 1.0 passed in, and must still show every
  // number up to 10. Only changes are recorded, so a frame that leaves the text alone adds no
  // entry.
  for (int i = 0; i < 12; ++i) {
    world.Step();
    if (shown.back() != text->text) shown.push_back(text->text);
  }
  EXPECT_EQ(shown, std::vector<std::string>({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
  EXPECT_EQ(done, 1);

  // Counting down with whole numbers does not animate: the end value and the callback both come
  // within StartRoutine, before any step.
  host->StartRoutine(TextNumberAnimHelper::PlayNumberChangeAnim(text, 10, 0, 1.0f, [&] { ++done; }));
  EXPECT_EQ(text->text, "0");
  EXPECT_EQ(done, 2);

  // The float form shows its start value first even with a duration of 0, and reaches the end
  // value and the callback only in the frames that follow.
  host->StartRoutine(TextNumberAnimHelper::PlayNumberChangeAnim(text, 1.5f, 2.25f, 0.0f, [&] { ++done; }));
  EXPECT_EQ(text->text, "1.50");
  world.Step(2);
  EXPECT_EQ(text->text, "2.25");
  EXPECT_EQ(done, 3);
  EXPECT_EQ(TextNumberAnimHelper::FloatText(1234567), "1234567");

  // "0.00" rounds an exact half up (0.125 gives 0.13, 2.5 stays 2.50).
  host->StartRoutine(TextNumberAnimHelper::PlayNumberChangeAnim(text, 0.125f, 0.375f, 0.0f, nullptr));
  EXPECT_EQ(text->text, "0.13");
  world.Step(2);
  // 0.375 is also exact in binary, so this is a true half rounded up and not a product of float
  // error.
  EXPECT_EQ(text->text, "0.38");
}

TEST_F(MotionTest, CircleMoverNormalCompletesOnceAndUsesDegrees) {
  auto* mover = world.CreateWith<CircleMoverNormal>("Moon");
  mover->transform().SetPosition({0, 10, 0});
  mover->_rotateSpeed = 90;  // degrees per second
  int done = 0;
  world.SetDt(0.1);
  // The radius is the distance from the mover to the centre given here, so the position has to be
  // set before Play: from (0, 10, 0) to the origin it is 10.
  mover->Play(0.5f, {0, 0, 0}, [&] { ++done; });
  EXPECT_FLOAT_EQ(mover->radius(), 10.0f);
  const float start = mover->angle();
  world.Step();
  // 90 degrees per second over a frame of 0.1 s gives 9 degrees; an angle kept in radians would
  // fail here.
  EXPECT_NEAR(mover->angle() - start, 9.0f, 1e-3);
  world.Step(10);
  // The 0.5 s are over after about five frames; the remaining ones prove that the callback is not
  // repeated.
  EXPECT_EQ(done, 1);
  world.Step(5);
  EXPECT_EQ(done, 1);
}

TEST_F(MotionTest, BreathersRockBetweenTheirBounds) {
  auto* pulse = world.CreateWith<ObjectScaleBreath>("Pulse");
  world.SetDt(0.1);
  float low = 1, high = 1;
  for (int i = 0; i < 200; ++i) {
    world.Step();
    low = std::min(low, pulse->currentScale());
    high = std::max(high, pulse->currentScale());
  }
  // Each pair of checks wants the bound reached but hardly passed: the lowest scale has to lie
  // between 0.939 and 0.95, the highest between 1.05 and 1.061.
  EXPECT_NEAR(low, 0.95f, 0.011f);
  EXPECT_LE(low, 0.95f);
  EXPECT_NEAR(high, 1.05f, 0.011f);
  EXPECT_GE(high, 1.05f);
  EXPECT_FLOAT_EQ(pulse->transform().localScale().x, pulse->currentScale());

  auto* rock = world.CreateWith<ObjectRotatorBreath>("Rock");
  EXPECT_FLOAT_EQ(rock->currentAngle(), 0.0f);
  float left = 0, right = 0;
  for (int i = 0; i < 100; ++i) {
    world.Step();
    left = std::min(left, rock->currentAngle());
    right = std::max(right, rock->currentAngle());
  }
  // At 1 degree per frame the angle overshoots each bound by at most one step.
  EXPECT_GE(right, 10.0f - 1e-3f);
  EXPECT_LT(right, 11.0f);
  EXPECT_LE(left, 1e-3f);
  EXPECT_GT(left, -1.0f - 1e-3f);
}

TEST_F(MotionTest, PendingClipAnswersEveryCallerWithOneLoad) {
  auto* provider = world.CreateWith<ASyncSoundProvider>("Sound");
  provider->_clipLocation = "missing.wav";
  std::vector<std::string> answers;
  provider->GetClip([&](auto clip) { answers.push_back(clip ? "clip" : "none-1"); });
  // Asked while the first request is still pending. Both callers get their answer in the order
  // they asked, and the single log entry shows that the missing file was looked for once.
  provider->GetClip([&](auto clip) { answers.push_back(clip ? "clip" : "none-2"); });
  EXPECT_TRUE(provider->IsLoading());
  world.Step(2);
  EXPECT_EQ(answers, std::vector<std::string>({"none-1", "none-2"}));
  EXPECT_EQ(world.log().Count("未找到音频 missing.wav"), 1u);

  // With a clip already held, the callback runs inside GetClip and no frame has to pass.
  provider->_clipCash = engine::audio::AudioClip::Placeholder("click", 0.5);
  provider->GetClip([&](auto clip) { answers.push_back(clip ? clip->name() : "none"); });
  EXPECT_EQ(answers.back(), "click");
}

}  // namespace
