// Act 1 on the shipped content: the drawn numbers, waking the boy, the drops and their answers, the idle
// flash, the locks during a response and the closing narration with its lights.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "framework/testing/SceneJson.h"
#include "subgames/bus/act1/Task1DragItem.h"
#include "subgames/bus/act1/Task1Page.h"
#include "subgames/bus/act1/Task1ResponseItem.h"
#include "subgames/bus/tests/BusWorld.h"

namespace orvo::bus {
namespace {

using C = Constants;

// Runs act 1 by taps and drags on the real page and reads the result from the places, the pieces,
// the sounds and the record file. UntilRepair carries a test past the waking of the boy to the
// clock, where pieces are dropped on places. A drop locks the pieces while it is answered, so a
// test that drops again calls UntilFree first. The numbers are drawn anew, so tests ask
// DrawnNumbers for them; the hour hand has a fixed place and serves wherever a drop has to be
// wrong.
class Act1Test : public testing::BusVisit {
 protected:
  Task1Page* Act() const { return Page<Task1Page>(); }

  // Enters, taps the boy and waits until the pieces can be dragged.
  void UntilRepair() {
    Enter();
    // The hand shows that the boy can now be tapped.
    ASSERT_TRUE(world.RunUntil([&] { return Act()->GetNodeActive("mHintClickBoyHand"); }, 20.0));
    Tap(Act()->GetVariable("mBoySkeleton"));
    // The idle timer starts when the pieces are freed, so its flag marks the start of the repair.
    ASSERT_TRUE(world.RunUntil([&] { return Act()->IsTimer; }, 30.0)) << world.log().Joined();
    Settle();
  }

  // An index outside the list throws, so a page with too few pieces fails at this line. Index 5 is
  // the hour hand.
  Task1DragItem* Piece(size_t i) const { return Act()->AllDragItems.at(i).get(); }
  // Searches by ID, which runs from 1 to 12, and not by list index. Without a match the result is
  // null, and the callers do not check for it.
  Task1ResponseItem* Place(int id) const {
    for (const auto& item : Act()->NumResponseItems)
      if (item->ID == id) return item.get();
    return nullptr;
  }
  // The places of the twelve numbers take indexes 0 to 11, so the hour hand's place follows at 12.
  Task1ResponseItem* HourPlace() const { return Act()->AllResponseItems.at(12).get(); }
  Task1DragItem* HourPiece() const { return Piece(5); }

  engine::Vec2 At(const engine::Component* c) const { return ScreenOf(*c->sceneObject()); }
  // A piece released halfway between two neighbouring places touches both, which the tests use to
  // choose between them.
  static engine::Vec2 Mid(engine::Vec2 a, engine::Vec2 b) { return (a + b) * 0.5f; }
  // Allows half a unit, since positions pass through the conversion to the screen.
  static bool Near(engine::Vec2 a, engine::Vec2 b) { return glm::distance(a, b) < 0.5f; }

  // Drags the piece onto `stops` in turn and releases it at the last one.
  void Drop(Task1DragItem* piece, const std::vector<engine::Vec2>& stops) { DragAlong(At(piece), stops); }
  // The hour hand across places 9 and 10 (9 entered first): wrong, answered by 9.
  void WrongDrop() {
    const engine::Vec2 nine = At(Place(9));
    Drop(HourPiece(), {nine, Mid(nine, At(Place(10)))});
  }
  // The hour hand stands for all the pieces here. The whole-clock test calls this even after the
  // hour hand has been placed, so the lock has to open for placed pieces too.
  void UntilFree() {
    ASSERT_TRUE(world.RunUntil([&] { return HourPiece()->canDrag; }, 5.0));
  }
};

TEST_F(Act1Test, EachOpeningLeavesFiveEmptyPlacesAtTheDrawnNumbersShownByThePiecesInDrawOrder) {
  Enter();
  const std::vector<int> drawn = Act()->DrawnNumbers();
  ASSERT_EQ(drawn.size(), 5u);
  // A set drops duplicates, so five entries are left only if the five draws differ.
  EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), 5u) << "distinct numbers";
  // Rebuilds the logged line in draw order: for a draw of 3, 7, 1, 9, 12 it ends in " 3 7 1 9 12".
  std::string line = "[bus] act 1 numbers:";
  for (int n : drawn) line += " " + std::to_string(n);
  EXPECT_TRUE(world.log().Contains(line));
  for (int id = 1; id <= 12; ++id) {
    SCOPED_TRACE(id);
    const bool empty = std::find(drawn.begin(), drawn.end(), id) != drawn.end();
    // The empty look and the icon exclude each other: a drawn number shows the first, any other
    // number the second.
    EXPECT_EQ(Place(id)->DefaultState()->activeSelf(), empty);
    EXPECT_EQ(Place(id)->Icon()->activeSelf(), !empty);
  }
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    auto* piece = Act()->NumDragItems[i].get();
    // Piece i belongs to the i-th drawn number, so the order of the draw matters and not just its
    // content.
    EXPECT_EQ(piece->CorrectItem.get(), Place(drawn[i]));
    // Each piece carries nodes for all twelve numbers, and just the one that was drawn may be
    // active.
    for (int n = 1; n <= 12; ++n) {
      EXPECT_EQ(Node(piece, "Num" + std::to_string(n))->activeSelf(), n == drawn[i]) << n;
    }
  }
  EXPECT_FALSE(Act()->GetNodeActive("mOperationPanel")) << "the clock shows once the boy is awake";
}

