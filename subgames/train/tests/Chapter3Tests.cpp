// Chapter 3 on its shipped page: the driver's "wrong" reaction only after the target area was touched,
// a piece fitting its own slot only and going back to its place in the list, the ending after the last
// slot, the mask during the opening and a right drop whose sound does not load.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "subgames/train/chapter3/Chapter3.h"
#include "subgames/train/tests/TrainWorld.h"

namespace orvo::train {
namespace {

using C = TdConstants;

// Drags clothing pieces along chosen paths on the live page and reads which objects show, which
// sounds played and what was recorded. Names tie the objects together: for a piece "Cap" the
// helpers and tests look for "CapSlot", "CapDressed" and so on. Most tests begin with Open; the
// one about the opening mask goes to the page by hand, because it needs the mask still up. Place
// checks that the piece is gone from the list, so a drop that fails stops there with the piece's
// name.
class Chapter3Test : public testing::TrainVisit {
 protected:
  void SetUp() override {
    TrainVisit::SetUp();
    Clip(C::SuccSound, 1.0);
    Clip(C::Chapter3Error, 0.8);
    Clip(C::Chapter3End, 1.5);
  }
  void Open() {
    page = OpenChapter<Chapter3MainUI>(4, 10.0);
    ASSERT_NE(page, nullptr);
  }
  engine::SceneObject* At(const std::string& path) const { return Node(page, "mMainPlay/" + path); }
  engine::SceneObject* Piece(const std::string& name) const { return At("List/Viewport/Content/" + name); }
  engine::Vec2 Screen(const std::string& path) const { return ScreenOf(At(path)); }
  // Presses on the piece, moves through the points (a few frames each), releases at the last one.
  void DragThrough(const std::string& piece, const std::vector<engine::Vec2>& points) {
    engine::Vec2 at = ScreenOf(Piece(piece));
    input.Press(at);
    for (const engine::Vec2& to : points) {
      // Twelve even steps per leg, so a leg of 120 units moves 10 at a time and the areas between
      // the points are really crossed, not jumped over.
      for (int f = 1; f <= 12; ++f) input.Move(at + (to - at) * (static_cast<float>(f) / 12));
      at = to;
    }
    input.Release(at);
    // The press, moves and release are played out as the world runs, so the result can be read
    // only once the input is idle and a few frames have passed.
    world.RunUntil([&] { return input.Idle(); }, 10.0);
    world.Step(3);
  }
  void Place(const std::string& piece) {
    // The slot's position is read before the drag starts, while the slot is still showing.
    DragThrough(piece, {Screen(piece + "Slot")});
    ASSERT_FALSE(Piece(piece)->activeSelf()) << piece;
  }
  bool Shown(const std::string& path) const { return At(path)->activeSelf(); }

