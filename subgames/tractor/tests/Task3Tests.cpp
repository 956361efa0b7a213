// Task 3 on the shipped page, on the test clock (opening line 3 s, wardrobe door 1 s, success and failure
// sounds 1 s, every garment's own line 2 s): the wardrobe opens on each step's group and unlocks it; the
// figure wears what is dropped on it; the right garment moves to the next step once, a wrong one comes off
// when its line ends; a drop off the figure plays nothing; five right garments end the task.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "subgames/tractor/task3/Task3ReloadingPage.h"
#include "subgames/tractor/tests/TractorWorld.h"

namespace orvo::tractor {
namespace {

// Plays the wardrobe task through its page, with clip lengths fixed beforehand so that the
// expected moments are plain sums. A test opens the page with Open3, waits in WaitUnlocked until a
// step's pieces take drags, drops one with DropOnSlot, then steps the world until a condition
// holds and compares Now() with the time of the open or the drop. WaitUnlocked has to come before
// the first drop, because the pieces are locked at the open.
class Task3Test : public testing::TractorVisit {
 protected:
  void SetUp() override {
    TractorVisit::SetUp();
    ClipLasts(Constants::Task3KaiChangBai, 3.0);
    ClipLasts(Constants::Task3GuiZiDaKia, 1.0);
    ClipLasts(Constants::CommonSucc, 1.0);
    ClipLasts(Constants::CommonError, 1.0);
  }
  // Opens task 3 with every garment's line at 2 s; `opened` is the frame time of the open.
  void Open3() {
    GoTo(3);
    opened = Now();
    // The clip names come from the pieces themselves, so the page has to be open first. The groups
    // of later steps are still hidden here, hence true, which takes in inactive objects.
    for (auto& group : Page3()->DragItems) {
      for (auto* piece : group->GetComponentsInChildren<EquipmentDragItem>(true)) ClipLasts(piece->Clip, 2.0);
    }
  }
  Task3ReloadingPage* Page3() const { return Page<Task3ReloadingPage>(); }
  // Gives null when the group has no child of that name; step indexes the list directly, so it
  // must be below kSteps.
  EquipmentDragItem* Piece(int step, const std::string& name) const {
    auto* found = Page3()->DragItems[step]->transform().Find(name);
    return found == nullptr ? nullptr : found->sceneObject()->GetComponent<EquipmentDragItem>();
  }
  PlayerEquipmentItem* Slot(int step) const { return Page3()->PlayerDragItems[step].get(); }
  bool Shown(const engine::Ref<engine::SceneObject>& object) const { return object && object->activeInHierarchy(); }
  // The looks the slot of `step` shows now.
  std::string Wearing(int step) const {
    // Names are joined without a separator: a bare slot gives an empty string, and two looks at
    // once give, say, Error2Correct, which fails a comparison with either alone.
    auto* slot = Slot(step);
    std::string out;
    for (auto [name, look] : {std::pair{"Error1", &slot->Error1}, {"Error2", &slot->Error2},
                              {"Error3", &slot->Error3}, {"Correct", &slot->Correct}})
      if (Shown(*look)) out += name;
    return out;
  }
  bool GroupShown(int step) const { return Page3()->DragItems[step]->activeSelf(); }
  // Waits until the step's pieces take drags.
  void WaitUnlocked(int step) {
    ASSERT_TRUE(world.RunUntil([&] { return GroupShown(step) && Piece(step, "Correct")->isDrag; }, 10.0));
  }
  // Drops the piece on its slot of the figure; returns the frame time of the drop.
  double DropOnSlot(EquipmentDragItem* piece) {
    // The target is the piece's own Posobj, so right and wrong garments use the same call. The
    // time is read after the drag, which makes the release the zero point for the callers'
    // timings.
    DragTo(CentreOf(piece->sceneObject()), CentreOf(piece->Posobj.get()));
    return Now();
  }
  static float ImageAlpha(const EquipmentDragItem* piece) {
    return piece->sceneObject()->GetComponent<engine::ui::Image>()->color.a;
  }
  size_t LineStarts(const EquipmentDragItem* piece) { return Started(piece->Clip); }