TEST_F(Act1Test, TheBoyWakesOnTheFirstTapOnlyAndThePiecesStayLockedUntilTheNarrationEnds) {
  Enter();
  ASSERT_TRUE(world.RunUntil([&] { return Act()->GetNodeActive("mHintClickBoyHand"); }, 20.0));
  EXPECT_EQ(Single(C::Task1睡觉), 1u);
  // The boy still sleeps, so the pieces must not move yet.
  EXPECT_FALSE(HourPiece()->canDrag);
  shell->delayFrames = 10;  // the second tap comes while the wake-up clip still loads
  Tap(Act()->GetVariable("mBoySkeleton"));
  Tap(Act()->GetVariable("mBoySkeleton"));
  // Long enough for the delayed clip to load and start, so a second start would be counted too.
  world.RunFor(0.5);
  EXPECT_EQ(Single(C::Task1叫醒), 1u) << "a second tap does nothing";
  EXPECT_FALSE(Act()->GetNodeActive("mHintClickBoyHand"));
  EXPECT_TRUE(Act()->BoyDownClicked);
  ASSERT_TRUE(world.RunUntil([&] { return Multiple(C::Task1钟掉地上) == 1; }, 10.0));
  EXPECT_EQ(Multiple(C::Task1哈欠), 1u);
  EXPECT_FALSE(HourPiece()->canDrag) << "locked during the narration";
  ASSERT_TRUE(world.RunUntil([&] { return Act()->GetNodeActive("mOperationPanel"); }, 20.0));
  // The panel has come into view, yet the lock has to last until the clock's own narration is
  // over.
  Settle();
  EXPECT_FALSE(HourPiece()->canDrag) << "the clock shows, and its narration runs first";
  ASSERT_TRUE(world.RunUntil([&] { return Act()->IsTimer; }, 20.0));
  EXPECT_TRUE(HourPiece()->canDrag);
}

