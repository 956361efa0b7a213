// Chapter 11 on its shipped page: the opening, the display of each junction, a right choice driving the
// train on (the running sound and the praise until the junction's animation and 5 s are over), a wrong
// choice (the error, the not-this-way voice, the flag), a second right press, the horn at any time, the
// running sound stopping with the page, and a display picture or an animator that is missing.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "subgames/train/chapter11/Chapter11.h"
#include "subgames/train/tests/TrainWorld.h"

namespace orvo::train {
namespace {

using C = TdConstants;

// Drives the real chapter 11 page in a simulated world and checks what the child would see and
// hear. SetUp gives each voice and sound a fixed length, and the waits in the tests are sums of
// these lengths and the chapter's own delays. Open brings up the page and keeps pointers to its
// play and its controls; the helpers then find buttons by node path, tap them and read back the
// display, the animator state and the sound counts.
class Chapter11Test : public testing::TrainVisit {
 protected:
  // The lengths are part of the expectations. The error sound and the not-this-way voice last 1 s
  // each, for instance, so the flag after a wrong choice is due 2 s after the tap; changing a
  // length here means changing the waits below.
  void SetUp() override {
    TrainVisit::SetUp();
    Clip(C::Chapter11KCB, 1.0);
    Clip(C::Chapter11Kankannabian, 1.0);
    Clip(C::SuccSound, 0.5);
    Clip(C::ErrorSound, 1.0);
    Clip(C::Chapter11BuShizhebian, 1.0);
    Clip(C::Chapter11TrainVoice, 1.0);
    Clip(C::Chapter11TrainGo, 1.0);
    for (auto* praise : {C::Chapter11SuccVoice1, C::Chapter11SuccVoice2, C::Chapter11SuccVoice3}) Clip(praise, 1.0);
  }
  // Returns void because the ASSERT macros need it. Each pointer is checked before the next one is
  // read through it.
  void Open() {
    page = OpenChapter<Chapter11MainUI>(12, 6.0);
    ASSERT_NE(page, nullptr);
    play = page->Play();
    ASSERT_NE(play, nullptr);
    ctrl = play->operationCtrl.get();
    ASSERT_NE(ctrl, nullptr);
  }
  engine::SceneObject* Button(const char* name) const { return Node(page, std::string("mMainPlay/Operation/") + name); }
  engine::SceneObject* Way(EChapter11AnswerType way) const {
    return Button(way == EChapter11AnswerType::Left ? "LeftBtn" : "RightBtn");
  }
  // The right and the wrong button of the shown junction.
  engine::SceneObject* Right() const { return Way(play->GetCurLevel()->answerType); }
  // Right and Wrong ask for the current junction at every call, so once the train has moved on the
  // same call can name the other button.
  engine::SceneObject* Wrong() const {
    return Way(play->GetCurLevel()->answerType == EChapter11AnswerType::Left ? EChapter11AnswerType::Right
                                                                                 : EChapter11AnswerType::Left);
  }
  // An empty string stands for no picture shown, whether the image is disabled or has no sprite;
  // otherwise the sprite's address is compared with the display constants.
  std::string Display() const {
    auto* image = ctrl->CorrectImg.get();
    return image->enabled() && image->sprite ? image->sprite->address : "";
  }
  bool InState(const engine::Ref<engine::anim::Animator>& animator, const std::string& state) const {
    return animator->GetCurrentAnimatorStateInfo(0).IsName(state);
  }
  // Counts the sources sounding at this moment, whereas Multiple gives a running total. At the
  // third junction the total for the running sound is 3 while one source plays.
  static int MultiplePlaying() {
    int n = 0;
    for (auto* source : OrvoFramework::GameMain::Audio()->Manager()->MultipleSources()) n += source->isPlaying() ? 1 : 0;
    return n;
  }
  // Sums the three praises, so a test can require one praise per right choice without fixing which
  // of them is spoken.
  size_t Praises() {
    return Multiple(C::Chapter11SuccVoice1) + Multiple(C::Chapter11SuccVoice2) + Multiple(C::Chapter11SuccVoice3);
  }