  Chapter3MainUI* page = nullptr;
};

TEST_F(Chapter3Test, TheWrongReactionShowsOnlyWhenThePieceTouchedTheTargetAreaDuringItsDrag) {
  Open();
  struct Row {
    const char* name;
    std::vector<std::string> via;  // slots or "list" (the list's own place)
    bool wrong;
  };
  // The second and third rows differ in where the piece is let go, the first and second in whether
  // it touched the area on the way; together they show that the touch decides and not the place of
  // release.
  const Row rows[] = {
      {"released over the list without coming near", {"list"}, false},
      {"into the target area, out again, released over the list", {"TrousersSlot", "list"}, true},
      {"on another piece's slot", {"TrousersSlot"}, true},
  };
  size_t errors = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<engine::Vec2> points;
    // "list" is no slot, so it becomes a point 330 units from the list's own position along y.
    for (const auto& via : row.via) points.push_back(via == "list" ? Screen("List") + engine::Vec2{0, -330} : Screen(via));
    DragThrough("Cap", points);
    EXPECT_TRUE(Piece("Cap")->activeSelf());
    EXPECT_TRUE(Shown("CapSlot"));
    // The running total goes 0, 1, 2 over the rows, as the sound count is never reset.
    errors += row.wrong ? 1 : 0;
    EXPECT_EQ(Single(C::Chapter3Error), errors);
    EXPECT_EQ(Shown("ErrorRole"), row.wrong);
    EXPECT_EQ(Shown("ErrorImg"), row.wrong);
    // Just over the 0.8 s of the put-down sound, so the next row also starts with the reaction
    // hidden.
    world.RunFor(0.9);
    EXPECT_FALSE(Shown("ErrorRole")) << "hidden when the put-down sound ends";
  }
  // Touching the area and then its own slot is a right drop only.
  DragThrough("Cap", {Screen("JacketSlot"), Screen("CapSlot")});
  EXPECT_EQ(Single(C::Chapter3Error), errors);
  EXPECT_EQ(Single(C::SuccSound), 1u);
  EXPECT_FALSE(Shown("ErrorRole"));
}

TEST_F(Chapter3Test, APieceFitsItsOwnSlotOnlyAndGoesBackToItsParentAndPlaceInTheList) {
  Open();
  engine::SceneObject* piece = Piece("Jacket");
  engine::Transform* content = &At("List/Viewport/Content")->transform();
  const int index = piece->transform().GetSiblingIndex();
  const auto start = piece->GetComponent<engine::ui::RectTransform>()->anchoredPosition();

  // While dragged it is the list view's last child, so neither the list nor its mask covers it.
  input.Press(ScreenOf(piece));
  for (int f = 1; f <= 6; ++f) input.Move(ScreenOf(piece) + engine::Vec2{-20.0f * f, 0});
  // The pointer is still down, so the parent and order in the middle of the drag can be read.
  world.Step(2);
  EXPECT_EQ(piece->transform().parent(), &At("List")->transform());
  EXPECT_EQ(piece->transform().GetSiblingIndex(), static_cast<int>(At("List")->transform().childCount()) - 1);
  input.Move(Screen("CapSlot"));
  input.Release(Screen("CapSlot"));
  world.RunUntil([&] { return input.Idle(); }, 10.0);
  world.Step(3);
  EXPECT_TRUE(piece->activeSelf()) << "another piece's slot";
  EXPECT_EQ(piece->transform().parent(), content);
  // Having the right parent is not enough; the index noted before the drag shows that the piece
  // returned to its old place among its siblings.
  EXPECT_EQ(piece->transform().GetSiblingIndex(), index);
  EXPECT_EQ(piece->GetComponent<engine::ui::RectTransform>()->anchoredPosition(), start);
  EXPECT_FALSE(Shown("CapDressed"));

  Place("Jacket");
  EXPECT_TRUE(Shown("JacketDressed"));
  EXPECT_FLOAT_EQ(At("JacketSlot")->GetComponent<engine::ui::CanvasGroup>()->alpha, 0.0f) << "the outline goes at once";
  EXPECT_TRUE(Shown("JacketStar1"));
  EXPECT_TRUE(Shown("JacketStar2"));
  // The slot object outlives its outline: it is transparent at once but stays active until the
  // sparkles end after 1 s.
  world.RunFor(1.05);
  EXPECT_FALSE(Shown("JacketStar1"));
  EXPECT_FALSE(Shown("JacketSlot"));
  EXPECT_EQ(Single(C::SuccSound), 1u);
}

TEST_F(Chapter3Test, TheChapterEndsTwoSecondsAndTheNarrationAfterTheLastSlotAndRecordsPageFour) {
  Open();
  for (const char* piece : {"Cap", "Shoes", "Trousers"}) Place(piece);
  // With three of the four pieces placed, 3 s is more than the 2 s after which the narration would
  // start if it did not wait for the last one.
  world.RunFor(3.0);
  EXPECT_EQ(Single(C::Chapter3End), 0u) << "not before every slot is dressed";
  Place("Jacket");
  // 1.9 s and 2.1 s lie on either side of the 2 s between the last drop and the narration.
  world.RunFor(1.9);
  EXPECT_EQ(Single(C::Chapter3End), 0u);
  world.RunFor(0.2);
  EXPECT_EQ(Single(C::Chapter3End), 1u) << "1 s of sparkles, then 1 s";
  EXPECT_EQ(RecordFile(), "");
  // The narration lasts 1.5 s from the 2 s mark, so the record is due at about 3.5 s; these waits
  // read at 3.4 s and 3.7 s.
  world.RunFor(1.3);
  EXPECT_EQ(RecordFile(), "") << "the narration's length";
  world.RunFor(0.3);
  EXPECT_EQ(RecordFile(), R"([{"SceneID":4,"Finished":true}])");
}

TEST_F(Chapter3Test, NoPieceMovesWhileTheOpeningMaskShows) {
  Enter();
  Goto(4);
  auto* chapter = Page<Chapter3MainUI>();
  ASSERT_NE(chapter, nullptr);
  // Open is not used here, so the member that At and Piece go through has to be set by hand.
  page = chapter;
  world.RunFor(1.0);
  ASSERT_TRUE(chapter->MaskActive());
  DragThrough("Cap", {Screen("CapSlot")});
  EXPECT_TRUE(Piece("Cap")->activeSelf());
  EXPECT_FALSE(Shown("CapDressed"));
  EXPECT_EQ(Single(C::SuccSound), 0u);
  ASSERT_TRUE(world.RunUntil([&] { return !chapter->MaskActive(); }, 5.0));
  // The same drag works once the mask is gone, so the mask was what held the piece before.
  Place("Cap");
  EXPECT_TRUE(Shown("CapDressed"));
}

TEST_F(Chapter3Test, ARightDropWhoseSoundDoesNotLoadStillDressesTheDriver) {
  RemoveClip(C::SuccSound);
  Open();
  for (const char* piece : {"Cap", "Jacket", "Trousers", "Shoes"}) Place(piece);
  EXPECT_TRUE(world.log().Contains(std::string("未找到音频 ") + C::SuccSound));
  // The ending needs about 3.5 s, 2 s and the narration's 1.5 s, so 6 s leaves room without hiding
  // a chapter that hangs.
  ASSERT_TRUE(world.RunUntil([&] { return !RecordFile().empty(); }, 6.0)) << "the chapter still ends";
  EXPECT_EQ(RecordFile(), R"([{"SceneID":4,"Finished":true}])");
}

}  // namespace
}  // namespace orvo::train