TEST_F(Act1Test, ADropAnswersByWhatThePieceTouches) {
  UntilRepair();
  auto* piece = Act()->NumDragItems[0].get();
  const int own = Act()->DrawnNumbers()[0];
  // The next number round the dial: 5 gives 6, and 12 gives 1.
  const int neighbour = own % 12 + 1;
  const engine::Vec2 home = At(piece);
  const engine::Vec2 hourHome = At(HourPiece());

  // Nowhere near a place: back home, nothing answers.
  Drop(piece, {{150.0f, 900.0f}});
  // A miss is no wrong answer: the piece goes home without a sound and without locking the others.
  EXPECT_TRUE(Near(At(piece), home));
  EXPECT_EQ(Multiple(C::CommonError), 0u);
  EXPECT_EQ(Multiple(C::CommonSucc), 0u);
  EXPECT_TRUE(piece->canDrag) << "no response ran";

  // Two places that are not its own: the first one entered shakes and asks to think again.
  WrongDrop();
  // Both places are touched at the release, but just the one entered first may answer.
  EXPECT_TRUE(Place(9)->IsBusy);
  EXPECT_FALSE(Place(10)->IsBusy);
  EXPECT_TRUE(HourPiece()->sceneObject()->activeSelf());
  EXPECT_TRUE(Near(At(HourPiece()), hourHome)) << "the piece goes back";
  ASSERT_TRUE(world.RunUntil([&] { return Multiple(C::CommonZaiXCiangXiangBa) == 1; }, 2.0));
  // Still one in all, which also shows that the drop beside the clock added none.
  EXPECT_EQ(Multiple(C::CommonError), 1u);
  UntilFree();

  // Its own place and a neighbour: right.
  Drop(piece, {At(Place(own)), Mid(At(Place(own)), At(Place(neighbour)))});
  // The own place wins although the neighbour is touched as well.
  EXPECT_TRUE(piece->IsSucc);
  EXPECT_FALSE(piece->sceneObject()->activeSelf());
  // The place takes over the display: the piece disappears, and the icon replaces the empty look.
  EXPECT_TRUE(Place(own)->Icon()->activeSelf());
  EXPECT_FALSE(Place(own)->DefaultState()->activeSelf());
  EXPECT_TRUE(Place(own)->Star()->activeSelf());
  Settle();
  EXPECT_EQ(Multiple(C::CommonSucc), 1u);
  EXPECT_EQ(Act()->CurrentCorrectCount, 1);
}

// The piece slides off a neighbour onto its own place and is let go at once: it still touches its own.
TEST_F(Act1Test, LeavingANeighbourForTheOwnPlaceJustBeforeTheReleaseCountsAsRight) {
  UntilRepair();
  auto* piece = Act()->NumDragItems[0].get();
  const int own = Act()->DrawnNumbers()[0];
  const engine::Vec2 ownAt = At(Place(own));
  // From here the piece touches the neighbour and its own place at the same time.
  const engine::Vec2 mid = Mid(ownAt, At(Place(own % 12 + 1)));
  const engine::Vec2 from = At(piece);
  input.Press(from);
  // A short first move begins the drag, and ten even steps then carry the piece to the midpoint.
  input.Move(from + glm::normalize(mid - from) * 12.0f);
  for (int f = 1; f <= 10; ++f) input.Move(from + (mid - from) * (static_cast<float>(f) / 10.0f));
  // Held for three moves, so that both touches are registered before the piece leaves the
  // neighbour.
  for (int f = 0; f < 3; ++f) input.Move(mid);
  // The release follows directly on this move, with no pause in which the touches could settle.
  input.Move(ownAt);
  input.Release(ownAt);
  // The input is played over several frames, so the result is read only after it has run out.
  world.RunUntil([&] { return input.Idle(); }, 5.0);
  Settle();
  EXPECT_TRUE(piece->IsSucc);
}

TEST_F(Act1Test, TheFourthWrongDropInARowFlashesTheOwnPlaceAndARightDropStartsTheCountAgain) {
  UntilRepair();
  for (int drop = 1; drop <= 4; ++drop) {
    SCOPED_TRACE(drop);
    WrongDrop();
    // Expected to be false for drops 1 to 3 and true for the fourth.
    EXPECT_EQ(HourPlace()->HighlightState()->activeSelf(), drop == 4);
    UntilFree();
    // A little more than the flash's second, so the next drop starts with the light out.
    world.RunFor(1.1);
    EXPECT_FALSE(HourPlace()->HighlightState()->activeSelf()) << "the flash lasts a second";
  }
  auto* piece = Act()->NumDragItems[0].get();
  Drop(piece, {At(Place(Act()->DrawnNumbers()[0]))});
  ASSERT_TRUE(piece->IsSucc);
  // A right drop of another piece clears the count, though the errors were made with the hour
  // hand.
  EXPECT_EQ(Act()->ContinuousErrorCount, 0);
  UntilFree();
  // The first error of a new row, so no flash may follow.
  WrongDrop();
  EXPECT_FALSE(HourPlace()->HighlightState()->activeSelf());
}

