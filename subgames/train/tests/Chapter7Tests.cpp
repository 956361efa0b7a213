// Chapter 7 on its shipped page and the test world's clock: the guided run of six steps, one button a
// step, the zoom paused and resumed around the horn and the lights, the shake gentle or hard, the
// pictures of the switch and the accelerator, the arrival; and a guide voice that does not load.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "subgames/train/chapter7/Chapter7.h"
#include "subgames/train/tests/TrainWorld.h"

namespace orvo::train {
namespace {

using C = TdConstants;

class Chapter7Test : public testing::TrainVisit {
 protected:
  // The step times below are worked out from these lengths: 1 s for each voice and the horn, 0.5 s
  // for the two switch sounds.
  void SetUp() override {
    TrainVisit::SetUp();
    for (auto* clip : {C::Chapter7KCB, C::Chapter7Guide0, C::Chapter7Guide1, C::Chapter7Guide2, C::Chapter7Guide3,
                       C::Chapter7Guide4, C::Chapter7Guide5, C::Chapter7Horn, C::Chapter7Arrive})
      Clip(clip, 1.0);
    Clip(C::Chapter7Switch, 0.5);
    Clip(C::Chapter7LightSwitch, 0.5);
  }
  // The checks begin during the narration, so this returns with the page just opened and the mask
  // still on.
  void Open() {
    Enter();
    Goto(8);
    page = Page<Chapter7MainUI>();
    ASSERT_NE(page, nullptr);
    play = page->Play();
    ASSERT_NE(play, nullptr);
  }
  engine::SceneObject* Button(int i) const { return Node(page, "GuideButtons/Button" + std::to_string(i)); }
  // The one button shown, -1 for none.
  int Shown() const {
    // Goes through all six even after a find, so that a second visible button is reported. Press
    // polls this while waiting, which extends the check to the frames in between.
    int shown = -1;
    for (int i = 0; i < 6; ++i) {
      if (!Button(i)->activeSelf()) continue;
      EXPECT_EQ(shown, -1) << "one button at a time";
      shown = i;
    }
    return shown;
  }
  // The wait is for this very button, so a step out of order fails by timeout. A failed ASSERT
  // leaves this helper, not the calling test.
  void Press(int i) {
    ASSERT_TRUE(world.RunUntil([&] { return Shown() == i; }, 15.0)) << "button " << i;
    Tap(Button(i));
    EXPECT_EQ(Shown(), -1) << "a press hides the buttons";
  }
  float Zoom() const { return play->moveBg->transform().localScale().x; }
  // Both pictures are checked, as the two states must swap: showing both or neither counts as off.
  // Pressed works the same way.
  bool PowerOn() const { return play->powerState2->activeSelf() && !play->powerState1->activeSelf(); }
  bool Pressed() const { return play->acceleratorState2->activeSelf() && !play->acceleratorState1->activeSelf(); }

