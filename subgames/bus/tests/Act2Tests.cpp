// Act 2 on the shipped content: the pan holds two pancakes, the lever fries one side of both, exactly
// two cooked pancakes call for the restart, the answer comes from the keypad; the hints and the restart.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "subgames/bus/act2/Task2Items.h"
#include "subgames/bus/act2/Task2Page.h"
#include "subgames/bus/shell/BusEvents.h"
#include "subgames/bus/tests/BusWorld.h"
#include "subgames/kit/records/SubGameRecords.h"

namespace orvo::bus {
namespace {

using C = Constants;
using State = FlatbreadState;

// Takes act 2 from its introduction through frying turns to the typed answer, with real drags,
// lever presses and keys. Each turn needs two pancakes in the pan and one press; it cooks one side
// of both, marks the minute and sends them home. Fry bundles these steps and returns when the
// pancakes can be dragged again, so turns can be called one after another. Tests of an interrupted
// turn do the steps singly and step in before its end.
class Act2Test : public testing::BusVisit {
 protected:
  Task2Page* Act() const { return Page<Task2Page>(); }
  Task2DragItem* Pancake(int i) const { return Act()->Flatbreads.at(static_cast<size_t>(i)).get(); }
  Task2ResponseItem* Pan() const { return Act()->PotItem; }

