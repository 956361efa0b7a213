// Chapter 2 on its shipped page: the blind box gives one piece per tap into the scrolling list, the
// pieces are dragged to their places, the hint comes once, and the chapter ends when every place is full.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "subgames/rubbish/chapter2/RChapter2MainPlay.h"
#include "subgames/rubbish/chapter2/RChapter2MainUI.h"
#include "subgames/rubbish/tests/ChapterWorld.h"

namespace orvo::rubbish {
namespace {

using C = RubbishCarConstants;

// The fixture behind the blind-box tests. Open loads the page and sets page, play and opened; the
// other helpers reach through page or play, so it has to run first. Taps and drags go through the
// inherited input helpers, and the results are read from the page's own fields and from the count
// of started voices.
class Chapter2Test : public testing::RubbishChapter {
 protected:
  void Open() {
    page = OpenChapter<RChapter2MainUI>(2);
    ASSERT_NE(page, nullptr);
    play = page->play();
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(UntilMaskHidden(page));
    // Stamped only once the opening mask is down, so the times given to RunTo count from the
    // moment the page can be used.
    opened = engine::Time::time();
  }
  // Gives nullptr for an unknown path. Place dereferences the result at once, so the names passed
  // to it must exist on the page.
  engine::SceneObject* Node(const std::string& path) const {
    auto* found = page->transform().Find("mMainPlay/" + path);
    return found == nullptr ? nullptr : &found->object();
  }
  void TapBox() { Tap(play->boxBtn->sceneObject()); }
  // Taps the box and waits until the piece is in the list.
  void TakePiece() {
    const int before = play->flyIndex;
    TapBox();
    // Both conditions are needed: flyIndex shows that the piece was counted, and isCanClick that
    // the box accepts the next tap. With flyIndex at 0 before the tap, the wait ends at 1 with the
    // box open again.
    ASSERT_TRUE(world.RunUntil([&] { return play->flyIndex == before + 1 && play->isCanClick; }, 5.0));
  }
  RChapter2DragItem* Piece(int index) const {
    // The lookup goes through the slot, so it works only while the piece hangs there. A test that
    // needs the piece after a drag has to keep the pointer from before it.
    return play->uiItems.at(static_cast<size_t>(index))->transform().Find("Piece")->object().GetComponent<RChapter2DragItem>();
  }
  RChapter2ResponseItem* Place(const std::string& name) const {
    return Node("Places/" + name)->GetComponent<RChapter2ResponseItem>();
  }
  // Brings the piece's slot into view and drags the piece onto the place.
  void DropOn(int index, const std::string& place) {
    play->ScrollTo(*play->uiItems.at(static_cast<size_t>(index))->GetComponent<engine::ui::RectTransform>());
    world.Step(2);
    Drag(Piece(index)->sceneObject(), Place(place)->sceneObject());
  }
  // A finger that was never created counts as not shown.
  bool FingerShown() const { return page->finger != nullptr && page->finger->activeSelf(); }
  // Shows the first `n` slots as if their pieces had come out.
  void ShowSlots(int n) {
    // Slots are switched on directly, without taps, so flyIndex does not move. The forced rebuild
    // then gives the content its new width before HiddenWidth or GetItemStep is read.
    for (int i = 0; i < n; ++i) play->uiItems.at(static_cast<size_t>(i))->SetActive(true);
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(
        *play->layoutGroup->sceneObject()->GetComponent<engine::ui::RectTransform>());
    world.Step(1);
  }
  float Position() const { return play->scrollRect->horizontalNormalizedPosition(); }