  double opened = 0;
};

TEST_F(Task3Test, TheWardrobeOpensOnTheFirstGroupAndUnlocksItWhileTheOpeningLinePlays) {
  Open3();
  auto* page = Page3();
  EXPECT_FALSE(page->OpenDoor());
  EXPECT_FALSE(Piece(0, "Correct")->isDrag) << "locked at the open";
  const double open = world.SecondsUntil([&] { return page->OpenDoor(); }, 2.0);
  EXPECT_NEAR(Now() - opened, 0.5, 0.1) << open;
  EXPECT_TRUE(Shown(page->DoorsSprites[0]));
  EXPECT_FALSE(Shown(page->DoorsSprites[1]));
  WaitUnlocked(0);
  // The door opens at about 0.5 s. Waiting for its 1 s sound to finish would take until about 1.5
  // s, and waiting for the opening line until 3 s, so the limit of 1 s rules out both.
  EXPECT_LT(Now() - opened, 1.0) << "unlocked when the door's sound arrives, before the opening line ends";
  for (int step = 1; step < Task3ReloadingPage::kSteps; ++step) EXPECT_FALSE(GroupShown(step)) << step;
  for (const char* name : {"Error1", "Error2"}) EXPECT_TRUE(Piece(0, name)->isDrag) << name;
  EXPECT_EQ(Started(Constants::Task3KaiChangBai), 1u);
}

TEST_F(Task3Test, TheRightGarmentIsWornThenItsLinePlaysAndTheNextStepOpens) {
  Open3();
  WaitUnlocked(0);
  auto* right = Piece(0, "Correct");
  const double t = DropOnSlot(right);
  EXPECT_EQ(Wearing(0), "Correct");
  EXPECT_TRUE(Shown(Slot(0)->patSysObj)) << "the sparkle shows";
  EXPECT_FALSE(Shown(right->Mask));
  EXPECT_EQ(ImageAlpha(right), 0.0f) << "the piece itself vanishes";
  EXPECT_EQ(world.log().Count("拖拽正确"), 1u);
  ASSERT_GE(world.SecondsUntil([&] { return LineStarts(right) == 1; }, 3.0), 0.0);
  EXPECT_NEAR(Now() - t, 1.0, 0.1) << "its line after the success sound";
  // Error1 was not the piece dragged, so this shows that the lock reaches beyond the garment just
  // dropped.
  EXPECT_FALSE(Piece(0, "Error1")->isDrag) << "locked while the line plays";
  ASSERT_GE(world.SecondsUntil([&] { return !Shown(Slot(0)->patSysObj); }, 3.0), 0.0);
  EXPECT_NEAR(Now() - t, 2.0, 0.1) << "the sparkle lasts 2 s";
  // From the drop, 1 s of success sound and 2 s of line make 3 s. The index has moved on by then,
  // but group 1 appears only 0.5 s later.
  ASSERT_GE(world.SecondsUntil([&] { return !Page3()->OpenDoor(); }, 3.0), 0.0);
  EXPECT_NEAR(Now() - t, 3.0, 0.1) << "the wardrobe closes when the line ends";
  EXPECT_EQ(Page3()->CurrentEquipmentIndex, 1);
  ASSERT_GE(world.SecondsUntil([&] { return GroupShown(1); }, 2.0), 0.0);
  EXPECT_NEAR(Now() - t, 3.5, 0.1) << "next group after 0.5 s closed";
  EXPECT_FALSE(GroupShown(0));
  EXPECT_TRUE(Piece(1, "Correct")->isDrag);
  EXPECT_EQ(Wearing(0), "Correct") << "the garment stays on";
}

TEST_F(Task3Test, AWrongGarmentComesOffWhenItsLineEnds) {
  Open3();
  WaitUnlocked(0);
  auto* wrong = Piece(0, "Error2");
  const double t = DropOnSlot(wrong);
  EXPECT_EQ(Wearing(0), "Error2");
  EXPECT_FALSE(Shown(Slot(0)->patSysObj)) << "no sparkle for a wrong garment";
  EXPECT_FALSE(Shown(wrong->Mask));
  EXPECT_EQ(world.log().Count("拖拽错误"), 1u);
  ASSERT_GE(world.SecondsUntil([&] { return LineStarts(wrong) == 1; }, 3.0), 0.0);
  EXPECT_NEAR(Now() - t, 1.0, 0.1);
  ASSERT_GE(world.SecondsUntil([&] { return Wearing(0).empty(); }, 4.0), 0.0);
  EXPECT_NEAR(Now() - t, 3.0, 0.1) << "off exactly when its line ends";
  EXPECT_EQ(ImageAlpha(wrong), 1.0f);
  EXPECT_TRUE(Shown(wrong->Mask));
  EXPECT_FALSE(wrong->IsSucc);
  // A right garment brings the next group 0.5 s after its line, so one more second is long enough
  // for a mistaken advance to show.
  world.RunFor(1.0);
  EXPECT_EQ(Page3()->CurrentEquipmentIndex, 0) << "a wrong garment does not advance";
  EXPECT_TRUE(wrong->isDrag) << "unlocked again";
  EXPECT_TRUE(GroupShown(0));
}

TEST_F(Task3Test, ADropOffTheFigurePlaysNothingAndChangesNothing) {
  Open3();
  WaitUnlocked(0);
  auto* piece = Piece(0, "Correct");
  // The opening line has already started by the unlock, so the count is taken here and only later
  // sounds would raise it.
  const size_t sounds = world.log().Count("[sound] single");
  const engine::Vec2 start = CentreOf(piece->sceneObject());
  DragTo(start, {960, 900});
  world.RunFor(3.0);
  EXPECT_EQ(world.log().Count("[sound] single"), sounds);
  EXPECT_TRUE(Wearing(0).empty());
  EXPECT_EQ(CentreOf(piece->sceneObject()), start);
  EXPECT_TRUE(Shown(piece->Mask));
  EXPECT_EQ(ImageAlpha(piece), 1.0f);
  EXPECT_EQ(Page3()->CurrentEquipmentIndex, 0);
}

TEST_F(Task3Test, TheRightGarmentDroppedAgainBeforeItsLineCountsOnce) {
  Open3();
  WaitUnlocked(0);
  auto* right = Piece(0, "Correct");
  DropOnSlot(right);
  world.RunFor(0.3);  // the success sound still plays and the pieces are still unlocked
  ASSERT_TRUE(Piece(0, "Error1")->isDrag);
  DropOnSlot(right);
  // One accepted drop is finished in about 3.5 s: 1 s of sound, 2 s of line, 0.5 s to the next
  // group. Waiting 8 s leaves room for a second judgement to show as an extra log entry, line or
  // step.
  world.RunFor(8.0);
  EXPECT_EQ(world.log().Count("拖拽正确"), 1u);
  EXPECT_EQ(LineStarts(right), 1u);
  EXPECT_EQ(Page3()->CurrentEquipmentIndex, 1) << "one step";
}

TEST_F(Task3Test, FiveRightGarmentsEndWithTheClosingLineAndTheRecord) {
  Open3();
  for (int step = 0; step < Task3ReloadingPage::kSteps; ++step) {
    SCOPED_TRACE(step);
    WaitUnlocked(step);
    DropOnSlot(Piece(step, "Correct"));
    EXPECT_EQ(Wearing(step), "Correct");
    // A step is over when the index passes it or, at the last one, when the closing line starts,
    // so either ends the wait. The 6 s limit is well above the 3 s a step takes.
    ASSERT_TRUE(world.RunUntil([&] { return Started(Constants::Task3End) > 0 || Page3()->CurrentEquipmentIndex > step; }, 6.0));
  }
  EXPECT_EQ(Started(Constants::Task3End), 1u);
  EXPECT_EQ(RecordFile().find("\"SceneID\":3"), std::string::npos) << "recorded after the closing line";
  ASSERT_TRUE(world.RunUntil([&] { return RecordFile().find("\"SceneID\":3,\"Finished\":true") != std::string::npos; }, 5.0))
      << RecordFile();
  world.RunFor(2.0);
  EXPECT_EQ(Started(Constants::Task3End), 1u) << "the end runs once";
}

TEST_F(Task3Test, AReopenedPageShowsEveryGarmentUnplacedAndTheFigureBare) {
  Open3();
  // Two steps are played so that the reopening has something to undo: two garments are worn and
  // the index has moved past 1 when the page is left.
  for (int step = 0; step < 2; ++step) {
    WaitUnlocked(step);
    DropOnSlot(Piece(step, "Correct"));
    ASSERT_TRUE(world.RunUntil([&] { return Page3()->CurrentEquipmentIndex > step; }, 6.0));
  }
  Nav()->BtnPreClicked();
  ASSERT_TRUE(world.RunUntil([&] { return OpenTask() == 2; }, 5.0));
  Nav()->NextPage();
  ASSERT_TRUE(world.RunUntil([&] { return OpenTask() == 3; }, 5.0));
  Settle();
  for (int step = 0; step < Task3ReloadingPage::kSteps; ++step) {
    SCOPED_TRACE(step);
    auto* right = Piece(step, "Correct");
    EXPECT_FALSE(right->IsSucc);
    EXPECT_EQ(ImageAlpha(right), 1.0f);
    EXPECT_EQ(right->sceneObject()->GetComponent<engine::ui::CanvasGroup>()->alpha, 1.0f);
    EXPECT_TRUE(Wearing(step).empty());
  }
  EXPECT_EQ(Page3()->CurrentEquipmentIndex, 0);
}

}  // namespace
}  // namespace orvo::tractor