  // Opens act 2 (act 1 recorded) and lets its introduction run until the pancakes can be dragged.
  void UntilFrying() {
    // The record has to exist before Enter, so that the visit starts with act 1 already done.
    testing::WriteFile(RecordPath(), testing::RecordOf({1}));
    Enter();
    Nav()->BtnNextClicked();
    // Waits for the page first, because Pancake reads through it and would fail on null.
    ASSERT_TRUE(world.RunUntil([&] { return Act() != nullptr; }, 3.0));
    ASSERT_TRUE(world.RunUntil([&] { return Pancake(0)->canDrag; }, 40.0)) << world.log().Joined();
  }
  engine::Vec2 At(const engine::Component* c) const { return ScreenOf(*c->sceneObject()); }
  // Starts from where the pancake is now, so it has to be at rest when this is called.
  void PutInPan(int i) { DragAlong(At(Pancake(i)), {At(Pan())}); }
  void PressLever() { Tap(Act()->GetVariable("mBtnStart")); }
  // Fries pancakes a and b together and waits for the turn to end.
  void Fry(int a, int b) {
    PutInPan(a);
    PutInPan(b);
    // With fewer than two in the pan the press would start no turn, so the helper stops here
    // rather than at a later, less clear check.
    ASSERT_EQ(Pan()->GetPlaceCount(), 2);
    PressLever();
    ASSERT_TRUE(Act()->Frying());
    ASSERT_TRUE(world.RunUntil([&] { return !Act()->Frying(); }, 10.0));
    world.RunFor(1.2);  // the pancakes are home again
  }
  bool RestartShown() const { return Act()->GetNodeActive("mBtnRestartGame"); }
  // Takes the pancake's FlatbreadID, which counts from 1, and not its list index. Mark(2, 3) reads
  // "mFlatbread2Time3".
  bool Mark(int pancake, int minute) const {
    return Act()->GetNodeActive("mFlatbread" + std::to_string(pancake) + "Time" + std::to_string(minute));
  }
  void Key(const std::string& id) { Tap(Node(Act(), "mInputFrame/mNumericKeypad/Key" + id)); }
};

// One plan of turns and its outcome. The pairs are list indexes from 0, one pair for each minute,
// and states holds the expected end state in list order.
struct FryRow {
  const char* name;
  std::vector<std::pair<int, int>> turns;
  bool restartShown;
  std::vector<State> states;
};

class FryingTable : public Act2Test, public ::testing::WithParamInterface<FryRow> {};

TEST_P(FryingTable, TurnsCookOneSideOfBothAndExactlyTwoCookedCallForTheRestart) {
  const FryRow& row = GetParam();
  UntilFrying();
  int minute = 0;
  for (auto [a, b] : row.turns) {
    ++minute;
    SCOPED_TRACE(minute);
    Fry(a, b);
    EXPECT_EQ(Act()->CurTime, minute);
    // Both pancakes of the turn get a mark under the same minute.
    EXPECT_TRUE(Mark(Pancake(a)->FlatbreadID, minute));
    EXPECT_TRUE(Mark(Pancake(b)->FlatbreadID, minute));
    EXPECT_EQ(Pan()->GetPlaceCount(), 0) << "every turn empties the pan";
    // The last turn is left out, since the restart may rightly be showing after it.
    if (minute < static_cast<int>(row.turns.size())) {
      EXPECT_FALSE(RestartShown());
    }
  }
  Settle();
  EXPECT_EQ(RestartShown(), row.restartShown);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Pancake(i)->State(), row.states[static_cast<size_t>(i)]) << i;
  // The two outcomes exclude each other: either the frying is finished and the answer box opens,
  // or the restart is offered.
  EXPECT_EQ(Act()->FlatbreadEnd, !row.restartShown);
  EXPECT_EQ(Act()->GetNodeActive("mInputFrame"), !row.restartShown);
  // Played once for each turn.
  EXPECT_EQ(Multiple(C::Task2DianHuo), row.turns.size());
}

// In AB_AC_BC the first turn leaves A and B half baked, the second finishes A and starts C, and
// the third finishes B and C. AB_AB finishes A and B in two turns and leaves C raw with no partner
// for the pan, so only a restart helps.
INSTANTIATE_TEST_SUITE_P(
    Act2, FryingTable,
    ::testing::Values(
        FryRow{"AB_AC_BC", {{0, 1}, {0, 2}, {1, 2}}, false, {State::Ripe, State::Ripe, State::Ripe}},
        FryRow{"AC_BC_AB", {{0, 2}, {1, 2}, {0, 1}}, false, {State::Ripe, State::Ripe, State::Ripe}},
        FryRow{"AB_AB", {{0, 1}, {0, 1}}, true, {State::Ripe, State::Ripe, State::UnRipe}}),
    [](const ::testing::TestParamInfo<FryRow>& info) { return std::string(info.param.name); });

TEST_F(Act2Test, TheLeverNeedsTwoPancakesAndCountsOneTurnAtATime) {
  UntilFrying();
  struct Row {
    int inPan;
    size_t hints;
  };
  // The rows build on each other: the second adds one pancake to the empty pan, and its hint is
  // the second in all.
  for (const Row& row : {Row{0, 1}, Row{1, 2}}) {
    SCOPED_TRACE(row.inPan);
    if (row.inPan == 1) PutInPan(0);
    PressLever();
    ASSERT_TRUE(world.RunUntil([&] { return !Act()->Frying(); }, 10.0));
    EXPECT_EQ(Single(C::Task2LiangZhangBing), row.hints);
    EXPECT_EQ(Act()->CurTime, 0);
    EXPECT_EQ(Pancake(0)->State(), State::UnRipe);
  }
  // Pancake 0 is still in the pan from the refused press, so one more makes the pair.
  PutInPan(1);
  PressLever();
  // The second press falls 0.2 s into the turn, well before it ends.
  world.RunFor(0.2);
  PressLever();
  ASSERT_TRUE(world.RunUntil([&] { return !Act()->Frying(); }, 10.0));
  EXPECT_EQ(Act()->CurTime, 1) << "a press while the pan fries is no second turn";
  EXPECT_EQ(Multiple(C::Task2DianHuo), 1u);
  // One side is done. A second turn would have left them ripe.
  EXPECT_EQ(Pancake(0)->State(), State::HalfBaked);
  EXPECT_EQ(Pancake(1)->State(), State::HalfBaked);
}

TEST_F(Act2Test, APancakeMovesOnlyOnceTheIntroductionIsOverAndACookedOneStays) {
  testing::WriteFile(RecordPath(), testing::RecordOf({1}));
  Enter();
  Nav()->BtnNextClicked();
  ASSERT_TRUE(world.RunUntil([&] { return Act() != nullptr; }, 3.0));
  // The introduction's last clip plays with the pancakes in view: they are still locked.
  ASSERT_TRUE(world.RunUntil([&] { return !Act()->GetNodeActive("mSkeletonBG"); }, 40.0));
  ASSERT_FALSE(Pancake(0)->canDrag);
  const engine::Vec2 home = At(Pancake(0));
  DragAlong(home, {At(Pan())});
  EXPECT_LT(glm::distance(At(Pancake(0)), home), 0.5f);
  EXPECT_FALSE(Pancake(0)->IsInThePot);
  // A locked pancake must not count as the first operation either, and no pick-up sound may be
  // heard.
  EXPECT_FALSE(Act()->FirstOp) << "no pick-up was told";
  EXPECT_EQ(Multiple(C::CommonSelect), 0u);
  ASSERT_TRUE(world.RunUntil([&] { return Pancake(0)->canDrag; }, 40.0));
  // Two turns with the same pair cook both sides of each.
  Fry(0, 1);
  Fry(0, 1);
  ASSERT_EQ(Pancake(0)->State(), State::Ripe);
  DragAlong(At(Pancake(0)), {At(Pan())});
  EXPECT_LT(glm::distance(At(Pancake(0)), home), 0.5f) << "a cooked pancake does not move";
  EXPECT_FALSE(Pancake(0)->IsInThePot);
  // The refusal is explained by a clip, unlike the silent lock during the introduction.
  EXPECT_EQ(Single(C::Task2YiJingShuLe), 1u);
}

TEST_F(Act2Test, TheRestartPutsEverythingBackEvenWhileThePancakesFlyHome) {
  UntilFrying();
  // Called straight after the tap with no time in between, so the restart has to reset everything
  // at once and not by an animation.
  auto expectFresh = [&] {
    EXPECT_FALSE(Act()->Frying());
    EXPECT_EQ(Act()->CurTime, 0);
    EXPECT_FALSE(Act()->FirstOp);
    EXPECT_EQ(Pan()->GetPlaceCount(), 0);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(Pancake(i)->State(), State::UnRipe);
      EXPECT_FALSE(Pancake(i)->IsInThePot);
      auto* rt = Pancake(i)->m_rt.get();
      EXPECT_LT(glm::distance(rt->anchoredPosition(), Pancake(i)->StartPos), 0.01f);
      // Catches a pancake left at a changed size by an interrupted movement.
      EXPECT_FLOAT_EQ(rt->localScale().x, 1.0f);
      EXPECT_TRUE(Pancake(i)->canDrag);
    }
    for (int p = 1; p <= 3; ++p) {
      for (int m = 1; m <= 3; ++m) EXPECT_FALSE(Mark(p, m)) << p << " " << m;
    }
  };
  // Restart while the second turn of the same two still fries: the turn stops where it is.
  Fry(0, 1);
  PutInPan(0);
  PutInPan(1);
  PressLever();
  // The restart appears while the second turn still fries, before the pan is emptied.
  ASSERT_TRUE(world.RunUntil([&] { return RestartShown(); }, 5.0));
  ASSERT_EQ(Pan()->GetPlaceCount(), 2) << "still frying";
  Tap(Act()->GetVariable("mBtnRestartGame"));
  expectFresh();
  world.RunFor(3.0);
  // The one count comes from the first, completed turn. The three seconds would have let the
  // second add its own.
  EXPECT_EQ(Single(C::Task2YongShiYiFenZhong), 1u) << "the stopped turn tells no minute";
  EXPECT_EQ(Act()->CurTime, 0);