  RChapter2MainUI* page = nullptr;
  RChapter2MainPlay* play = nullptr;
  double opened = 0;
};

TEST_F(Chapter2Test, TheHintComesOnceTenSecondsAfterTheStartUnlessTheBoxIsTapped) {
  Open();
  EXPECT_EQ(Started(C::Chapter2KCB1), 1u);
  // 9.8 s and 10.3 s bracket the ten-second wait from both sides.
  RunTo(opened + 9.8);
  EXPECT_FALSE(FingerShown());
  EXPECT_EQ(Started(C::Chapter2GuideVoice), 0u);
  RunTo(opened + 10.3);
  EXPECT_TRUE(FingerShown());
  EXPECT_EQ(Started(C::Chapter2GuideVoice), 1u);
  // 35 s leaves room for two further waits of ten seconds, so a repeating hint would be counted
  // here.
  RunTo(opened + 35.0);
  EXPECT_EQ(Started(C::Chapter2GuideVoice), 1u) << "the hint comes once";
  TapBox();
  EXPECT_FALSE(FingerShown()) << "a tap hides the finger";
}

TEST_F(Chapter2Test, EveryTapCancelsThePendingHintEvenWhileAPieceFlies) {
  Open();
  RunTo(opened + 5.0);
  TapBox();
  world.Step(5);
  // Still 0 while the first piece is in the air, because the index rises when the piece arrives.
  // The wait below therefore ends at 1, and a second accepted tap would break the check after it.
  const int flying = play->flyIndex;
  TapBox();  // ignored while the piece flies
  ASSERT_TRUE(world.RunUntil([&] { return play->flyIndex == flying + 1 && play->isCanClick; }, 5.0));
  EXPECT_EQ(play->flyIndex, 1) << "one piece per accepted tap";
  EXPECT_EQ(play->GetActiveItemCount(), 1);
  EXPECT_EQ(Started(C::Chapter2MangHe), 1u);
  // 25 s is past both moments a hint could fall due: 10 s after the start, and 15 s if the tap at
  // 5 s had begun a new wait.
  RunTo(opened + 25.0);
  EXPECT_EQ(Started(C::Chapter2GuideVoice), 0u);
  EXPECT_FALSE(FingerShown());

  // A hint pending while a piece flies: the ignored tap cancels it too.
  TapBox();
  world.Step(5);
  ASSERT_FALSE(play->isCanClick);
  // Starts a fresh hint wait by hand while the box refuses taps, so that only the refused tap
  // below can cancel it.
  page->RefreshTimer();
  const double pending = engine::Time::time();
  TapBox();
  // 12 s is longer than the ten-second wait, so a hint that had survived the tap would have spoken
  // by now.
  RunTo(pending + 12.0);
  EXPECT_EQ(play->flyIndex, 2);
  EXPECT_EQ(Started(C::Chapter2GuideVoice), 0u);
}

// The box gives one piece per slot, never more than there are pictures, and then says all are out.
TEST_F(Chapter2Test, TheBoxGivesOnePiecePerSlotAndThenTheAllOutVoice) {
  // The expected count is the smaller of slots and pictures: eleven slots with 11 pictures give 11
  // pieces, with 3 pictures they give 3.
  struct Case {
    const char* what;
    size_t pictures;
    int pieces;
  };
  for (const Case& c : {Case{"a picture per slot", 11, 11}, Case{"fewer pictures than slots", 3, 3}}) {
    SCOPED_TRACE(c.what);
    Open();
    // Cuts the picture list after the page has filled it; with 3 pictures, eight slots stay empty.
    play->list.resize(c.pictures);
    for (int i = 0; i < c.pieces; ++i) TakePiece();
    EXPECT_EQ(play->GetActiveItemCount(), c.pieces);
    // Read just before the extra tap, so the check is on the difference and does not depend on
    // what the earlier case played.
    const size_t over = Started(C::Chapter2ClickOver);
    TapBox();
    world.RunFor(2.5);
    EXPECT_EQ(play->flyIndex, c.pieces) << "nothing more comes out";
    EXPECT_EQ(Started(C::Chapter2ClickOver), over + 1);
    EXPECT_EQ(play->GetActiveItemCount(), c.pieces);
    EXPECT_TRUE(play->isCanClick) << "the box listens again after the voice";
    // Leaves the page, so the next case opens a new one with its own list and flyIndex.
    Nav()->BtnPreClicked();
    world.Step(3);
  }
}

TEST_F(Chapter2Test, APlaceOfTwoTypesNarratesOnTheFirstPieceAndSoundsCorrectOnTheSecond) {
  Open();
  TakePiece();
  TakePiece();
  RChapter2ResponseItem* hanger = Place("DressHanger");
  DropOn(0, "DressHanger");
  EXPECT_TRUE(MaskShown(page)) << "the mask is up while the place speaks";
  EXPECT_TRUE(play->dress1->activeSelf());
  EXPECT_FALSE(hanger->IsComplete());
  // The voice may start some frames after the drop, so it is waited for instead of checked at
  // once.
  ASSERT_TRUE(world.RunUntil([&] { return Started(RChapter2ResponseItem::VoiceOf(1)) == 1; }, 1.0));
  // The second drop needs the mask gone, since the mask takes touches while it is up.
  ASSERT_TRUE(UntilMaskHidden(page, 4.0));
  EXPECT_FALSE(play->uiItems[0]->activeSelf()) << "the slot is gone";
  DropOn(1, "DressHanger");
  EXPECT_FALSE(MaskShown(page));
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::CorrectVoice) == 1; }, 1.0));
  EXPECT_EQ(Started(RChapter2ResponseItem::VoiceOf(1)), 1u) << "only the first piece narrates";
  EXPECT_TRUE(play->dress2->activeSelf());
  EXPECT_TRUE(hanger->IsComplete());
}

