// Chapter 1 on its shipped page: the idle hint, a hit's chain (mask, success sound, "great" at half its
// length, the check of the type), a miss and the retry voice that a new drag cancels, the next type's
// slots, the levels and the closing whistle that completes the chapter.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "subgames/train/chapter1/Chapter1MainUI.h"
#include "subgames/train/chapter1/Chapter1Play.h"
#include "subgames/train/tests/TrainWorld.h"

namespace orvo::train {
namespace {

using C = TdConstants;

// Plays the page through simulated drags and a stepped clock, then reads back scene objects, sound
// counts and the record file. Open has to run before the helpers that look inside the page,
// because the page pointer is null until then. The waits in the tests are worked out from the clip
// lengths set in SetUp, so changing a length means redoing those sums. Sound counts run on through
// a test, so later checks expect totals.
class Chapter1Test : public testing::TrainVisit {
 protected:
  void SetUp() override {
    TrainVisit::SetUp();
    // At 1 s long, this sound makes "great" due 0.5 s after a hit; the waits of 0.4 and 0.6 s in
    // the tests fall on either side of that.
    Clip(C::SuccSound, 1.0);
    Clip(C::Great, 0.6);
    Clip(C::ErrorSound, 1.0);
    Clip(C::ZaiXX, 0.6);
    Clip(C::Chapter1TrainVoice, 1.0);
  }
  // Fatal assertions need a void function, so the page is kept in the member instead of being
  // returned.
  void Open() {
    page = OpenChapter<Chapter1MainUI>(2, 15.0);
    ASSERT_NE(page, nullptr);
  }
  engine::SceneObject* At(const std::string& path) const { return Node(page, "mMainPlay/" + path); }
  engine::SceneObject* Hand() const { return page->guideDrag->sceneObject(); }
  void Drop(const std::string& palette, const std::string& slot) { DragTo(ScreenOf(At(palette)), ScreenOf(At(slot))); }
  // Drops the part on the slot and lets its chain run out.
  void Fill(const std::string& palette, const std::string& slot) {
    Drop(palette, slot);
    ASSERT_FALSE(At(slot)->activeSelf()) << slot;
    // 0.6 s outlasts the 0.5 s to the check, so after a slot that leaves its type open the mask is
    // down for the next drag. After the slot that fills the type the mask stays up about 2 s
    // longer, and the caller has to wait for it.
    world.RunFor(0.6);
  }
  Chapter1Play* Play() const { return page->Play(); }
  std::string Count(const std::string& level, int type) const {
    return At(level + "/Count" + std::to_string(type))->GetComponent<engine::ui::Text>()->text;
  }

