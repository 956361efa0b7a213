// Chapter 13 on its shipped page: the zoom from the opening, pausing 2 s into the horn's and the lights'
// steps; the sheep startled from 0.1 s after the horn until it ends, with the bleat and the cry on the
// multiple channel; the brake's voice at 12 s of zoom; the brake stopping shake and zoom, the end 3 s
// later; clips that do not load.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "subgames/train/chapter13/Chapter13.h"
#include "subgames/train/tests/TrainWorld.h"

namespace orvo::train {
namespace {

using C = TdConstants;

// Follows the ride by its zoom, which serves as the clock of the chapter: a scale read from the
// background tells how many seconds the train has moved, pauses left out. Open returns as soon as
// the page exists, so the tests see the ride from its start. They then wait for each button, press
// it and compare the zoom with ZoomAfter, while Shakes and Startled read the cab and the sheep.
class Chapter13Test : public testing::TrainVisit {
 protected:
  void SetUp() override {
    TrainVisit::SetUp();
    Clip(C::Chapter13KCB, 1.0);
    for (auto* voice : {C::Chapter13Guide0, C::Chapter13Guide1, C::Chapter13Guide2}) Clip(voice, 1.0);
    Clip(C::Chapter7Horn, 1.0);
    Clip(C::Chapter13Sheep, 1.0);
    Clip(C::Chapter13Surprise, 1.0);
  }
  void Open() {
    Enter();
    Goto(14);
    page = Page<Chapter13MainUI>();
    ASSERT_NE(page, nullptr);
    play = page->Play();
    ASSERT_NE(play, nullptr);
    ASSERT_EQ(play->guideBtns.size(), 3u);
  }
  float Zoom() const { return play->moveBg->transform().localScale().x; }
  bool Shown(int button) const { return play->guideBtns[static_cast<size_t>(button)]->sceneObject()->activeSelf(); }
  int ShownCount() const {
    int n = 0;
    for (int i = 0; i < 3; ++i) n += Shown(i) ? 1 : 0;
    return n;
  }
  // Whether the cab moves over a few frames.
  bool Shakes() {
    // Runs all six frames even after a movement is seen, so each call takes the same time, and
    // that time counts towards the waits around it.
    const engine::Vec3 at = play->shakeBg->transform().localPosition();
    bool moved = false;
    for (int f = 0; f < 6; ++f) {
      world.Step();
      moved = moved || play->shakeBg->transform().localPosition() != at;
    }
    return moved;
  }
  // The zoom's scale for `seconds` of zooming.
  static float ZoomAfter(double seconds) { return 1.0f + 0.15f * static_cast<float>(seconds / 12.0); }
  int Startled() const {
    int n = 0;
    for (const auto& sheep : play->animals) n += sheep->isShowCommonState ? 0 : 1;
    return n;
  }
  void Press(int button) { Tap(play->guideBtns[static_cast<size_t>(button)]->sceneObject()); }