TEST_F(Chapter2Test, AWrongDropReturnsThePieceToItsSlotWithItsIconAndTheWrongSound) {
  Open();
  TakePiece();
  RChapter2DragItem* dress = Piece(0);
  // The sock drawer takes pieces 8 to 10 and piece 0 belongs on the dress hanger, so this drop
  // must be refused.
  DropOn(0, "SockDrawer");
  world.RunFor(0.5);
  EXPECT_EQ(Started(C::ErrorVoice), 1u);
  EXPECT_TRUE(dress->isDrag);
  EXPECT_EQ(&dress->transform().parent()->object(), play->uiItems[0].get()) << "back in its slot";
  // Exact equality is meant: the way back has to end on the stored start position, not just near
  // it.
  EXPECT_EQ(dress->sceneObject()->GetComponent<engine::ui::RectTransform>()->anchoredPosition(), dress->StartPos);
  EXPECT_TRUE(dress->IconImg->activeSelf());
  EXPECT_FALSE(dress->ShowImg->activeSelf());
  EXPECT_EQ(Place("SockDrawer")->completeCount, 0);
  EXPECT_FALSE(play->dress1->activeSelf());
}

TEST_F(Chapter2Test, APieceWhosePictureIsMissingIsLoggedAndStillComesOut) {
  // Removed before the page opens, so no load can have found the picture earlier.
  RemoveAsset(C::Chapter2Img1);
  Open();
  TakePiece();
  EXPECT_TRUE(Logged(std::string("[rubbish] chapter 2: no picture at ") + C::Chapter2Img1));
  EXPECT_TRUE(play->uiItems[0]->activeSelf());
  TakePiece();
  EXPECT_EQ(play->GetActiveItemCount(), 2);
}

