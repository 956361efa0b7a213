// Act 3 on the shipped content: the boards' sequences and the child's taps, the replay, the countdown
// with its colours and give-backs, and the act's two ways to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "subgames/bus/act3/Task3Page.h"
#include "subgames/bus/tests/BusWorld.h"

namespace orvo::bus {
namespace {

using C = Constants;
using Progress = CurTaskProgress;

// Plays act 3 by tapping the real page while simulated time runs. The helpers read the turn from
// two lists on the board: RandomCarIDs is the sequence shown, and ClickedCarIDs holds the right
// taps so far. The length of the second is the position of the next car to tap.
class Act3Test : public testing::BusVisit {
 protected:
  Task3Page* Act() const { return Page<Task3Page>(); }
  // A count other than 4 or 6 gives the nine-car board.
  CarConntrol* Board(int cars) const {
    return cars == 4 ? Act()->Car4Control : cars == 6 ? Act()->Car6Control : Act()->Car9Control;
  }
  Task3TimeControl* Clock() const { return Act()->TimeControl; }

  // Opens act 3 (acts 1 and 2 recorded).
  void OpenActThree() {
    EnterAndOpen(3, 2);
  }
  // Opens act 3 and waits until the first board takes taps.
  void UntilWaiting(int cars = 4) {
    OpenActThree();
    // ASSERT macros return from the enclosing function, so helpers that use them must return void,
    // and a failure here leaves only the helper.
    ASSERT_TRUE(world.RunUntil([&] { return Board(cars)->IsCanRest(); }, 30.0)) << world.log().Joined();
  }
  // Log lines that are exactly this text.
  size_t Lines(const std::string& text) {
    const auto entries = world.log().Entries();
    return static_cast<size_t>(
        std::count_if(entries.begin(), entries.end(), [&](const engine::LogEntry& e) { return e.text == text; }));
  }
  // The board logs one such line per highlight, so the count says how often the car has lit up
  // since the log began.
  size_t Shown(int id) { return Lines(std::to_string(id) + " 高亮"); }
  size_t AllShown() {
    size_t n = 0;
    // Ids 1 to 9 cover the largest board, so the sum spans all three boards. It keeps growing
    // through the act: 3 after the first sequence, 6 after the second.
    for (int id = 1; id <= 9; ++id) n += Shown(id);
    return n;
  }
  void TapCar(CarConntrol* board, int id) { Tap(board->GetCarByID(id)->sceneObject()); }
  // With the sequence 3, 1, 4 and one right tap, the index is 1 and the answer is car 1. Once the
  // turn is complete the index is past the end and at() throws, so ask only while a tap is still
  // due.
  int Expected(CarConntrol* board) const { return board->RandomCarIDs.at(board->ClickedCarIDs.size()); }
  int WrongCar(CarConntrol* board) const {
    // Compares with the car due now, so it also needs an unfinished turn. The result is 0 when no
    // car differs.
    for (const auto& car : board->Cars)
      if (car->CarID != Expected(board)) return car->CarID;
    return 0;
  }
  // Taps the rest of the turn's sequence and waits until the turn has ended.
  void FinishTurn(CarConntrol* board) {
    while (board->ClickedCarIDs.size() < board->RandomCarIDs.size()) TapCar(board, Expected(board));
    // The loop above ends only if every tap is accepted, so the board must already be waiting for
    // taps. A turn ends 2.7 s after its last right car, within the 5 s allowed, and the last turn
    // may show as the end of the game instead.
    ASSERT_TRUE(world.RunUntil([&] { return board->CheckLoopEnd() || board->IsGameEnd(); }, 5.0));
  }
  // Plays every turn of the board.
  void PlayBoard(int cars) {
    CarConntrol* board = Board(cars);
    while (!board->IsGameEnd()) {
      // Waits out the sequence being shown. The board may also end during this wait, and then
      // there is nothing to tap.
      ASSERT_TRUE(world.RunUntil([&] { return board->IsCanRest() || board->IsGameEnd(); }, 30.0))
          << world.log().Joined();
      if (board->IsGameEnd()) break;
      FinishTurn(board);
      // Gives the board two frames to act on the ended turn before the loop looks at its flags
      // again.
      world.Step(2);
    }
  }
  void PlayAllBoards() {
    // The order is the act's own. A board must be active before it is played, because the next one
    // appears only after the one before it has ended.
    for (int cars : {4, 6, 9}) {
      ASSERT_TRUE(world.RunUntil([&] { return Board(cars)->sceneObject()->activeInHierarchy(); }, 10.0));
      PlayBoard(cars);
    }
    ASSERT_TRUE(world.RunUntil([&] { return Act()->curTaskProgress == Progress::End; }, 5.0));
  }
  bool TimeUpShown() const { return Act()->GetNodeActive("mTimeUp"); }
  void TapReplay() { Tap(Act()->GetVariable("mBtnRestartGame")); }
  int Records(int act) const {
    const std::string text = RecordFile();
    // The comma closes the number, so a search for act 3 looks for {"SceneID":3, and would not
    // match an act 30.
    const std::string entry = R"({"SceneID":)" + std::to_string(act) + ",";
    int n = 0;
    // Searching on from one past the last hit counts every entry, so an act recorded twice gives
    // 2.
    for (size_t at = text.find(entry); at != std::string::npos; at = text.find(entry, at + 1)) ++n;
    return n;
  }
};

// Adds the seed parameter to the fixture, so the same playthrough runs over different draws.
class Act3Seeds : public Act3Test, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(Act3Seeds, EachBoardShowsTwoSequencesOfThreeDistinctCarsAndTheActEndsWithThePraise) {
  // Must come before the act opens, because the boards draw their sequences from this generator
  // afterwards.
  engine::Random::InitState(GetParam());
  OpenActThree();
  std::vector<std::vector<int>> sequences;
  for (int cars : {4, 6, 9}) {
    SCOPED_TRACE(cars);
    CarConntrol* board = Board(cars);
    ASSERT_TRUE(world.RunUntil([&] { return board->sceneObject()->activeInHierarchy(); }, 30.0));
    while (!board->IsGameEnd()) {
      ASSERT_TRUE(world.RunUntil([&] { return board->IsCanRest() || board->IsGameEnd(); }, 30.0));
      if (board->IsGameEnd()) break;
      // A copy, since the board replaces its own list when the next turn draws.
      const std::vector<int> shown = board->RandomCarIDs;
      sequences.push_back(shown);
      // The set drops repeats: a draw of 2, 5, 2 would leave a size of 2.
      EXPECT_EQ(std::set<int>(shown.begin(), shown.end()).size(), 3u) << "three distinct cars";
      for (int id : shown) {
        EXPECT_GE(id, 1);
        EXPECT_LE(id, cars);
      }
      for (int other : {4, 6, 9})
        EXPECT_EQ(Board(other)->sceneObject()->activeSelf(), other == cars) << "one board at a time";
      // Taps the whole sequence in order, which lets the board draw its next turn or end.
      FinishTurn(board);
      world.Step(2);
    }
    EXPECT_EQ(board->CurrentLoopSelectNumberOfTimes, 2);
  }
  // Three boards with two turns each.
  EXPECT_EQ(sequences.size(), 6u);
  size_t highlights = 0;
  for (int id = 1; id <= 9; ++id) {
    EXPECT_EQ(Shown(id), Lines(std::to_string(id) + " 隐藏高亮")) << "every highlight is taken off, car " << id;
    highlights += Shown(id);
  }
  // Six sequences of three cars make 18. A replay would add three more, but none is tapped here.
  EXPECT_EQ(highlights, 18u) << "each car of each sequence once";
  EXPECT_EQ(world.log().Count("[bus] act 3 sequence:"), 6u);
  ASSERT_TRUE(world.RunUntil([&] { return Nav()->CurrentProcedure == 4; }, 10.0)) << world.log().Joined();
  EXPECT_EQ(Single(C::CommonTaiBangLa), 1u);
  EXPECT_EQ(Records(3), 1);
  // Wrong taps play this clip too, but those are counted by Multiple. Single counts the one played
  // when the time runs out.
  EXPECT_EQ(Single(C::CommonError), 0u) << "the time was not up";
}

// Fixed seeds make a failing sequence come up again on the next run.
INSTANTIATE_TEST_SUITE_P(Seeds, Act3Seeds, ::testing::Values(1u, 7u, 2024u));

TEST_F(Act3Test, AWrongTapShakesTheCarAndKeepsThePositionAndTapsAfterTheLastRightCarDoNothing) {
  UntilWaiting();
  CarConntrol* board = Board(4);
  // One right tap comes first, so that the wrong tap has some progress it could lose.
  TapCar(board, Expected(board));
  ASSERT_EQ(board->ClickedCarIDs.size(), 1u);
  EXPECT_EQ(Multiple(C::CommonSucc), 1u);
  const int wrong = WrongCar(board);
  TapCar(board, wrong);
  EXPECT_EQ(Multiple(C::CommonError), 1u);
  auto* animator = board->GetCarByID(wrong)->sceneObject()->GetComponent<engine::anim::Animator>();
  ASSERT_NE(animator, nullptr);
  // The animator needs a frame to enter the state the tap asked for.
  world.Step(1);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Shake"));
  EXPECT_EQ(board->ClickedCarIDs.size(), 1u) << "the progress is kept";
  // Together with the single step above this stays just under two seconds after the wrong tap. The
  // next 0.3 s goes past it.
  world.RunFor(1.8);
  EXPECT_EQ(Multiple(C::CommonZaiXCiangXiangBa), 0u) << "not before two seconds";
  world.RunFor(0.3);
  EXPECT_EQ(Multiple(C::CommonZaiXCiangXiangBa), 1u);
  // The sequence goes on from where it was.
  TapCar(board, Expected(board));
  EXPECT_EQ(board->ClickedCarIDs.size(), 2u);
  EXPECT_EQ(Multiple(C::CommonSucc), 2u);
  // Once the turn is complete, taps before the next turn do nothing.
  TapCar(board, Expected(board));
  ASSERT_EQ(board->ClickedCarIDs.size(), 3u);
  // Taps every car of the board, right and wrong alike, so a board still listening would add to
  // one of the two clip counts below.
  for (const auto& car : board->Cars) TapCar(board, car->CarID);
  EXPECT_EQ(board->ClickedCarIDs.size(), 3u);
  EXPECT_EQ(Multiple(C::CommonSucc), 3u);
  EXPECT_EQ(Multiple(C::CommonError), 1u);
  EXPECT_FALSE(board->CheckLoopEnd()) << "the turn ends 2.7 s after its last right car";
}

TEST_F(Act3Test, TheReplayShowsTheSequenceAgainOnlyWhileTheBoardWaitsForTaps) {
  OpenActThree();
  CarConntrol* board = Board(4);

  // Before the first board: nothing.
  ASSERT_EQ(Act()->curTaskProgress, Progress::Init);
  TapReplay();
  world.RunFor(1.0);
  EXPECT_EQ(AllShown(), 0u);

  // While the sequence is shown: nothing more than the sequence itself.
  ASSERT_TRUE(world.RunUntil([&] { return AllShown() == 1; }, 30.0));
  // Exactly one highlight has been logged, so the car lit now is the first of the sequence.
  Task3Car* first = board->GetCarByID(board->RandomCarIDs.front());
  EXPECT_TRUE(first->AlphaObj()->activeSelf());
  ASSERT_NE(first->ShownFace(), nullptr) << "one face shows while it is highlighted";
  world.RunFor(1.0);
  EXPECT_FALSE(first->AlphaObj()->activeSelf());
  EXPECT_EQ(first->ShownFace(), nullptr);
  // Falls in the middle of the sequence. Had it started the sequence over, the total below would
  // be more than three.
  TapReplay();
  ASSERT_TRUE(world.RunUntil([&] { return board->IsCanRest(); }, 10.0));
  EXPECT_EQ(AllShown(), 3u);

  // While waiting: the same sequence again, the right taps so far kept, each later tap counted once.
  const std::vector<int> sequence = board->RandomCarIDs;
  TapCar(board, Expected(board));
  TapReplay();
  // The replay shuts the board in the same tap, so the wait below really covers the second
  // showing.
  EXPECT_FALSE(board->IsCanRest()) << "no taps while it is shown";
  ASSERT_TRUE(world.RunUntil([&] { return board->IsCanRest(); }, 10.0));
  // Once in the turn itself and once in the replay.
  for (int id : sequence) EXPECT_EQ(Shown(id), 2u) << id;
  EXPECT_EQ(board->RandomCarIDs, sequence);
  ASSERT_EQ(board->ClickedCarIDs.size(), 1u);
  TapCar(board, Expected(board));
  // If the replay made the board listen twice, this one tap would be handled twice: first as the
  // right second car, then as a wrong third one. The counts here and below rule that out.
  EXPECT_EQ(board->ClickedCarIDs.size(), 2u) << "one tap, one car";
  EXPECT_EQ(Multiple(C::CommonSucc), 2u);
  EXPECT_EQ(Multiple(C::CommonError), 0u) << "a right tap is not answered a second time as a wrong one";

  // After the turn's last right car: nothing, and the next turn starts as usual.
  TapCar(board, Expected(board));
  // Six by now, three from the turn and three from its replay.
  const size_t before = AllShown();
  TapReplay();
  world.RunFor(1.0);
  EXPECT_EQ(AllShown(), before);
  ASSERT_TRUE(world.RunUntil([&] { return board->IsCanRest(); }, 10.0));
  // Only the new turn's three highlights are added, so the ignored replay was not saved up for
  // later either.
  EXPECT_EQ(AllShown(), before + 3);
  TapCar(board, Expected(board));
  EXPECT_EQ(board->ClickedCarIDs.size(), 1u) << "the new turn's taps count once";
  EXPECT_EQ(Multiple(C::CommonError), 0u);

  // During the end: nothing.
  FinishTurn(board);
  // The call above finished board 4's second and last turn, so this one only waits for the board
  // to end.
  PlayBoard(4);
  PlayBoard(6);
  PlayBoard(9);
  ASSERT_TRUE(world.RunUntil([&] { return Act()->curTaskProgress == Progress::End; }, 5.0));
  // Taken after the act has reached its end, so any later highlight could come only from the
  // replay button.
  const size_t atEnd = AllShown();
  TapReplay();
  world.RunFor(1.5);
  EXPECT_EQ(AllShown(), atEnd);
}

TEST_F(Act3Test, TheClockShowsTheSecondsLeftInTheColourOfTheShareLeft) {
  OpenActThree();
  ASSERT_TRUE(world.RunUntil([&] { return Clock()->StartC; }, 30.0));
  const engine::Color white = engine::Color::White();
  // One moment of the countdown: the seconds used, then the text, colour and share of the picture
  // expected for them.
  struct Row {
    float elapsed;
    const char* text;
    engine::Color color;
    float share;
  };
  // The text rounds to the nearest second: 60 - 11.9 = 48.1 and 60 - 12.5 = 47.5 both give 48S.
  // The colour follows the exact share instead, so those two rows differ: 0.802 is still white and
  // 0.792 is not. The next pair does the same around one half, with 0.502 and 0.483. A negative
  // time is possible because the give-backs can exceed the time used.
  const std::vector<Row> rows = {
      {0.0f, "60S", white, 1.0f},
      {11.9f, "48S", white, 1.0f - 11.9f / 60.0f},
      {12.5f, "48S", Clock()->CenterColor, 1.0f - 12.5f / 60.0f},
      {29.9f, "30S", Clock()->CenterColor, 1.0f - 29.9f / 60.0f},
      {31.0f, "29S", Clock()->EndColor, 1.0f - 31.0f / 60.0f},
      {-2.0f, "62S", white, 62.0f / 60.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.elapsed);
    // Sets the time and redraws by hand. No frame runs in between, so the clock cannot move on
    // before the checks.
    Clock()->CurTime = row.elapsed;
    Clock()->SetUIElement();
    EXPECT_EQ(Clock()->ProgressTxt->text, row.text);
    EXPECT_EQ(Clock()->ProgressTxt->color, row.color);
    // The picture cannot be fuller than full.
    EXPECT_NEAR(Clock()->ProgressImage->fillAmount(), std::min(row.share, 1.0f), 1e-4);
  }
}

TEST_F(Act3Test, TheClockStartsAtSixtySecondsWithTheFirstBoardAndGivesFiveBackAtTheNextTwo) {
  OpenActThree();
  ASSERT_TRUE(world.RunUntil([&] { return Clock()->StartC; }, 30.0));
  EXPECT_EQ(Clock()->ProgressTxt->text, "60S");
  EXPECT_EQ(Clock()->ProgressTxt->color, engine::Color::White());
  EXPECT_EQ(Act()->curTaskProgress, Progress::StartCar4);
  // The moment at which the elapsed time was zero. Until something is given back, CurTime equals
  // the time now minus this.
  const double started = engine::Time::timeAsDouble() - Clock()->CurTime;
  const double frame = world.dt();
  for (int cars : {4, 6}) {
    SCOPED_TRACE(cars);
    PlayBoard(cars);
    const Progress next = cars == 4 ? Progress::StartCar6 : Progress::StartCar9;
    ASSERT_TRUE(world.RunUntil([&] { return Act()->curTaskProgress == next; }, 5.0));
    // The give-backs add up. If 40 s have passed when board 9 starts, the clock has used only 40 -
    // 10 = 30 s.
    const double givenBack = cars == 4 ? 5.0 : 10.0;
    // Two frames of slack, since the clock and the wait each move in whole frames.
    EXPECT_NEAR(Clock()->CurTime, engine::Time::timeAsDouble() - started - givenBack, 2 * frame);
  }
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Debug, "[bus] act 3 countdown 60S"));
}