  // Restart while the pancakes of that turn fly home: they stand at home at once, the kill of the
  // running tweens notwithstanding.
  Fry(0, 1);
  PutInPan(0);
  PutInPan(1);
  PressLever();
  // An empty pan is the sign that the turn is over and the pancakes have set off.
  ASSERT_TRUE(world.RunUntil([&] { return Pan()->GetPlaceCount() == 0; }, 5.0));
  // Fry allows 1.2 s for the way home, so at 0.3 s they are still in the air.
  world.RunFor(0.3);
  ASSERT_TRUE(RestartShown());
  Tap(Act()->GetVariable("mBtnRestartGame"));
  expectFresh();
  EXPECT_TRUE(world.log().Contains("[sound] single stopped " + testing::ClipName(C::Task2YongShiYiFenZhong)));
  Settle();
  EXPECT_FALSE(RestartShown());
  // Three turns from here finish the act's frying.
  Fry(0, 1);
  // These turns also show that the restart left nothing behind that would block or miscount a new
  // round.
  Fry(0, 2);
  Fry(1, 2);
  EXPECT_TRUE(Act()->FlatbreadEnd);
}

TEST_F(Act2Test, TheThirdWrongAnswerShowsTheRightOneAndThreeEndsTheActOnce) {
  UntilFrying();
  Fry(0, 1);
  Fry(0, 2);
  Fry(1, 2);
  ASSERT_TRUE(world.RunUntil([&] { return Act()->FlatbreadEnd; }, 10.0));
  for (int wrong = 1; wrong <= 3; ++wrong) {
    SCOPED_TRACE(wrong);
    Tap(Act()->GetVariable("mBtnInput"));
    EXPECT_TRUE(Act()->GetNodeActive("mNumericKeypad"));
    // The solution shown after a wrong answer must be hidden while the next one is entered.
    EXPECT_FALSE(Act()->GetNodeActive("mErrorTextInput"));
    // One key is a whole answer: it fills the box and closes the keypad.
    Key("2");
    EXPECT_EQ(Act()->GetLabelText("mTextInput"), "2");
    EXPECT_FALSE(Act()->GetNodeActive("mNumericKeypad"));
    world.RunFor(0.2);
    // False for the first two wrong answers and true from the third on.
    EXPECT_EQ(Act()->GetNodeActive("mErrorTextInput"), wrong >= 3);
    if (wrong >= 3) {
      EXPECT_EQ(Act()->GetLabelText("mErrorTextInput"), "3");
    }
    // The box is emptied after the wrong answer has been dealt with, and the next attempt has to
    // wait for that.
    ASSERT_TRUE(world.RunUntil([&] { return Act()->GetLabelText("mTextInput").empty(); }, 10.0));
    EXPECT_EQ(Multiple(C::CommonZaiXCiangXiangBa), static_cast<size_t>(wrong));
  }
  Tap(Act()->GetVariable("mBtnInput"));
  Key("3");
  Tap(Act()->GetVariable("mBtnInput"));
  EXPECT_FALSE(Act()->GetNodeActive("mNumericKeypad")) << "the input box opens no keypad once 3 is accepted";
  // Sent as an event because the closed keypad cannot be tapped; a late key must not replace the
  // accepted answer.
  OrvoFramework::GameMain::Event()->Publish(EventTask2NumericKeypad::Create("5"));
  EXPECT_EQ(Act()->GetLabelText("mTextInput"), "3") << "and a key does nothing more";
  // The page goes away by itself once the closing clips are done.
  ASSERT_TRUE(world.RunUntil([&] { return Act() == nullptr; }, 10.0));
  EXPECT_EQ(Single(C::CommonTaiBangLa), 1u);
  EXPECT_EQ(Single(C::Task2ChiZaoFan), 1u);
  EXPECT_EQ(testing::ReadFile(RecordPath()), testing::RecordOf({1, 2}));
  EXPECT_EQ(Nav()->CurrentProcedure, 3);
}