  Chapter11MainUI* page = nullptr;
  Chapter11LevelPlay* play = nullptr;
  Chapter11OperationCtrl* ctrl = nullptr;
};

// Does not use Open, because the first checks have to see the page two frames after it appears,
// with the opening still ahead.
TEST_F(Chapter11Test, TheOpeningSetsUpTheFirstJunctionUnderTheMaskWavesTheFlagAndUnmasksTwoSecondsLater) {
  Enter();
  Goto(12);
  page = Page<Chapter11MainUI>();
  ASSERT_NE(page, nullptr);
  play = page->Play();
  ctrl = play->operationCtrl.get();
  world.Step(2);
  EXPECT_EQ(play->mCurLevel, 0) << "the first junction is shown under the mask";
  EXPECT_TRUE(Node(page, "mMainPlay/Level1")->activeSelf());
  EXPECT_FALSE(Node(page, "mMainPlay/Level2")->activeSelf());
  EXPECT_EQ(Display(), C::Chapter11Display1);
  Tap(Right());
  EXPECT_EQ(Single(C::SuccSound), 0u) << "the mask holds the choice back";
  ASSERT_TRUE(world.RunUntil([&] { return Single(C::Chapter11Kankannabian) == 1; }, 2.0));
  EXPECT_EQ(Single(C::Chapter11KCB), 1u);
  EXPECT_FALSE(InState(ctrl->anim, "FlagAnim"));
  // The second voice lasts 1 s, so 1.2 s leaves a little slack. The check just before makes sure
  // the flag was not already waving when that voice began.
  ASSERT_TRUE(world.RunUntil([&] { return InState(ctrl->anim, "FlagAnim"); }, 1.2)) << "after the second voice";
  EXPECT_TRUE(Node(page, "mMainPlay/Operation/CorrectImg/Flag")->activeSelf());
  // 1.9 s and then 0.2 s more put the check on both sides of the 2 s: the mask must still be there
  // at 1.9 s and gone at 2.1 s.
  world.RunFor(1.9);
  EXPECT_TRUE(page->MaskActive());
  world.RunFor(0.2);
  EXPECT_FALSE(page->MaskActive()) << "2 s after the flag";
}

TEST_F(Chapter11Test, EachRightChoiceDrivesOnThroughItsAnimationAndFiveSecondsThenTheLastRecordsPageTwelve) {
  Open();
  const char* displays[] = {C::Chapter11Display1, C::Chapter11Display2, C::Chapter11Display3};
  ASSERT_EQ(play->levels.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(play->mCurLevel, k);
    Chapter11Level* level = play->GetCurLevel();
    EXPECT_EQ(Display(), displays[k]) << "the display by the junction's position";
    // The state is named by the level's own ID, while the display is expected by the position k,
    // so the two are checked separately.
    const std::string state = "Level" + std::to_string(level->levelID) + "_in";
    Tap(Right());
    // Sound counts add up over the whole visit, hence k + 1 rather than 1.
    EXPECT_EQ(Single(C::SuccSound), static_cast<size_t>(k + 1));
    world.RunFor(0.5);
    EXPECT_TRUE(level->skeletonGraphic->sceneObject()->activeSelf()) << "the first second";
    EXPECT_EQ(Multiple(C::Chapter11TrainGo), static_cast<size_t>(k + 1));
    EXPECT_EQ(Praises(), static_cast<size_t>(k + 1));
    EXPECT_FALSE(InState(level->animator, state));
    world.RunFor(1.0);
    EXPECT_FALSE(level->skeletonGraphic->sceneObject()->activeSelf());
    EXPECT_TRUE(InState(level->animator, state));
    // The junction lasts 1 s, 2 s of animation and 5 s, 8 s in all. The waits so far come to 0.5 +
    // 1.0 + 6.2 = 7.7 s, just short of it, and the 0.6 s below reach 8.3 s.
    world.RunFor(6.2);
    EXPECT_EQ(play->mCurLevel, k) << "the animation (2 s) and 5 s are not over";
    EXPECT_EQ(MultiplePlaying(), 1) << "the running sound loops";
    EXPECT_EQ(RecordFile(), "");
    world.RunFor(0.6);
    EXPECT_EQ(MultiplePlaying(), 0) << "stopped at the junction's callback";
    // The last junction has no successor, so for k = 2 the proof of its end is the record checked
    // after the loop.
    if (k < 2) {
      EXPECT_EQ(play->mCurLevel, k + 1);
      EXPECT_FALSE(level->sceneObject()->activeSelf());
      EXPECT_TRUE(play->GetCurLevel()->sceneObject()->activeSelf());
    }
  }
  EXPECT_EQ(RecordFile(), R"([{"SceneID":12,"Finished":true}])");
}

TEST_F(Chapter11Test, AWrongChoiceSaysNotThisWayThenWavesTheFlagAndTheJunctionWaits) {
  Open();
  world.RunFor(2.0);  // the opening's flag is over
  // The opening waves the same flag, so it must be down first or the later checks could be met by
  // the old one.
  ASSERT_FALSE(Node(page, "mMainPlay/Operation/CorrectImg/Flag")->activeSelf());
  Tap(Wrong());
  EXPECT_EQ(Single(C::ErrorSound), 1u);
  EXPECT_EQ(Single(C::Chapter11BuShizhebian), 0u);
  world.RunFor(1.0);
  EXPECT_EQ(Single(C::Chapter11BuShizhebian), 1u) << "after the error sound";
  EXPECT_FALSE(Node(page, "mMainPlay/Operation/CorrectImg/Flag")->activeSelf()) << "not yet";
  world.RunFor(1.0);
  EXPECT_TRUE(InState(ctrl->anim, "FlagAnim")) << "after the voice";
  // A low normalized time shows that the animation was started anew and not merely left in its
  // state since the opening.
  EXPECT_LT(ctrl->anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f) << "from its start";
  EXPECT_TRUE(Node(page, "mMainPlay/Operation/CorrectImg/Flag")->activeSelf());
  EXPECT_EQ(Multiple(C::Chapter11TrainGo), 0u);
  // Longer than the 8 s of a right choice, so a drive wrongly started by the wrong button would
  // have moved on by now.
  world.RunFor(9.0);
  EXPECT_EQ(play->mCurLevel, 0) << "the same junction waits";
  EXPECT_EQ(Display(), C::Chapter11Display1);
  Tap(Right());
  EXPECT_EQ(Single(C::SuccSound), 1u);
  world.RunFor(8.5);
  EXPECT_EQ(play->mCurLevel, 1);
}

// Both presses drive the same junction; the first to end moves on and hides it, which ends the second.
TEST_F(Chapter11Test, ASecondRightPressSkipsNoJunction) {
  Open();
  Tap(Right());
  // The second press falls within the first drive's opening second. Were both drives to advance
  // the level, it would stand at 2 after the 12 s, by which time both have run out.
  world.RunFor(0.3);
  Tap(Right());
  world.RunFor(12.0);
  EXPECT_EQ(play->mCurLevel, 1);
  EXPECT_TRUE(Node(page, "mMainPlay/Level2")->activeSelf());
  EXPECT_EQ(MultiplePlaying(), 0) << "both running sounds stopped";
}

TEST_F(Chapter11Test, TheHornSoundsAtAnyTimeAndNoRunningSoundOutlivesThePage) {
  Open();
  Tap(Button("HornBtn"));
  EXPECT_EQ(Single(C::Chapter11TrainVoice), 1u);
  Tap(Right());
  world.RunFor(3.0);
  Tap(Button("HornBtn"));
  EXPECT_EQ(Single(C::Chapter11TrainVoice), 2u) << "also while the train moves";
  EXPECT_EQ(play->mCurLevel, 0);
  // Makes sure the running sound is really on before the page is left; otherwise the final count
  // of 0 would prove nothing.
  ASSERT_EQ(MultiplePlaying(), 1);
  Nav()->BtnPreClicked();
  ASSERT_TRUE(world.RunUntil([&] { return OpenPageNumber() == 11; }, 5.0));
  EXPECT_EQ(MultiplePlaying(), 0);
}

TEST_F(Chapter11Test, AMissingDisplayPictureOrAnimatorIsLoggedAndTheTrainStillMovesOn) {
  shell->assets[C::Chapter11Display2] = nullptr;
  Open();
  Chapter11Level* first = play->GetCurLevel();
  // Cleared on the first junction alone; the second keeps its animator, so its drive takes the
  // full 8 s again and is given 8.5 s below.
  first->animator = {};
  Tap(Right());
  // Without the 2 s animation the drive is 1 s + 5 s = 6 s, so 6.5 s is enough here.
  world.RunFor(6.5);
  EXPECT_TRUE(world.log().Contains("chapter 11: junction 1 has no animator for Level1_in"));
  ASSERT_EQ(play->mCurLevel, 1) << "1 s and 5 s without the animation";
  world.Step(3);
  EXPECT_TRUE(world.log().Contains("chapter 11: no picture at " + std::string(C::Chapter11Display2)));
  EXPECT_EQ(Display(), "") << "no way shown rather than the last junction's";
  Tap(Right());
  world.RunFor(8.5);
  EXPECT_EQ(play->mCurLevel, 2);
  EXPECT_EQ(Display(), C::Chapter11Display3);
}

}  // namespace
}  // namespace orvo::train
