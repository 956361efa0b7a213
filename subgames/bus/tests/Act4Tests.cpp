// Act 4 on the shipped content: two boards of six and nine cars, two spoken questions each; the taps, the
// wrong marks and the answer shown from the fourth wrong tap, the praise and closing clips, the idle
// light, the replay and the end of the act.
#include <gtest/gtest.h>

#include "subgames/bus/act4/Task4Page.h"
#include "subgames/bus/tests/BusWorld.h"

namespace orvo::bus {
namespace {

using C = Constants;
using State = Task4CarControlState;

// Plays act 4 through real taps. A board takes taps only while CanClick is set, IsRoundLoopEnd
// tells that the current question is complete, and State tells which of its two questions is on.
// ErrorCount holds the wrong taps on that question.
class Act4Test : public testing::BusVisit {
 protected:
  Task4Page* Act() const { return Page<Task4Page>(); }
  // A count other than 6 gives the nine-car board.
  Task4ClickCarControl* Board(int cars) const { return cars == 6 ? Act()->Car6Control : Act()->Car9Control; }

  // Opens act 4 (acts 1 to 3 recorded).
  void OpenActFour() {
    EnterAndOpen(4, 3);
  }
  // Opens act 4 and waits until the first question takes taps.
  void UntilTaps() {
    OpenActFour();
    ASSERT_TRUE(world.RunUntil([&] { return Board(6)->CanClick; }, 10.0)) << world.log().Joined();
  }
  void TapCar(Task4ClickCarControl* board, int id) { Tap(board->GetCarByID(id)->sceneObject()); }
  // Both boards have cars 1 and 2, so one of them is always a wrong answer.
  int WrongCar(Task4ClickCarControl* board) const { return board->CorrectID() == 1 ? 2 : 1; }
  bool Lit(Task4ClickCarControl* board, int id) const { return board->GetCarByID(id)->AlphaObj()->activeSelf(); }
  bool Marked(Task4ClickCarControl* board, int id) const {
    return board->GetCarByID(id)->ErrorObj()->activeSelf();
  }
  int LitCount(Task4ClickCarControl* board) const {
    int n = 0;
    for (const auto& car : board->Cars) n += car->AlphaObj()->activeSelf() ? 1 : 0;
    return n;
  }
  // Waits until the board takes taps on a question, or the act has moved on.
  void UntilFree(Task4ClickCarControl* board) {
    // The page is tested first because its boards go away with it. Once the act has moved on, the
    // board pointer must not be read.
    ASSERT_TRUE(world.RunUntil([&] { return Act() == nullptr || (board->CanClick && !board->IsRoundLoopEnd); },
                               15.0));
  }
  // Answers the current question right and waits until it is complete.
  void AnswerRight(Task4ClickCarControl* board) {
    UntilFree(board);
    TapCar(board, board->CorrectID());
    // The last question may show as the end of the game, so either flag will do.
    ASSERT_TRUE(world.RunUntil([&] { return board->IsRoundLoopEnd || board->IsGameEnd(); }, 10.0));
    // Lets the board go on to its next question, so that callers can check State straight after
    // this returns.
    world.Step(2);
  }
  void TapReplay() { Tap(Act()->GetVariable("mBtnRestartGame")); }
};

TEST_F(Act4Test, TapsAreIgnoredWhileTheQuestionIsAskedAndWhileATapIsAnswered) {
  OpenActFour();
  Task4ClickCarControl* board = Board(6);
  // The question's clip has started but the board is still closed, which is the moment this part
  // needs.
  ASSERT_TRUE(world.RunUntil([&] { return Single(board->OneStateHintClickClip) == 1; }, 5.0));
  ASSERT_FALSE(board->CanClick);
  TapCar(board, board->CorrectID());
  EXPECT_EQ(Multiple(C::CommonSucc), 0u) << "during the question";
  // An ignored tap does not count as the board's first one either.
  EXPECT_FALSE(board->FirstOp);

  UntilFree(board);
  EXPECT_EQ(LitCount(board), 6) << "every car lights up as the taps begin";
  TapCar(board, WrongCar(board));
  EXPECT_EQ(Multiple(C::CommonError), 1u);
  TapCar(board, board->CorrectID());
  EXPECT_EQ(Multiple(C::CommonSucc), 0u) << "during the wrong tap's answer";
  EXPECT_EQ(board->ErrorCount, 1);
  // The error clip, 1 s, the call to think again, 1.2 s: then taps count again.
  world.RunFor(1.5 + 1.0 - 0.2);
  // 2.3 s after the wrong tap, and the call is due at 1.5 + 1.0 = 2.5 s. The next wait ends at 2.7
  // s, with the call playing and the board still closed.
  EXPECT_EQ(Multiple(C::CommonZaiXCiangXiangBa), 0u);
  world.RunFor(0.4);
  EXPECT_EQ(Multiple(C::CommonZaiXCiangXiangBa), 1u);
  EXPECT_FALSE(board->CanClick);
  // The call ends at about 2.5 + 1.2 = 3.7 s, and this wait reaches 4.0 s.
  world.RunFor(1.3);
  EXPECT_TRUE(board->CanClick);
  TapCar(board, board->CorrectID());
  EXPECT_EQ(Multiple(C::CommonSucc), 1u);
  TapCar(board, WrongCar(board));
  EXPECT_EQ(Multiple(C::CommonError), 1u) << "during the right tap's answer";
}

TEST_F(Act4Test, WrongTapsMarkTheCarAndFromTheFourthOnTheRightCarLightsForThreeSeconds) {
  UntilTaps();
  Task4ClickCarControl* board = Board(6);
  const int right = board->CorrectID();
  const int wrong = WrongCar(board);
  for (int tap = 1; tap <= 5; ++tap) {
    SCOPED_TRACE(tap);
    // The mark is gone after 3 s but the answer lasts longer, so each further tap has to wait for
    // the board to open.
    UntilFree(board);
    TapCar(board, wrong);
    EXPECT_TRUE(Marked(board, wrong));
    // All cars are lit when the taps begin, so on the first tap this also shows that a tap puts
    // that light out.
    EXPECT_EQ(Lit(board, right), tap >= 4) << "the right car is shown from the fourth wrong tap";
    EXPECT_EQ(board->ErrorCount, tap);
    world.RunFor(2.9);
    EXPECT_TRUE(Marked(board, wrong));
    world.RunFor(0.2);
    EXPECT_FALSE(Marked(board, wrong)) << "the mark goes after 3 s";
    EXPECT_FALSE(Lit(board, right));
  }
  AnswerRight(board);
  ASSERT_EQ(board->State, State::TWO);
  EXPECT_EQ(board->ErrorCount, 0) << "every question starts afresh";
  UntilFree(board);
  TapCar(board, WrongCar(board));
  // Five wrong taps came before. Had the count carried over, this would be the sixth and would
  // light the right car.
  EXPECT_FALSE(Lit(board, board->CorrectID()));
  EXPECT_EQ(board->ErrorCount, 1);
}

TEST_F(Act4Test, ARightTapIsPraisedTwiceThenTheClosingClipPlaysOrTheQuestionEndsAtOnceWithoutOne) {
  UntilTaps();
  // Board 6's first question has a closing clip.
  Task4ClickCarControl* six = Board(6);
  TapCar(six, six->CorrectID());
  EXPECT_EQ(Multiple(C::CommonSucc), 1u);
  // Times after the tap: one praise at 0.9 s, the second by 1.1 s, the closing clip by 2.1 s, and
  // the next question by 3.6 s.
  world.RunFor(0.9);
  EXPECT_EQ(Multiple(C::CommonSucc), 1u);
  world.RunFor(0.2);
  EXPECT_EQ(Multiple(C::CommonSucc), 2u) << "praised again after the clip's length";
  EXPECT_EQ(Single(six->OneEndHintClip), 0u);
  world.RunFor(1.0);
  EXPECT_EQ(Single(six->OneEndHintClip), 1u) << "the closing clip after two praise lengths";
  EXPECT_FALSE(six->IsRoundLoopEnd);
  world.RunFor(1.5);
  EXPECT_EQ(six->State, State::TWO) << "the next question once the closing clip has played";

  AnswerRight(six);
  ASSERT_TRUE(six->IsGameEnd());
  // Held weakly: a fault that ends the act early must fail here, not read a destroyed board.
  engine::Ref<Task4ClickCarControl> nine(Board(9));
  AnswerRight(nine.get());
  // Each wait may let the act end, so the reference is tested again before the board is read.
  ASSERT_TRUE(nine);
  ASSERT_EQ(nine->State, State::TWO);
  // The rest of the test needs a question without a closing clip, so a change in the content stops
  // it here.
  ASSERT_TRUE(nine->TwoEndHintClip.empty());
  UntilFree(nine.get());
  ASSERT_TRUE(nine);
  // The count runs over the whole act, so the two praises for this tap are measured from here.
  const size_t praised = Multiple(C::CommonSucc);
  TapCar(nine.get(), nine->CorrectID());
  world.RunFor(1.9);
  ASSERT_TRUE(nine);
  // Still open at 1.9 s, since the two praises take 2 s. By 2.1 s the board has ended.
  EXPECT_FALSE(nine->IsGameEnd());
  world.RunFor(0.2);
  EXPECT_EQ(Multiple(C::CommonSucc), praised + 2);
  ASSERT_TRUE(nine);
  EXPECT_TRUE(nine->IsGameEnd()) << "no closing clip: the question ends after the praise";
  // The act moves on 1 s after its last board.
  world.RunFor(0.9);
  EXPECT_EQ(Nav()->CurrentProcedure, 4);
  world.RunFor(0.2);
  EXPECT_EQ(Nav()->CurrentProcedure, 5);
  EXPECT_NE(RecordFile().find(R"({"SceneID":4,"Finished":true})"), std::string::npos);
}

TEST_F(Act4Test, TheIdleLightComesAfterTenSecondsOnlyBeforeTheBoardsFirstTap) {
  UntilTaps();
  Task4ClickCarControl* six = Board(6);
  world.RunFor(3.1);
  EXPECT_EQ(LitCount(six), 0) << "the first light lasts 3 s";
  // Brings the total since the taps began to 9.8 s. The next 0.3 s passes the ten seconds.
  world.RunFor(10.0 - 3.1 - 0.2);
  EXPECT_EQ(LitCount(six), 0);
  world.RunFor(0.3);
  EXPECT_EQ(LitCount(six), 6);
  world.RunFor(5.0);
  EXPECT_EQ(LitCount(six), 6) << "it stays until a tap";
  AnswerRight(six);
  UntilFree(six);
  // Longer than the idle time, and nobody taps, so only the earlier tap on this board can keep the
  // light away.
  world.RunFor(10.5);
  EXPECT_EQ(LitCount(six), 0) << "the board has been tapped";
  AnswerRight(six);
  Task4ClickCarControl* nine = Board(9);
  UntilFree(nine);
  world.RunFor(10.5);
  // The first tap is remembered per board, so the taps on board 6 do not keep this light off.
  EXPECT_EQ(LitCount(nine), 9) << "the next board was not tapped yet";
}

TEST_F(Act4Test, TheReplayAsksTheQuestionAgainOnlyWhileTapsAreTaken) {
  OpenActFour();
  Task4ClickCarControl* six = Board(6);
  ASSERT_TRUE(world.RunUntil([&] { return Single(six->OneStateHintClickClip) == 1; }, 5.0));
  TapReplay();
  EXPECT_EQ(Single(six->OneStateHintClickClip), 1u) << "during the question";
  UntilFree(six);
  TapReplay();
  EXPECT_EQ(Single(six->OneStateHintClickClip), 2u);
  TapCar(six, WrongCar(six));
  TapReplay();
  EXPECT_EQ(Single(six->OneStateHintClickClip), 2u) << "during the answer";
  AnswerRight(six);
  ASSERT_TRUE(world.RunUntil([&] { return Single(six->TwoStateHintClickClip) == 1; }, 5.0));
  TapReplay();
  EXPECT_EQ(Single(six->TwoStateHintClickClip), 1u) << "during the next question";
  // The replay during the second question must not fall back to the first one.
  EXPECT_EQ(Single(six->OneStateHintClickClip), 2u);
  AnswerRight(six);
  Task4ClickCarControl* nine = Board(9);
  UntilFree(nine);
  TapReplay();
  // Once when it was asked and once by the replay.
  EXPECT_EQ(Single(nine->OneStateHintClickClip), 2u) << "the board now playing";
  AnswerRight(nine);
  AnswerRight(nine);
  ASSERT_TRUE(nine->IsGameEnd());
  // The act stays open for 1 s after its last board, and the replay button can be tapped only
  // while the page exists.
  ASSERT_NE(Act(), nullptr);
  TapReplay();
  EXPECT_EQ(Single(nine->TwoStateHintClickClip), 1u) << "after both boards";
}

TEST_F(Act4Test, MissingClipsAndAnAnswerTheBoardLacksAreLoggedAndTheNavigatorStaysUsable) {
  OpenActFour();
  Task4ClickCarControl* six = Board(6);
  // The clip names are read from the board, so the act has to be open first. They are removed
  // before the question is asked.
  RemoveClip(six->OneStateHintClickClip);
  RemoveClip(six->OneEndHintClip);
  RemoveClip(C::CommonSucc);
  // No car on a board of nine has this id, so its second question cannot be answered.
  Board(9)->TwoStateCorrectID = 42;
  AnswerRight(six);
  AnswerRight(six);
  ASSERT_TRUE(six->IsGameEnd()) << world.log().Joined();
  ASSERT_TRUE(world.RunUntil([&] { return Board(9)->CanClick; }, 10.0));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error,
                                   "[bus] act 4 board mCar9Control answers with a car it does not have"));
  // Answers the first question, which still has a valid car. The act then stands at the question
  // nobody can answer, and the test leaves from there.
  AnswerRight(Board(9));
  ASSERT_EQ(Board(9)->State, State::TWO);
  Nav()->BtnPreClicked();
  ASSERT_TRUE(world.RunUntil([&] { return OpenAct() == 3; }, 3.0));
  // The act was left before its end, so it must not be recorded.
  EXPECT_EQ(RecordFile().find(R"({"SceneID":4,)"), std::string::npos);
}

}  // namespace
}  // namespace orvo::bus
