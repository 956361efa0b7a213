// Chapter 8 on its shipped page: a wrong press keeps the level and plays the error, the voice asking to
// look again and the level's error animation from its first frame; each prompt starts as its buttons go
// live; the third right press completes the chapter; a second right press passes one level only.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "subgames/train/chapter8/Chapter8.h"
#include "subgames/train/tests/TrainWorld.h"

namespace orvo::train {
namespace {

using C = TdConstants;

class Chapter8Test : public testing::TrainVisit {
 protected:
  void SetUp() override {
    TrainVisit::SetUp();
    Clip(C::Chapter8KCB1, 1.0);
    Clip(C::Chapter8KCB2, 1.0);
    for (auto* prompt : {C::Chapter8Level1, C::Chapter8Level2, C::Chapter8Level3}) Clip(prompt, 1.5);
    Clip(C::SuccSound, 1.0);
    Clip(C::ErrorSound, 1.0);
    Clip(C::Chapter8Error, 1.0);
  }
  void Open() {
    page = OpenChapter<Chapter8MainUI>(9, 5.0);
    ASSERT_NE(page, nullptr);
    world.Step(2);  // the prompt's clip loads
    play = page->Play();
    ASSERT_NE(play, nullptr);
  }
  engine::SceneObject* Choice(int level, int choice) const {
    return Node(page, "mMainPlay/Level" + std::to_string(level) + "/Choice" + std::to_string(choice));
  }
  engine::anim::AnimatorStateInfo Error() const { return play->anim->GetCurrentAnimatorStateInfo(); }

  Chapter8MainUI* page = nullptr;
  Chapter8LevelPlay* play = nullptr;
};

TEST_F(Chapter8Test, AWrongPressKeepsTheLevelAndAsksToLookAgainWithTheAnimationFromItsStart) {
  Open();
  EXPECT_EQ(play->_curLevelsIndex, 0);
  EXPECT_EQ(Single(C::Chapter8Level1), 1u) << "the prompt starts as the buttons go live";
  Tap(Choice(1, 1));
  EXPECT_EQ(Single(C::ErrorSound), 1u);
  EXPECT_EQ(Single(C::Chapter8Error), 0u);
  EXPECT_TRUE(Error().IsName("Level1Error"));
  world.RunFor(0.5);
  const float into = Error().normalizedTime;
  EXPECT_GT(into, 0.3f);
  Tap(Choice(1, 2));
  EXPECT_TRUE(Error().IsName("Level1Error"));
  EXPECT_LT(Error().normalizedTime, into / 2) << "from its first frame while it plays";
  world.RunFor(2.2);
  EXPECT_EQ(Single(C::Chapter8Error), 2u) << "after each error sound";
  EXPECT_EQ(play->_curLevelsIndex, 0);
  EXPECT_TRUE(Node(page, "mMainPlay/Level1")->activeSelf());
  EXPECT_EQ(Single(C::SuccSound), 0u);
}

TEST_F(Chapter8Test, EachRightPressMovesOnAfterTheSuccessClipAndTheThirdRecordsPageNine) {
  Open();
  const int right[] = {3, 2, 3};
  const char* prompts[] = {C::Chapter8Level1, C::Chapter8Level2, C::Chapter8Level3};
  for (int level = 1; level <= 3; ++level) {
    SCOPED_TRACE(level);
    EXPECT_EQ(Single(prompts[level - 1]), 1u);
    Tap(Choice(level, right[level - 1]));
    EXPECT_TRUE(Node(page, "mMainPlay/Level" + std::to_string(level) + "/Effect")->activeSelf());
    world.RunFor(1.35);
    EXPECT_EQ(play->_curLevelsIndex, level - 1);
    EXPECT_EQ(RecordFile(), "");
    world.RunFor(0.25);
    if (level < 3) {
      EXPECT_EQ(play->_curLevelsIndex, level) << "the success clip and 0.5 s";
      EXPECT_TRUE(Node(page, "mMainPlay/Level" + std::to_string(level + 1))->activeSelf());
      EXPECT_FALSE(Node(page, "mMainPlay/Level" + std::to_string(level))->activeSelf());
    }
  }
  EXPECT_EQ(RecordFile(), R"([{"SceneID":9,"Finished":true}])");
}

// Both presses' routines run on the level; the first hides it, which ends the second.
TEST_F(Chapter8Test, ASecondRightPressPassesOneLevelOnly) {
  Open();
  Tap(Choice(1, 3));
  world.RunFor(0.3);
  Tap(Choice(1, 3));
  world.RunFor(3.0);
  EXPECT_EQ(play->_curLevelsIndex, 1);
  EXPECT_TRUE(Node(page, "mMainPlay/Level2")->activeSelf());
}

}  // namespace
}  // namespace orvo::train