TEST_F(Act2Test, TheIdleClipComesAfterTenSecondsWithoutATouchAndNeverOnceAllAreCooked) {
  UntilFrying();
  world.RunFor(6.0);
  input.Tap({100.0f, 1000.0f});
  world.RunFor(6.0);
  // Twelve seconds have passed since the frying began but only six since the press, so the clip is
  // not due yet.
  EXPECT_EQ(Single(C::Task2JiXuLaoBing), 0u) << "the press started the ten seconds again";
  ASSERT_TRUE(world.RunUntil([&] { return Single(C::Task2JiXuLaoBing) == 1; }, 5.0));
  EXPECT_TRUE(Pancake(0)->AlphaObj->activeSelf()) << "untouched pancakes are highlighted after ten seconds";
  Fry(0, 1);
  // Pancake 2 was not touched itself, so picking up one pancake ends the highlight for the others
  // as well.
  EXPECT_FALSE(Pancake(2)->AlphaObj->activeSelf()) << "a pick-up ends the highlight";
  Fry(0, 2);
  Fry(1, 2);
  ASSERT_TRUE(Act()->FlatbreadEnd);
  const size_t before = Single(C::Task2JiXuLaoBing);
  // Room for two idle periods of ten seconds, so a timer still running would be heard.
  world.RunFor(25.0);
  EXPECT_EQ(Single(C::Task2JiXuLaoBing), before);
}

TEST_F(Act2Test, GoingBackMidActStopsEverythingAndTheActStartsAfreshLater) {
  UntilFrying();
  PutInPan(0);
  PutInPan(1);
  PressLever();
  // Leaves while the turn is running, the moment with the most left to stop.
  world.RunFor(0.2);
  ASSERT_TRUE(Act()->Frying());
  Tap(Nav()->GetVariable("mBtnPre"));
  EXPECT_TRUE(world.log().Contains("[sound] background stopped " + testing::ClipName(C::BGMTask2)));
  ASSERT_TRUE(world.RunUntil([&] { return OpenAct() == 1; }, 3.0));
  // Time enough for a turn that lived on to announce its minute.
  world.RunFor(5.0);
  EXPECT_EQ(Single(C::Task2YongShiYiFenZhong), 0u) << "the stopped turn plays nothing more";
  EXPECT_EQ(testing::ReadFile(RecordPath()), testing::RecordOf({1})) << "nothing recorded";
  Nav()->BtnNextClicked();
  ASSERT_TRUE(world.RunUntil([&] { return Act() != nullptr; }, 3.0));
  EXPECT_EQ(Act()->CurTime, 0);
  // The earlier visit to the act must not count as having heard the introduction.
  EXPECT_FALSE(Pancake(0)->canDrag) << "the introduction runs again";
  // The second count comes from the introduction starting over; the first was played in
  // UntilFrying.
  EXPECT_TRUE(world.RunUntil([&] { return Single(C::Task2ZuoZaoFan) == 2; }, 3.0));
}

}  // namespace
}  // namespace orvo::bus