// p is the list's position (0 left end, 1 right end), W the content's hidden width, the step a slot's
// width plus the spacing.
TEST_F(Chapter2Test, TheScrollButtonsStepOneSlotBetweenTheEnds) {
  Open();
  Tap(play->rightBtn->sceneObject());
  EXPECT_EQ(Position(), 0.0f) << "nothing to scroll before a piece is out";
  ShowSlots(2);
  // A negative hidden width means the content is narrower than its window; the position of the
  // content must then not change.
  ASSERT_LT(play->HiddenWidth(), 0.0f);
  auto* content = play->scrollRect->content.get();
  const engine::Vec2 placed = content->anchoredPosition();
  Tap(play->rightBtn->sceneObject());
  EXPECT_EQ(content->anchoredPosition(), placed) << "a list narrower than its window stays";
  // The window as wide as the list: W = 0.
  auto* window = play->scrollRect->sceneObject()->GetComponent<engine::ui::RectTransform>();
  // Makes the window exactly as wide as the content. With W = 0, dividing a step by W would give
  // NaN, which is why the position is tested for it below.
  window->SetSizeDelta({content->rect().width, window->sizeDelta().y});
  world.Step(1);
  ASSERT_EQ(play->HiddenWidth(), 0.0f);
  for (auto* button : {play->rightBtn.get(), play->leftBtn.get()}) {
    Tap(button->sceneObject());
    EXPECT_FALSE(std::isnan(content->anchoredPosition().x));
    EXPECT_EQ(content->anchoredPosition(), placed) << "a list as wide as its window stays";
  }
  // Back to a fixed width, so that eleven slots overflow the window and there is something to
  // scroll.
  window->SetSizeDelta({1300.0f, window->sizeDelta().y});

  ShowSlots(11);
  const float w = play->HiddenWidth();
  const float step = play->GetItemStep();
  ASSERT_GT(w, step);
  EXPECT_EQ(step, 180.0f);
  struct Case {
    const char* what;
    float from;
    bool right;
    float to;
  };
  // Targets are (p * W ± step) / W, held between 0 and 1. If W were 720, a right step from 0.5
  // would go from 360 to 540, which is 0.75. The last case starts 10 units before the end, so a
  // step of 180 would overshoot and has to stop at 1.
  const std::vector<Case> cases = {
      {"left at the left end", 0.0f, false, 0.0f},
      {"right at the right end", 1.0f, true, 1.0f},
      {"right from the middle", 0.5f, true, (w * 0.5f + step) / w},
      {"left from the middle", 0.5f, false, (w * 0.5f - step) / w},
      {"right near the right end", 1.0f - 10.0f / w, true, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    play->scrollRect->SetHorizontalNormalizedPosition(c.from);
    world.Step(1);
    Tap((c.right ? play->rightBtn : play->leftBtn)->sceneObject());
    EXPECT_NEAR(Position(), c.to, 1e-3);
  }
}

TEST_F(Chapter2Test, FillingEveryPlacePraisesAndCompletesTheChapter) {
  Open();
  for (int i = 0; i < 11; ++i) TakePiece();
  // The places take 2, 2, 2, 1, 1 and 3 pieces, eleven in all, so the last drop is the one that
  // fills the board.
  const std::vector<std::pair<int, std::string>> drops = {
      {0, "DressHanger"}, {1, "DressHanger"}, {2, "ClothHanger1"}, {3, "ClothHanger1"},
      {4, "ClothHanger2"}, {5, "ClothHanger2"}, {6, "HatHook1"},  {7, "HatHook2"},
      {8, "SockDrawer"},  {9, "SockDrawer"},  {10, "SockDrawer"}};
  for (const auto& [index, place] : drops) {
    SCOPED_TRACE(place);
    // An earlier drop may have started a narration, and a drag made under its mask would not reach
    // the piece.
    ASSERT_TRUE(UntilMaskHidden(page, 4.0));
    DropOn(index, place);
    world.RunFor(1.2);
  }
  ASSERT_TRUE(world.RunUntil([&] { return Logged("[rubbish] chapter 2 every place is full"); }, 4.0));
  EXPECT_TRUE(play->effNode->activeSelf());
  // Page 4 is chapter 3, so reaching it shows that the navigator moved on by itself after the
  // praise.
  ASSERT_TRUE(world.RunUntil([&] { return Nav()->CurrentProcedure == 4; }, 12.0));
  EXPECT_EQ(Started(C::Chapter2End), 1u);
  EXPECT_EQ(RecordFile(), R"([{"SceneName":"rChapter2","Finished":true}])");
}

}  // namespace
}  // namespace orvo::rubbish