TEST_F(Act3Test, TimeUpComesOnceAtSixtySecondsAndEndsTheAct) {
  UntilWaiting();
  ASSERT_TRUE(Clock()->StartC);
  // The clock already ran while the first sequence was shown, so the rest is computed from CurTime
  // rather than taken as 60 s.
  const float left = Clock()->TotalTime - Clock()->CurTime;
  // Stops 0.1 s short of the end. The next 0.2 s crosses it.
  world.RunFor(left - 0.1);
  EXPECT_FALSE(TimeUpShown());
  world.RunFor(0.2);
  EXPECT_TRUE(TimeUpShown());
  EXPECT_FALSE(Clock()->StartC) << "the clock is not restarted";
  EXPECT_EQ(Single(C::CommonError), 1u);
  ASSERT_TRUE(world.RunUntil([&] { return Nav()->CurrentProcedure == 4; }, 10.0));
  // Checked again after the act has moved on, so a second time-up during the ending would show
  // here.
  EXPECT_EQ(Single(C::CommonError), 1u);
  EXPECT_EQ(Records(3), 1);
}

TEST_F(Act3Test, TimeRunningOutAfterTheLastBoardChangesNothing) {
  OpenActThree();
  PlayAllBoards();
  // Leaves 0.05 s on a clock that is still running, so that it runs out during the ending that the
  // last board has already begun.
  Clock()->CurTime = Clock()->TotalTime - 0.05f;
  world.Step(3);
  EXPECT_FALSE(Clock()->StartC) << "the clock ran out";
  EXPECT_FALSE(TimeUpShown());
  ASSERT_TRUE(world.RunUntil([&] { return Nav()->CurrentProcedure == 4; }, 10.0));
  // The time-up's clip must stay silent too, not only its picture.
  EXPECT_EQ(Single(C::CommonError), 0u);
  EXPECT_EQ(Records(3), 1);
}