TEST_F(Act1Test, NoPieceMovesWhileADropIsAnswered) {
  UntilRepair();
  WrongDrop();
  ASSERT_TRUE(Place(9)->IsBusy);
  auto* piece = Act()->NumDragItems[0].get();
  const engine::Vec2 home = At(piece);
  // Press and moves are sent without a release, so the finger is still down when the position is
  // checked.
  input.Press(home);
  for (int f = 1; f <= 5; ++f) input.Move(home + engine::Vec2(0.0f, 20.0f * static_cast<float>(f)));
  // Gives the moves some frames to reach the page before the piece is looked at.
  world.Step(4);
  EXPECT_TRUE(Near(At(piece), home)) << "locked while the place shakes";
  input.Release(home + engine::Vec2(0.0f, 100.0f));
  world.RunUntil([&] { return input.Idle(); }, 5.0);
  UntilFree();
  // The attempt made under the lock must not leave the piece stuck.
  EXPECT_TRUE(piece->canDrag);
}

TEST_F(Act1Test, ThePiecesFlashAfterTenSecondsWithoutATouchAndAPressPostponesIt) {
  UntilRepair();
  // One piece is enough to detect the moment; the loop below then checks all seven.
  auto flashing = [&] { return Piece(5)->HighlightObj->activeSelf(); };
  world.RunFor(6.0);
  input.Tap({100.0f, 1000.0f});
  // Twelve seconds have passed in all, but only six since the press. Without the new start the
  // flash would have come at ten.
  world.RunFor(6.0);
  EXPECT_FALSE(flashing()) << "the press started the ten seconds again";
  // About four of the ten seconds remain at this point.
  ASSERT_TRUE(world.RunUntil(flashing, 5.0));
  for (size_t i = 0; i < 7; ++i) EXPECT_TRUE(Piece(i)->HighlightObj->activeSelf()) << i;
  world.RunFor(1.1);
  EXPECT_FALSE(flashing());
  // The flash before began 1.1 s ago, so the next one is due in roughly nine seconds.
  ASSERT_TRUE(world.RunUntil(flashing, 10.0)) << "and again every ten seconds";
}

TEST_F(Act1Test, AWholeClockIsNarratedPartByPartWithItsLightsAndRecordsTheAct) {
  UntilRepair();
  for (size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    // Each right drop locks the rest for a while, and the next drag would otherwise be lost.
    UntilFree();
    Task1DragItem* piece = Piece(i);
    // The target comes from the piece itself, so the test works for whatever numbers were drawn.
    Drop(piece, {At(piece->CorrectItem.get())});
    ASSERT_TRUE(piece->IsSucc);
  }
  // The praise and one more clip come first, then the twelve numbers, the two hands and the
  // closing words.
  const std::vector<const char*> order = {
      C::CommonTaiBangLa,     C::Task1ZhongMianYou, C::Task1Num1,       C::Task1Num2,       C::Task1Num3,
      C::Task1Num4,           C::Task1Num5,         C::Task1Num6,       C::Task1Num7,       C::Task1Num8,
      C::Task1Num9,           C::Task1Num10,        C::Task1Num11,      C::Task1Num12,      C::Task1ShiZhen,
      C::Task1FenZhenZuCheng, C::Task1FenZhen,      C::Task1ZhiXiang12, C::Task1JiDianZheng};
  ASSERT_EQ(order.size(), 19u);
  // Waiting for each clip in turn catches the lights at the moment it starts.
  for (size_t step = 0; step < order.size(); ++step) {
    SCOPED_TRACE(order[step]);
    ASSERT_TRUE(world.RunUntil([&] { return Single(order[step]) == 1; }, 5.0)) << world.log().Joined();
    // The target of this clip lights as it starts; the one before may still be going out.
    for (size_t target = 0; target < 14; ++target) {
      // The light runs two steps behind the list: step 2 lights target 0, step 13 target 11, and
      // step 15 the last one, target 13. Steps 0, 1 and 16 to 18 light nothing.
      const bool lit = step >= 2 && step <= 15 && target == step - 2;
      const bool previous = step >= 3 && step <= 16 && target == step - 3;
      const bool shown = Act()->AllResponseItems[target]->HighlightState()->activeSelf();
      // The target of the clip before may be on or off at this moment, so it is left out; the
      // remaining ones must match exactly.
      if (lit || !previous) {
        EXPECT_EQ(shown, lit) << target;
      }
    }
    // The act may be recorded only after the whole narration.
    EXPECT_FALSE(testing::fs::exists(RecordPath()));
  }
  ASSERT_TRUE(world.RunUntil([&] { return OpenAct() != 1; }, 5.0));
  EXPECT_EQ(testing::ReadFile(RecordPath()), testing::RecordOf({1}));
  EXPECT_EQ(Nav()->CurrentProcedure, 2);
}