  Chapter13MainUI* page = nullptr;
  Chapter13LevelPlay* play = nullptr;
};

TEST_F(Chapter13Test, TheThreeStepsRunWithTheZoomWaitingForTheHornAndTheLightsAndTheBrakeEndsTheChapter) {
  Open();
  world.RunFor(0.5);
  EXPECT_GT(Zoom(), 1.0f) << "the train moves from the opening";
  EXPECT_TRUE(play->animator->GetCurrentAnimatorStateInfo(0).IsName(Chapter13LevelPlay::kRotateAnim));
  EXPECT_TRUE(Shakes());
  EXPECT_EQ(ShownCount(), 0);
  // Narration 1 s, then 2 s into the horn's step the zoom pauses; its voice, then its button.
  ASSERT_TRUE(world.RunUntil([&] { return Single(C::Chapter13Guide0) == 1; }, 3.0));
  // The 1 s narration and 2 s of the step make 3 s of zoom, a scale of 1 + 0.15 * 3 / 12 = 1.0375.
  // One second is worth 0.0125, so the tolerance of 0.002 is about 0.16 s.
  EXPECT_NEAR(Zoom(), ZoomAfter(3.0), 0.002f) << "paused 2 s into step 0";
  world.RunFor(0.5);
  EXPECT_NEAR(Zoom(), ZoomAfter(3.0), 0.002f);
  EXPECT_EQ(play->state, EChapter13ProcessState::Guide1);
  EXPECT_EQ(ShownCount(), 0);
  ASSERT_TRUE(world.RunUntil([&] { return Shown(0); }, 1.2));
  EXPECT_EQ(ShownCount(), 1);
  EXPECT_TRUE(page->MaskActive()) << "the buttons are the only input";
  world.RunFor(2.0);
  EXPECT_NEAR(Zoom(), ZoomAfter(3.0), 0.002f) << "waiting for the child";

  Press(0);
  EXPECT_EQ(ShownCount(), 0);
  world.RunFor(1.0);
  EXPECT_NEAR(Zoom(), ZoomAfter(3.0), 0.002f) << "still paused while the horn sounds";
  world.RunFor(2.0);
  EXPECT_EQ(play->state, EChapter13ProcessState::Guide2);
  // The zoom resumes once the 1 s horn is over. Three seconds after the press it has gained nearly
  // 2 s and stands close to 5 s, where the next pause falls.
  EXPECT_GT(Zoom(), ZoomAfter(4.5)) << "moving again after the horn";
  ASSERT_TRUE(world.RunUntil([&] { return Single(C::Chapter13Guide1) == 1; }, 1.0));
  EXPECT_NEAR(Zoom(), ZoomAfter(5.0), 0.002f) << "paused 2 s into step 1";
  ASSERT_TRUE(world.RunUntil([&] { return Shown(1); }, 1.3));

  Press(1);
  EXPECT_TRUE(play->isLightOpened);
  EXPECT_TRUE(play->lightEff->activeSelf());
  // The zoom resumes from 5 s, so 7 s are left to the 12: after 6.8 s the voice must still be
  // silent, and 0.3 s later it has come.
  world.RunFor(6.8);
  EXPECT_EQ(Single(C::Chapter13Guide2), 0u) << "the brake's voice at 12 s of zoom";
  world.RunFor(0.3);
  EXPECT_EQ(Single(C::Chapter13Guide2), 1u);
  EXPECT_NEAR(Zoom(), 1.15f, 0.001f);
  EXPECT_EQ(play->state, EChapter13ProcessState::Guide3);
  ASSERT_TRUE(world.RunUntil([&] { return Shown(2); }, 1.2));
  EXPECT_TRUE(Shakes());

  Press(2);
  EXPECT_FALSE(Shakes()) << "the brake stops the cab at once";
  EXPECT_FALSE(play->animator->GetCurrentAnimatorStateInfo(0).IsName(Chapter13LevelPlay::kRotateAnim));
  // The six frames spent in Shakes come on top of these 2.7 s, still short of the 3 s after the
  // brake; the next 0.3 s go past it.
  world.RunFor(2.7);
  EXPECT_EQ(RecordFile(), "");
  world.RunFor(0.3);
  EXPECT_EQ(RecordFile(), R"([{"SceneID":14,"Finished":true}])");
}

TEST_F(Chapter13Test, TheSheepStartleFromATenthOfASecondAfterTheHornUntilItEndsWithTheBleatAndTheCry) {
  Open();
  ASSERT_TRUE(world.RunUntil([&] { return Shown(0); }, 5.0));
  ASSERT_EQ(play->animals.size(), 3u);
  EXPECT_EQ(Startled(), 0);
  for (const auto& sheep : play->animals) {
    EXPECT_TRUE(sheep->State1->activeSelf());
    EXPECT_FALSE(sheep->State2->activeSelf());
  }
  // Sends the tap and then waits for the horn itself, so the short times below count from the
  // horn's start and not from the press.
  input.Tap(ScreenOf(play->guideBtns[0]->sceneObject()));
  ASSERT_TRUE(world.RunUntil([&] { return Single(C::Chapter7Horn) == 1; }, 1.0));
  world.RunFor(0.05);
  EXPECT_EQ(Startled(), 0) << "not before 0.1 s";
  world.RunFor(0.1);
  EXPECT_EQ(Startled(), 3);
  for (const auto& sheep : play->animals) {
    EXPECT_FALSE(sheep->State1->activeSelf());
    EXPECT_TRUE(sheep->State2->activeSelf());
  }
  world.Step(2);
  EXPECT_EQ(Multiple(C::Chapter13Sheep), 1u);
  EXPECT_EQ(Multiple(C::Chapter13Surprise), 1u);
  // About 0.95 s after the horn began, just inside its 1 s; the further 0.25 s go past its end.
  world.RunFor(0.8);
  EXPECT_EQ(Startled(), 3) << "for the horn's length";
  world.RunFor(0.25);
  EXPECT_EQ(Startled(), 0);
  EXPECT_TRUE(play->animals[0]->State1->activeSelf());
}

TEST_F(Chapter13Test, AGuideVoiceOrTheHornThatDoesNotLoadStillBringsTheNextButton) {
  // Both clips are removed before the page opens, so neither is there when its step asks for it.
  RemoveClip(C::Chapter13Guide0);
  RemoveClip(C::Chapter7Horn);
  Open();
  // With the voice the button would need 4 s; within 3.2 s it can come only if the missing voice
  // adds no wait.
  ASSERT_TRUE(world.RunUntil([&] { return Shown(0); }, 3.2)) << "the narration and 2 s";
  Press(0);
  ASSERT_TRUE(world.RunUntil([&] { return Shown(1); }, 3.5)) << "the lights' step after the missing horn";
  EXPECT_EQ(Startled(), 0);
  // The bleat still sounds once although the sheep, startled for the length of the horn, show
  // nothing when there is no horn.
  EXPECT_EQ(Multiple(C::Chapter13Sheep), 1u);
}

}  // namespace
}  // namespace orvo::train