  Chapter7MainUI* page = nullptr;
  Chapter7LevelPlay* play = nullptr;
};

TEST_F(Chapter7Test, TheSixGuidedStepsRunWithTheZoomWaitingForTheHornAndTheLights) {
  Open();
  EXPECT_TRUE(page->MaskActive());
  EXPECT_EQ(Shown(), -1);
  // Narration and first voice take 1 s each, so at 1.9 s the button is still due.
  world.RunFor(1.9);
  EXPECT_EQ(Shown(), -1) << "the narration and the first voice first";
  EXPECT_EQ(Single(C::Chapter7Guide0), 1u);
  EXPECT_FALSE(PowerOn());
  EXPECT_EQ(play->ShakeCycle(), 0.0);

  Press(0);
  EXPECT_EQ(play->state, EProcessState::Guide2);
  EXPECT_TRUE(PowerOn());
  EXPECT_EQ(play->ShakeCycle(), Chapter7LevelPlay::kGentleCycle) << "gentle after power on";
  EXPECT_FALSE(Pressed());

  Press(1);
  EXPECT_TRUE(Pressed());
  EXPECT_EQ(play->ShakeCycle(), Chapter7LevelPlay::kHardCycle) << "hard from the accelerator";
  EXPECT_TRUE(play->animator->GetCurrentAnimatorStateInfo().IsName("RotateAnim"));
  world.RunFor(1.9);
  EXPECT_EQ(Single(C::Chapter7Guide2), 0u);
  world.RunFor(0.2);
  EXPECT_EQ(Single(C::Chapter7Guide2), 1u) << "2 s into step 2";
  const float paused = Zoom();
  // The scale grows by 0.8 over 10 s, so 2 s give 1.16. The tolerance of 0.02 equals a quarter
  // second of zoom.
  EXPECT_NEAR(paused, 1.0f + 0.8f * 0.2f, 0.02f) << "2 s of 10 s of zoom";
  world.RunFor(0.8);
  EXPECT_FLOAT_EQ(Zoom(), paused) << "the zoom waits";
  EXPECT_EQ(play->ShakeCycle(), Chapter7LevelPlay::kHardCycle) << "still hard while paused";

  Press(2);
  EXPECT_EQ(Single(C::Chapter7Horn), 1u);
  world.RunFor(0.8);
  EXPECT_FLOAT_EQ(Zoom(), paused) << "until the horn has played to its end";
  EXPECT_EQ(Single(C::Chapter7Guide3), 0u);
  world.RunFor(1.0);
  EXPECT_GT(Zoom(), paused);
  // By now 3.8 s have passed since the horn button. The horn took 1 s and the zoom ran 2 s more,
  // so it has paused again at 4 s of its 10, a scale of 1.32.
  world.RunFor(2.0);
  EXPECT_EQ(Single(C::Chapter7Guide3), 1u);
  const float pausedAgain = Zoom();
  EXPECT_NEAR(pausedAgain, 1.0f + 0.8f * 0.4f, 0.03f);

  Press(3);
  EXPECT_TRUE(play->lightImg->activeSelf());
  EXPECT_EQ(Single(C::Chapter7LightSwitch), 1u);
  // Six seconds of zoom remain. They end between 5.7 and 6.2 s after the press, so the zoom
  // resumes with the press and does not wait for the 0.5 s switch sound.
  world.RunFor(5.7);
  EXPECT_LT(Zoom(), Chapter7LevelPlay::kZoomScale);
  EXPECT_EQ(Single(C::Chapter7Guide4), 0u) << "not before 10 s of zoom";
  EXPECT_EQ(play->ShakeCycle(), Chapter7LevelPlay::kHardCycle);
  world.RunFor(0.5);
  EXPECT_FLOAT_EQ(Zoom(), Chapter7LevelPlay::kZoomScale);
  EXPECT_EQ(Single(C::Chapter7Guide4), 1u);
  EXPECT_EQ(play->ShakeCycle(), Chapter7LevelPlay::kGentleCycle) << "gentle again at the zoom's end";
  EXPECT_TRUE(Pressed());

  // Releasing the accelerator ends the rotation but leaves the power on; that goes off with the
  // last button.
  Press(4);
  EXPECT_FALSE(Pressed()) << "released from slowing down";
  EXPECT_FALSE(play->animator->GetCurrentAnimatorStateInfo().IsName("RotateAnim"));
  EXPECT_TRUE(PowerOn());

  Press(5);
  EXPECT_FALSE(PowerOn()) << "off after power off";
  EXPECT_EQ(play->ShakeCycle(), 0.0) << "no shake after power off";
  EXPECT_TRUE(play->succImg->activeSelf());
  EXPECT_TRUE(page->MaskActive());
  EXPECT_EQ(Single(C::Chapter7Arrive), 1u);
  // The arrival voice and the pause make 2 s, enclosed by the checks at 1.8 and 2.1 s.
  world.RunFor(1.8);
  EXPECT_EQ(RecordFile(), "") << "the arrival narration and 1 s";
  world.RunFor(0.3);
  EXPECT_EQ(RecordFile(), R"([{"SceneID":8,"Finished":true}])");
}

// The clips are removed before the page opens. The guide voice is one that a button waits for, and
// the horn one that the zoom waits for, so both kinds of wait must end without a sound.
TEST_F(Chapter7Test, AGuideVoiceThatDoesNotLoadStillBringsItsButton) {
  RemoveClip(C::Chapter7Guide2);
  RemoveClip(C::Chapter7Horn);
  Open();
  for (int step = 0; step < 6; ++step) Press(step);
  EXPECT_TRUE(world.log().Contains(std::string("未找到音频 ") + C::Chapter7Guide2));
  ASSERT_TRUE(world.RunUntil([&] { return !RecordFile().empty(); }, 5.0));
  EXPECT_EQ(RecordFile(), R"([{"SceneID":8,"Finished":true}])");
}

}  // namespace
}  // namespace orvo::train