TEST_F(Act1Test, MissingClipsNeitherHoldTheActNorSkipItsSteps) {
  // Removed before the visit starts, so the opening runs without them from its first step.
  for (const char* clip :
       {C::Task1KaiChangBai, C::Task1睡觉, C::Task1叫醒, C::Task1惊讶, C::Task1ZhongBiaoHuaiLe})
    RemoveClip(clip);
  UntilRepair();
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "未找到音频"));
  EXPECT_TRUE(Act()->GetNodeActive("mOperationPanel"));
}

// A page whose template lacks the pieces and the boy's skeleton: the draw says what is missing, the act
// still reaches its clock, and nothing is recorded.
TEST_F(Act1Test, ATemplateWithoutPiecesOrSkeletonLogsAndTheActStillRuns) {
  const std::string address = "Assets/ProjectSpace/Bus/BundlePacks/Templates/UI/MainTask/Task1Page.template";
  // The replacement has to be in place before Enter, because the page is built from it.
  shell->assets[address] =
      OrvoFramework::Testing::TemplateFrom(address, R"({"name": "Task1Page", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Task1Page"},
    {"type": "OrvoFramework.KvTemplate", "Variables": [{"Name": "mBoySkeleton", "Node": {"ref": "mBoySkeleton"}},
      {"Name": "mOperationPanel", "Node": {"ref": "mOperationPanel"}}]}],
    "children": [{"name": "mBoySkeleton", "components": [{"type": "RectTransform", "sizeDelta": [300, 300]},
                   {"type": "Image"}, {"type": "Button"}]},
                 {"name": "mOperationPanel", "components": [{"type": "RectTransform"}]}]})");
  // UntilRepair cannot be used, as this template has no hint hand to wait for. The test waits for
  // the sleeping clip instead.
  Enter();
  EXPECT_TRUE(
      world.log().Contains(engine::LogLevel::Error, "[bus] act 1 has 0 number pieces for 5 drawn numbers"));
  ASSERT_TRUE(world.RunUntil([&] { return Single(C::Task1睡觉) == 1; }, 20.0));
  Tap(Act()->GetVariable("mBoySkeleton"));
  ASSERT_TRUE(world.RunUntil([&] { return Act()->IsTimer; }, 30.0)) << world.log().Joined();
  EXPECT_TRUE(Act()->GetNodeActive("mOperationPanel"));
  // Longer than the ten idle seconds, so the flash comes due with no piece to light.
  world.RunFor(12.0);
  EXPECT_FALSE(testing::fs::exists(RecordPath()));
}

// The boy's skeleton lacks his three animations: each play is logged and skipped, and the act goes on.
TEST_F(Act1Test, ABoyWithoutHisAnimationsIsLoggedAndTheActGoesOn) {
  const std::string address = "Assets/ProjectSpace/Bus/BundlePacks/Templates/UI/MainTask/Task1Page.template";
  std::string json = testing::ReadFile(testing::fs::path(testing::kPackageDir) / address);
  const std::string boy = "Assets/ProjectSpace/Bus/BundlePacks/Spine/Task1/Boy.skeleton";
  const std::string star = "Assets/ProjectSpace/Bus/BundlePacks/Spine/Common/SmallBoomStar.skeleton";
  // Without this check, a path that is not in the template would make the replacement below throw.
  ASSERT_NE(json.find(boy), std::string::npos);
  // The other skeleton loads normally but lacks the boy's animations, so the plays fail and not
  // the loading.
  json.replace(json.find(boy), boy.size(), star);
  shell->assets[address] = OrvoFramework::Testing::TemplateFrom(address, json);
  UntilRepair();
  // Two differently worded messages are expected, one for the sleeping animation and one for the
  // tap.
  EXPECT_TRUE(world.log().Contains("no animation named 'shuijiao'"));
  EXPECT_TRUE(world.log().Contains("no animation \"dianji\""));
  EXPECT_TRUE(Act()->BoyDownClicked);
  EXPECT_TRUE(HourPiece()->canDrag);
}

}  // namespace
}  // namespace orvo::bus
