// Act 12 on the shipped content: paying 12 yuan from the wallet in two different ways (the schemes, the
// message box and its buttons), the watermelon cut and three pieces handed over, and the act's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "subgames/bus/act12/Task12Page.h"
#include "subgames/bus/shell/BusMessageBoxPage.h"
#include "subgames/bus/tests/BusWorld.h"

namespace orvo::bus {
namespace {

using C = Constants;

// The tests share this fixture and reach the running game through it. Act() and Box() look the
// open page up afresh on each call, so a page that has closed is not held on to. One() and Two()
// go through Act() without a check and may be used only while the act 12 page is open. The helpers
// build on each other: UntilNotes() runs UntilWallet() first, and ConfirmNew() needs the notes
// that UntilNotes() brings up. Helpers with ASSERT macros return void because such a macro leaves
// the function with a plain return.
class Act12Test : public testing::BusVisit {
 protected:
  Task12Page* Act() const { return Page<Task12Page>(); }
  Task12GameScene1* One() const { return Act()->GameScene1; }
  Task12GameScene2* Two() const { return Act()->GameScene2; }
  BusMessageBoxPage* Box() const { return Page<BusMessageBoxPage>(); }

  // Stops as soon as the first game takes clicks, with the wallet still closed. The null check
  // comes first because the condition is already polled while the scene may not be set.
  void UntilWallet() {
    EnterAndOpen(12, 11);
    ASSERT_TRUE(world.RunUntil([&] { return One() != nullptr && One()->CanClick; }, 10.0)) << world.log().Joined();
  }
  // The wallet tapped and opened: the notes shown.
  void UntilNotes() {
    UntilWallet();
    ASSERT_TRUE(world.RunUntil([&] { return Single(C::Task12Pay) == 1; }, 5.0));
    Tap(One()->QianBao->sceneObject());
    // Full alpha is the end of the fade-in, so the taps that follow meet notes that are completely
    // shown.
    ASSERT_TRUE(world.RunUntil([&] { return One()->DragItems->alpha >= 1.0f; }, 10.0));
    world.Step(2);
  }
  // The numbers are places in clickMoneyItems, not yuan: {2, 4, 5} taps a 10 and both 1s, 12 in
  // all. An index past the end makes at() throw.
  void Select(std::initializer_list<int> notes) {
    for (int i : notes) Tap(One()->clickMoneyItems.at(static_cast<size_t>(i))->moneyBtn->sceneObject());
  }
  // Gives the selected places in rising order, whatever order they were tapped in: tapping 2 and
  // then 0 yields {0, 2}.
  std::vector<int> Selected() const {
    std::vector<int> out;
    for (size_t i = 0; i < One()->clickMoneyItems.size(); ++i)
      if (One()->clickMoneyItems[i]->isSelect()) out.push_back(static_cast<int>(i));
    return out;
  }
  void Confirm() { Tap(One()->BtnSureScheme->sceneObject()); }
  // Taps the same wallet that opened the notes. With the notes out, that tap empties the
  // selection, so this belongs after UntilNotes().
  void Clear() { Tap(One()->QianBao->sceneObject()); }
  // Confirms a new exact scheme and waits for its second to pass.
  void ConfirmNew(std::initializer_list<int> notes) {
    // Expects an empty selection and a scheme not found before. A wrong or repeated one leaves
    // nothing pending, and the ASSERT then returns before the wait.
    Select(notes);
    Confirm();
    ASSERT_TRUE(One()->SchemePending());
    world.RunFor(1.1);
  }
  // Takes the name the box knows the button by. The box must be open, since the result of Box() is
  // used unchecked.
  void Press(const char* button) { Tap(Box()->GetVariable(button)); }
  bool EndShown() const { return One()->EndPanel->activeSelf(); }
  // Log lines that are exactly `text` (the box's answers write one word).
  size_t Lines(const std::string& text) {
    // One local list supplies both begin() and end(), which must come from the same container.
    const auto entries = world.log().Entries();
    return static_cast<size_t>(
        std::count_if(entries.begin(), entries.end(), [&](const engine::LogEntry& e) { return e.text == text; }));
  }
};

// The value table is 5, 5, 10, 10, 1, 1 by index: 12 is 10 + 1 + 1 (either 10) or 5 + 5 + 1 + 1.
TEST_F(Act12Test, OnlyExactSchemesCountEachOnceAndTheSecondDifferentOneEndsTheGameWithoutASecondBox) {
  UntilNotes();
  struct Wrong {
    std::vector<int> notes;
    const char* what;
  };
  // The sums are 0, 15, 11, 11 and 20, so nothing, too little and too much are all tried.
  const Wrong wrong[] = {{{}, "none"}, {{2, 0}, "10 + 5"}, {{2, 4}, "10 + 1"}, {{0, 1, 4}, "5 + 5 + 1"},
                         {{2, 3}, "10 + 10"}};
  for (const Wrong& row : wrong) {
    SCOPED_TRACE(row.what);
    // The row holds a vector, which does not convert to an initializer_list, hence one call per
    // note.
    for (int i : row.notes) Select({i});
    // Read just before Confirm(), so the one extra hint can come only from the confirmation.
    const size_t hints = Single(C::CommonZaiXCiangXiangBa);
    Confirm();
    EXPECT_EQ(Single(C::CommonZaiXCiangXiangBa), hints + 1);
    std::vector<int> sorted = row.notes;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(Selected(), sorted) << "the selection stays";
    EXPECT_FALSE(One()->SchemePending());
    // A refused scheme stays selected, and without this the next row would add its notes to the
    // old ones.
    Clear();
    EXPECT_TRUE(Selected().empty());
  }
  ConfirmNew({2, 4, 5});
  EXPECT_EQ(Single(C::CommonTaiBangLa), 1u);
  // The scheme is stored as note values, not places: 2, 4, 5 becomes 10, 1, 1.
  EXPECT_EQ(One()->CompleteScheme, (std::vector<int>{10, 1, 1}));
  EXPECT_EQ(Single(C::Task12Another), 1u);
  ASSERT_NE(Box(), nullptr);
  Press("mBtnSure");
  EXPECT_EQ(Lines("是"), 1u);
  EXPECT_TRUE(Selected().empty());
  // The same values again, through either 10-yuan note: found once already.
  for (std::initializer_list<int> again : {std::initializer_list<int>{3, 4, 5}, std::initializer_list<int>{2, 4, 5}}) {
    // Places 3, 4, 5 are different notes from 2, 4, 5 but have the same values, so this shows that
    // schemes are compared by value.
    Select(again);
    const size_t existed = Single(C::Task12Existed);
    Confirm();
    EXPECT_EQ(Single(C::Task12Existed), existed + 1);
    EXPECT_FALSE(One()->SchemePending());
    Clear();
  }
  ConfirmNew({0, 1, 4, 5});
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(Single(C::Task12Another), 1u) << "no second question";
  EXPECT_EQ(Box(), nullptr);
  world.Step(2);
  EXPECT_TRUE(EndShown());
  EXPECT_FALSE(One()->GamePanel->activeSelf());
  // The end view can be about 0.1 s old already, as ConfirmNew() waits 1.1 s for a 1 s delay. A
  // wait of 1.8 s therefore stays short of the 2 s, and 0.4 s more passes it.
  world.RunFor(1.8);
  EXPECT_FALSE(One()->GameEnd);
  world.RunFor(0.4);
  EXPECT_TRUE(One()->GameEnd) << "2 s of the end view";
}

TEST_F(Act12Test, FiveFiveOneOneFirstThenTenOneOneEndsTheSameWay) {
  UntilNotes();
  ConfirmNew({0, 1, 4, 5});
  EXPECT_EQ(One()->CompleteScheme, (std::vector<int>{5, 5, 1, 1}));
  ASSERT_NE(Box(), nullptr);
  Press("mBtnSure");
  ConfirmNew({3, 4, 5});
  EXPECT_EQ(Box(), nullptr);
  ASSERT_TRUE(world.RunUntil([&] { return One()->GameEnd; }, 3.0));
}

class Act12Declines : public Act12Test, public ::testing::WithParamInterface<const char*> {};

// Runs once for each button name listed below. Both buttons must log the same refusal, and one
// scheme is then enough to end the game.
TEST_P(Act12Declines, NoOrTheBoxsCloseButtonEndsTheGameAfterOneScheme) {
  UntilNotes();
  ConfirmNew({2, 4, 5});
  ASSERT_NE(Box(), nullptr);
  Press(GetParam());
  EXPECT_EQ(Lines("否"), 1u);
  world.Step(2);
  EXPECT_TRUE(EndShown());
  ASSERT_TRUE(world.RunUntil([&] { return One()->GameEnd; }, 3.0));
  // On to the watermelon.
  ASSERT_TRUE(world.RunUntil([&] { return Act()->GetNodeActive("mGame2"); }, 2.0));
}
INSTANTIATE_TEST_SUITE_P(Buttons, Act12Declines, ::testing::Values("mBtnCancel", "mBtnClose"));

TEST_F(Act12Test, TwoConfirmationsWithinTheSecondStoreOneSchemeAndOpenOneBox) {
  UntilNotes();
  Select({2, 4, 5});
  Confirm();
  // 0.3 s puts the second press inside the pending second of the first.
  world.RunFor(0.3);
  Confirm();
  EXPECT_EQ(Single(C::CommonTaiBangLa), 1u) << "the second press is not praised again";
  world.RunFor(1.0);
  ASSERT_NE(Box(), nullptr);
  // A second timer started by the second press would have run out by now, so a further box or an
  // early end would show here.
  world.RunFor(1.5);
  EXPECT_NE(Box(), nullptr) << "the box waits for an answer";
  EXPECT_FALSE(EndShown()) << "one scheme has not ended the game";
  EXPECT_EQ(One()->CompleteScheme, (std::vector<int>{10, 1, 1}));
}

TEST_F(Act12Test, LeavingWithTheBoxOpenClosesItAndNeitherOfItsActionsRunsLater) {
  UntilNotes();
  ConfirmNew({2, 4, 5});
  ASSERT_NE(Box(), nullptr);

  // The box covers the page: the act is left through the navigator itself.
  Nav()->BtnPreClicked();
  ASSERT_TRUE(world.RunUntil([&] { return OpenAct() == 11; }, 5.0));
  EXPECT_EQ(Box(), nullptr);
  // Were a box still up, its buttons would only close it.
  if (Box() != nullptr) Press("mBtnCancel");
  world.RunFor(3.0);
  EXPECT_EQ(Lines("是"), 0u);
  EXPECT_EQ(Lines("否"), 0u);
  EXPECT_EQ(OpenAct(), 11);
}

// Starts from UntilWallet() because UntilNotes() would already have waited out the move and the
// fade.
TEST_F(Act12Test, TheWalletTappedDuringTheTaskOpensAfterItMovesAndThenTheNotesFadeIn) {
  UntilWallet();
  ASSERT_TRUE(world.RunUntil([&] { return Single(C::Task12Pay) == 1; }, 5.0));
  Tap(One()->QianBao->sceneObject());
  EXPECT_TRUE(One()->ClickedQianBao) << "accepted during the narration";
  const float start = One()->QianBao->anchoredPosition().x;
  // The task clip is 2 s long (placeholder).
  world.RunFor(1.5);
  // Exact equality is right here: 1.5 s is less than the 2 s clip, so the wallet has not begun to
  // move.
  EXPECT_EQ(One()->QianBao->anchoredPosition().x, start);
  // About 2.5 s after the tap the clip is over and the wallet is on its way left, strictly between
  // its start and kWalletX.
  world.RunFor(1.0);
  EXPECT_LT(One()->QianBao->anchoredPosition().x, start);
  EXPECT_GT(One()->QianBao->anchoredPosition().x, Task12GameScene1::kWalletX);
  EXPECT_FLOAT_EQ(One()->DragItems->alpha, 0.0f) << "the fade waits for the move";
  world.RunFor(0.6);
  EXPECT_FLOAT_EQ(One()->QianBao->anchoredPosition().x, Task12GameScene1::kWalletX);
  world.RunFor(1.1);
  EXPECT_FLOAT_EQ(One()->DragItems->alpha, 1.0f);
}

TEST_F(Act12Test, ThreeWatermelonPiecesFillTheBagOneAtATimeAndTheActEndsAfterTheGoodbye) {
  UntilNotes();
  ConfirmNew({2, 4, 5});
  // Declining after one scheme is the short way to the second game.
  Press("mBtnCancel");
  ASSERT_TRUE(world.RunUntil([&] { return Two()->CanClick; }, 10.0));
  auto* two = Two();
  Tap(two->XiGua->sceneObject());
  EXPECT_EQ(Single(C::Task12Cut), 1u);
  EXPECT_FALSE(two->GuideClickObj->activeSelf());
  auto* first = Node(Act(), "mGame2/DragItems/Piece1")->GetComponent<Task12Game2DragItem>();
  ASSERT_TRUE(world.RunUntil([&] { return first->Draggable(); }, 5.0));
  EXPECT_FALSE(two->XiGua->sceneObject()->activeSelf()) << "the cut watermelon has moved away";
  EXPECT_TRUE(two->GuideDragObj->activeSelf());
  // A drop beside the bag: the hint.
  const size_t hints = Multiple(C::CommonZaiXCiangXiangBa);
  DragAlong(ScreenOf(*first->sceneObject()), {ScreenOf(*first->sceneObject()) + engine::Vec2(0, 250)});
  EXPECT_EQ(Multiple(C::CommonZaiXCiangXiangBa), hints + 1);
  EXPECT_FALSE(first->IsSucc);
  // Gives the highest active picture, or -1 for none. Picture 0 is the empty bag and picture n the
  // bag with n pieces.
  auto bagShown = [&] {
    int shown = -1;
    for (size_t i = 0; i < two->TargetObj->imgs.size(); ++i)
      if (two->TargetObj->imgs[i]->activeSelf()) shown = static_cast<int>(i);
    return shown;
  };
  EXPECT_EQ(bagShown(), 0);
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    auto* piece = Node(Act(), "mGame2/DragItems/Piece" + std::to_string(n))->GetComponent<Task12Game2DragItem>();
    DragAlong(ScreenOf(*piece->sceneObject()), {ScreenOf(*two->TargetObj->sceneObject())});
    EXPECT_TRUE(piece->IsSucc);
    EXPECT_FLOAT_EQ(piece->CanvasGroup->alpha, 0.0f);
    EXPECT_EQ(bagShown(), n);
    EXPECT_EQ(two->Count, n);
    EXPECT_FALSE(two->GuideDragObj->activeSelf()) << "the drag guide goes at the first piece";
  }
  EXPECT_FALSE(two->GameEnd);
  // 1.3 s and then 1.6 s in all lie on either side of the 1.5 s delay.
  world.RunFor(1.3);
  EXPECT_FALSE(two->GameEnd);
  world.RunFor(0.3);
  EXPECT_TRUE(two->GameEnd) << "1.5 s after the third piece";
  ASSERT_TRUE(world.RunUntil([&] { return Single(C::Task12Bye) == 1; }, 2.0));
  ASSERT_TRUE(world.RunUntil([&] { return Nav()->CurrentProcedure == 13; }, 3.0));
  // The search is for this exact text, so a space or another key order in the record would fail
  // it.
  EXPECT_NE(RecordFile().find(R"({"SceneID":12,"Finished":true})"), std::string::npos);
}

// The template holds no banknote pieces to drag (the Part leaves them to the scene); one laid into the
// game shows what they do: locked until the wallet is open, faded out once dropped on its place.
TEST_F(Act12Test, ABanknotePieceCountsOnlyOnItsOwnPlaceAndFadesOutThere) {
  UntilWallet();
  // Bank stretches over its parent, so both children are placed from the same centre. The note's
  // collider spans x -360 to -240 and the slot's -700 to -500: they do not touch until the note is
  // dragged. Posobj names the sibling Slot as the note's own place.
  const std::string piece = R"({"name": "Bank", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
    "children": [
      {"name": "Note", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [-300, -300], "sizeDelta": [160, 100]},
        {"type": "Image", "color": "#8E5CC2"}, {"type": "CanvasGroup"},
        {"type": "BoxCollider2D", "isTrigger": true, "size": [120, 80]},
        {"type": "Task12Game1DragItem", "MoneyID": 0, "Posobj": {"ref": "Slot", "component": "Task12Game1ResponseItem"}}]},
      {"name": "Slot", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [-600, -300], "sizeDelta": [200, 140]},
        {"type": "BoxCollider2D", "isTrigger": true, "size": [200, 140]}, {"type": "Task12Game1ResponseItem"}]}]})";
  engine::SceneObject* bank = world.FromJson(piece, One()->GamePanel.get());
  ASSERT_NE(bank, nullptr);
  world.Step(2);
  auto* note = bank->transform().Find("Note")->sceneObject()->GetComponent<Task12Game1DragItem>();
  auto* slot = bank->transform().Find("Slot")->sceneObject();
  ASSERT_NE(note, nullptr);
  EXPECT_FALSE(note->Draggable()) << "locked until the wallet is open";
  Tap(One()->QianBao->sceneObject());
  ASSERT_TRUE(world.RunUntil([&] { return note->Draggable(); }, 10.0));
  // Counted before both drags, so the later comparison covers picking the note up.
  const size_t selects = Multiple(C::CommonSelect);
  DragAlong(ScreenOf(*note->sceneObject()), {ScreenOf(*note->sceneObject()) + engine::Vec2(0, 200)});
  EXPECT_FALSE(note->IsSucc);
  EXPECT_FLOAT_EQ(note->CanvasGroup->alpha, 1.0f);
  EXPECT_EQ(Multiple(C::CommonSelect), selects) << "no select clip for a banknote";
  DragAlong(ScreenOf(*note->sceneObject()), {ScreenOf(*slot)});
  EXPECT_TRUE(note->IsSucc);
  EXPECT_FLOAT_EQ(note->CanvasGroup->alpha, 0.0f);
  EXPECT_TRUE(One()->CurrentScheme.empty()) << "a dragged note is no part of a scheme";
}

}  // namespace
}  // namespace orvo::bus