TEST_F(Act3Test, BothEndsInOneFrameRecordTheActOnceAndOpenOnlyTheNextAct) {
  UntilWaiting();
  Task3Page* page = Act();
  page->AutoNextTask();  // the time-up's end
  page->AutoNextTask();  // the last board's end, in the same frame
  world.Step(3);
  // A second advance would have taken the navigator past act 4, and a second record would show in
  // the count below.
  EXPECT_EQ(Nav()->CurrentProcedure, 4);
  EXPECT_EQ(Records(3), 1);
}

TEST_F(Act3Test, ABoardWithTooFewDistinctCarsLogsTheDrawAndEndsSoTheActGoesOn) {
  OpenActThree();
  // Board 4's cars all answer to one id: no three distinct cars to draw.
  for (const auto& car : Board(4)->Cars) car->CarID = 1;
  // Fails the draw the other way: board 4 has enough cars but one id, while this board has only
  // two cars. Both changes must be made before the boards draw.
  Board(6)->Cars.resize(2);
  // Nobody taps here, so board 9 is reached only if the two boards before it end by themselves.
  ASSERT_TRUE(world.RunUntil([&] { return Board(9)->IsCanRest(); }, 40.0)) << world.log().Joined();
  EXPECT_EQ(world.log().Count("List中至少需要有3个元素"), 2u);
  EXPECT_TRUE(Board(4)->IsGameEnd());
  EXPECT_TRUE(Board(6)->IsGameEnd());
  EXPECT_EQ(AllShown(), 3u) << "only board 9 showed a sequence";
  PlayBoard(9);
  ASSERT_TRUE(world.RunUntil([&] { return Nav()->CurrentProcedure == 4; }, 10.0));
}