  Chapter1MainUI* page = nullptr;
};

TEST_F(Chapter1Test, TheIdleHintShowsTheSecondDragHandTenSecondsAfterTheOpeningAndADragHidesIt) {
  Open();
  EXPECT_FALSE(Hand()->activeSelf());
  // 9.7 s and then 0.5 s more make 10.2 s, one reading on each side of the 10 s mark.
  world.RunFor(9.7);
  EXPECT_FALSE(Hand()->activeSelf());
  world.RunFor(0.5);
  ASSERT_TRUE(Hand()->activeSelf());
  EXPECT_TRUE(page->guideDrag->GetCurrentAnimatorStateInfo().IsName("HandDrag2Anim"));
  DragTo(ScreenOf(At("Level1/Palette1")), ScreenOf(At("Level1/DesignUp")));
  EXPECT_FALSE(Hand()->activeSelf()) << "a drag start hides the hint";
}

TEST_F(Chapter1Test, AHitMasksThePageAndChecksTheTypeWhenGreatStartsAtHalfTheSuccessSound) {
  Open();
  EXPECT_EQ(Count("Level1", 1), "3");
  EXPECT_EQ(Count("Level1", 2), "2");
  const auto start = At("Level1/Palette1")->GetComponent<engine::ui::RectTransform>()->anchoredPosition();
  Drop("Level1/Palette1", "Level1/Slot1");
  EXPECT_FALSE(At("Level1/Slot1")->activeSelf());
  EXPECT_TRUE(At("Level1/Part1")->activeSelf());
  EXPECT_EQ(Count("Level1", 1), "2");
  EXPECT_TRUE(page->MaskActive());
  EXPECT_EQ(Single(C::SuccSound), 1u);
  EXPECT_EQ(At("Level1/Palette1")->GetComponent<engine::ui::RectTransform>()->anchoredPosition(), start);
  world.RunFor(0.4);
  EXPECT_EQ(Single(C::Great), 0u);
  EXPECT_TRUE(page->MaskActive());
  world.RunFor(0.2);
  EXPECT_EQ(Single(C::Great), 1u);
  EXPECT_FALSE(page->MaskActive()) << "the type is not full: the check hides the mask";

  // The last slot of type 1: the star, and the slots of type 2 at once.
  Fill("Level1/Palette1", "Level1/Slot2");
  // One of the three type 1 slots is still open here, so the slots of type 2 must stay hidden.
  EXPECT_FALSE(At("Level1/Slot4")->activeSelf());
  Fill("Level1/Palette1", "Level1/Slot3");
  EXPECT_TRUE(At("Level1/Slot4")->activeSelf());
  EXPECT_TRUE(At("Level1/Slot5")->activeSelf());
  EXPECT_TRUE(At("StarEffect")->activeSelf());
  EXPECT_TRUE(page->MaskActive());
  // The star came up at about 0.5 s, inside Fill's 0.6 s, so this wait takes it to about 2.1 s,
  // just past its 2 s.
  world.RunFor(2.0);
  EXPECT_FALSE(At("StarEffect")->activeSelf());
  EXPECT_FALSE(page->MaskActive());
  EXPECT_EQ(Play()->levels[0]->type, 2);
}

TEST_F(Chapter1Test, AMissPlaysTheRetryVoiceUnlessADragStartsFirst) {
  Open();
  struct Row {
    const char* name;
    bool dragAgain;
    size_t retries;
  };
  for (const Row& row : {Row{"left alone", false, 1}, Row{"a new drag within 0.8 of the error sound", true, 0}}) {
    SCOPED_TRACE(row.name);
    // The counts carry over from row to row, so each row compares with its own starting values.
    const size_t before = Single(C::ZaiXX);
    const size_t errors = Single(C::ErrorSound);
    Drop("Level1/Palette2", "Level1/Slot1");  // a part of type 2 on a slot of type 1
    EXPECT_TRUE(At("Level1/Slot1")->activeSelf());
    EXPECT_FALSE(page->MaskActive());
    EXPECT_EQ(Single(C::ErrorSound), errors + 1);
    world.RunFor(0.5);
    if (row.dragAgain) Drop("Level1/Palette1", "Level1/Slot1");
    // This reaches 1.5 s after the miss, well past the moment the retry voice is due. It also runs
    // out the hit chain of the second row, so the mask is down before the last drag.
    world.RunFor(1.0);
    EXPECT_EQ(Single(C::ZaiXX), before + row.retries);
  }
  // A release over nothing is a miss too.
  DragTo(ScreenOf(At("Level1/Palette1")), ScreenOf(At("Level1/DesignUp")));
  EXPECT_EQ(Single(C::ErrorSound), 3u);
}

TEST_F(Chapter1Test, TheLevelsEndWithTheWhistleAndTheChapterRecordsPageTwo) {
  Open();
  for (const char* slot : {"Slot1", "Slot2", "Slot3"}) Fill("Level1/Palette1", std::string("Level1/") + slot);
  world.RunFor(2.0);
  for (const char* slot : {"Slot4", "Slot5"}) Fill("Level1/Palette2", std::string("Level1/") + slot);
  // Fill has used 0.6 s already, so the two readings come at about 2.3 s and 2.7 s after the drop,
  // around the change at 0.5 s plus 2 s.
  world.RunFor(1.7);
  EXPECT_EQ(Play()->levelIndex, 0);
  world.RunFor(0.4);
  ASSERT_EQ(Play()->levelIndex, 1) << "2 s after the last type";
  EXPECT_TRUE(At("Level2")->activeSelf());
  EXPECT_FALSE(At("Level1")->activeSelf());
  EXPECT_EQ(Count("Level2", 1), "2");
  for (const char* slot : {"Slot1", "Slot2"}) Fill("Level2/Palette1", std::string("Level2/") + slot);
  world.RunFor(2.1);
  // Index 2 is one past the second and last level, which is what starts the whistle.
  ASSERT_EQ(Play()->levelIndex, 2);
  EXPECT_EQ(Single(C::Chapter1TrainVoice), 1u);
  EXPECT_TRUE(At("EndEffect")->activeSelf());
  // The whistle began about 0.2 s earlier, so this reads at about 3.7 s of the 4 s (1 s of whistle
  // and 3 s) that pass before the page changes.
  world.RunFor(3.5);
  EXPECT_EQ(OpenPageNumber(), 2) << "the whistle's length and 3 s";
  ASSERT_TRUE(world.RunUntil([&] { return OpenPageNumber() == 3; }, 1.0));
  EXPECT_EQ(RecordFile(), R"([{"SceneID":2,"Finished":true}])");
}

TEST_F(Chapter1Test, AMissingSuccessSoundStillReachesTheCheck) {
  RemoveClip(C::SuccSound);
  Open();
  Drop("Level1/Palette1", "Level1/Slot1");
  // Shorter than the 0.5 s a loaded clip would impose, so "great" at this point shows that the
  // chain does not wait for a length it cannot get.
  world.RunFor(0.2);
  EXPECT_TRUE(world.log().Contains(std::string("未找到音频 ") + C::SuccSound));
  EXPECT_EQ(Single(C::Great), 1u);
  EXPECT_FALSE(page->MaskActive());
}

}  // namespace
}  // namespace orvo::train