TEST_F(Act3Test, MissingClipsAndACarWithoutItsSoundDoNotStopTheAct) {
  RemoveClip(C::Task3JinTian);
  RemoveClip(C::Task3GaiNiLa);
  RemoveClip(C::CommonTaiBangLa);
  OpenActThree();
  // The odd cars sound while highlighted, the even ones are silent.
  ASSERT_TRUE(world.RunUntil([&] { return Board(4)->IsCanRest(); }, 30.0)) << world.log().Joined();
  // A reference to the board's own list, so it must be used before the next turn changes it.
  const auto& ids = Board(4)->RandomCarIDs;
  const size_t odd = static_cast<size_t>(std::count_if(ids.begin(), ids.end(), [](int id) { return id % 2 == 1; }));
  // The draw is not seeded, so the expected number is taken from it: 1, 4, 3 gives two sounds.
  EXPECT_EQ(Multiple(C::CommonLaBa), odd);
  PlayAllBoards();
  ASSERT_TRUE(world.RunUntil([&] { return Nav()->CurrentProcedure == 4; }, 10.0));
  EXPECT_EQ(Records(3), 1);
}

TEST_F(Act3Test, LeavingForTheActBeforeStopsItsBoardsAndRecordsNothing) {
  UntilWaiting();
  Nav()->BtnPreClicked();
  ASSERT_TRUE(world.RunUntil([&] { return OpenAct() == 2; }, 3.0));
  const size_t shown = AllShown();
  // Longer than the whole 60 s countdown, so a clock or a sequence left running would show itself
  // by a record, a highlight or a change of act.
  world.RunFor(70.0);
  EXPECT_EQ(AllShown(), shown);
  EXPECT_EQ(Records(3), 0);
  EXPECT_EQ(Nav()->CurrentProcedure, 2);
}

}  // namespace
}  // namespace orvo::bus
