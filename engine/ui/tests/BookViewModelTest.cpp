/*
 * Drives the page-turning model of a book through jumps, timed turns, drags and automatic
 * flipping, and compares the events it raises with the state it reports. The fixture turns the
 * three callbacks into one list of strings, so a test checks both the order of events and the
 * paper number each carries. Time passes only through Update, which takes seconds, so the tests
 * decide exactly how far a turn has come. Many tests clear the list after their setup so that only
 * the step under test is left in it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/BookViewModel.h"

namespace engine::ui {
namespace {

// Records the book's events as "start 2", "complete 2", "cancel 1".
struct BookFixture : ::testing::Test {
  // Papers count from 0, so with five of them the valid range is 0 to 4.
  BookViewModel book{5};
  std::vector<std::string> events;

  void SetUp() override {
    book.onFlipStart.push_back([this](int p) { events.push_back("start " + std::to_string(p)); });
    book.onFlipComplete.push_back([this](int p) { events.push_back("complete " + std::to_string(p)); });
    book.onFlipCancelled.push_back([this](int p) { events.push_back("cancel " + std::to_string(p)); });
  }
  using Events = std::vector<std::string>;
};

TEST_F(BookFixture, JumpRaisesStartThenCompleteWithTheNewPaper) {
  EXPECT_TRUE(book.JumpTo(3));
  EXPECT_EQ(book.currentPaper(), 3);
  EXPECT_EQ(events, (Events{"start 3", "complete 3"}));

  events.clear();
  // Three refusals: the paper already open, one past the last, and one below the first. None may
  // raise an event or move the book.
  EXPECT_FALSE(book.JumpTo(3));
  EXPECT_FALSE(book.JumpTo(5));
  EXPECT_FALSE(book.JumpTo(-1));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(book.currentPaper(), 3);
}

TEST_F(BookFixture, SilentJumpOpensThePaperAndRaisesNothing) {
  struct Case {
    int from;
    int to;
    bool accepted;
    int after;
  };
  // Unlike JumpTo, a silent jump to the paper already open (0 to 0) counts as accepted. A target
  // out of range leaves the starting paper open.
  const Case cases[] = {
      {3, 0, true, 0}, {0, 0, true, 0}, {2, 4, true, 4}, {2, 5, false, 2}, {2, -1, false, 2}};
  for (const auto& c : cases) {
    book.SetPaperSilently(c.from);
    events.clear();
    EXPECT_EQ(book.SetPaperSilently(c.to), c.accepted) << c.from << " -> " << c.to;
    EXPECT_EQ(book.currentPaper(), c.after) << c.from << " -> " << c.to;
    EXPECT_TRUE(events.empty()) << c.from << " -> " << c.to;
  }
}

TEST_F(BookFixture, SilentJumpDropsATurnInProgressWithoutFinishingIt) {
  book.SetPaperSilently(1);
  ASSERT_TRUE(book.TurnNext());
  // Stops halfway, so the turn from 1 to 2 is still running when the silent jump arrives.
  book.Update(book.turnDuration() / 2);
  events.clear();
  EXPECT_TRUE(book.SetPaperSilently(0));
  EXPECT_FALSE(book.IsTurning());
  // Twice the duration would be enough to finish the dropped turn. Had it survived, the paper
  // would no longer be 0 and an event would be in the list.
  book.Update(book.turnDuration() * 2);
  EXPECT_EQ(book.currentPaper(), 0);
  EXPECT_TRUE(events.empty());
}

TEST_F(BookFixture, AutomaticTurnCompletesAfterItsDuration) {
  book.SetTurnDuration(0.5f);
  ASSERT_TRUE(book.TurnNext());
  EXPECT_EQ(events, (Events{"start 1"}));
  EXPECT_EQ(book.targetPaper(), 1);
  EXPECT_FALSE(book.TurnNext());  // one turn at a time

  // 0.25 of 0.5 seconds is a progress of 0.5. The current paper stays at 0 until the turn
  // completes, while targetPaper already names 1.
  book.Update(0.25f);
  EXPECT_FLOAT_EQ(book.turnProgress(), 0.5f);
  EXPECT_EQ(book.currentPaper(), 0);
  book.Update(0.25f);
  EXPECT_EQ(events, (Events{"start 1", "complete 1"}));
  EXPECT_EQ(book.currentPaper(), 1);
  EXPECT_FALSE(book.IsTurning());

  ASSERT_TRUE(book.TurnPrevious());
  // The step is longer than the turn, which must still end exactly one paper back.
  book.Update(1.0f);
  EXPECT_EQ(book.currentPaper(), 0);
  EXPECT_EQ(events.back(), "complete 0");
}

TEST_F(BookFixture, NoTurnPastTheFirstOrLastPaper) {
  EXPECT_FALSE(book.TurnPrevious());
  EXPECT_FALSE(book.StartDrag(FlipSide::Left));
  book.JumpTo(4);
  events.clear();
  EXPECT_FALSE(book.TurnNext());
  EXPECT_FALSE(book.StartDrag(FlipSide::Right));
  EXPECT_TRUE(events.empty());
  // A book without papers has nothing to turn to, so the forward side is refused as well.
  EXPECT_FALSE(BookViewModel(0).CanFlip(FlipSide::Right));
}

TEST_F(BookFixture, ReleasedDragCompletesPastHalfwayAndFallsBackOtherwise) {
  struct Case {
    float progress;
    Events expected;
    int paper;
  };
  // A completed turn reports the new paper and a cancelled one the paper that stays open. Exactly
  // 0.5 still falls back, so completing needs more than half.
  const Case cases[] = {
      {0.7f, {"start 1", "complete 1"}, 1},
      {0.3f, {"start 1", "cancel 0"}, 0},
      {0.5f, {"start 1", "cancel 0"}, 0},
      {1.0f, {"start 1", "complete 1"}, 1},
  };
  for (const auto& c : cases) {
    // Returns to the first paper, since some cases leave the book on paper 1. The events this may
    // raise are cleared next.
    book.JumpTo(0);
    events.clear();
    ASSERT_TRUE(book.StartDrag(FlipSide::Right));
    book.UpdateDrag(c.progress);
    book.Update(10.0f);  // a held page does not move by itself
    EXPECT_EQ(book.state(), BookViewModel::State::Dragging);
    EXPECT_FLOAT_EQ(book.turnProgress(), c.progress);
    book.ReleaseDrag();
    // A released page may need time to settle. The limit of 60 frames, one second, makes a turn
    // that never ends fail the checks below instead of hanging the test.
    for (int frame = 0; frame < 60 && book.IsTurning(); ++frame) book.Update(1.0f / 60.0f);
    EXPECT_EQ(events, c.expected) << c.progress;
    EXPECT_EQ(book.currentPaper(), c.paper) << c.progress;
  }
}

TEST_F(BookFixture, AutoFlipTurnsEveryIntervalUntilTheEnd) {
  book.SetPaperCount(3);
  book.SetTurnDuration(0.5f);
  book.StartAutoFlip(2.0f);
  int frame = 0;
  std::vector<int> frames;
  // The listener reads the frame number by reference, which is why the counter is declared before
  // the loop and not in it.
  book.onFlipComplete.push_back([&](int) { frames.push_back(frame); });
  for (frame = 1; frame <= 40; ++frame) book.Update(0.25f);  // ten seconds
  EXPECT_EQ(events, (Events{"start 1", "complete 1", "start 2", "complete 2"}));
  // Turns start at frames 1 and 9 (two seconds apart) and take two frames each.
  EXPECT_EQ(frames, (std::vector<int>{3, 11}));
  EXPECT_FALSE(book.IsAutoFlipping());
  EXPECT_EQ(book.currentPaper(), 2);
}

TEST_F(BookFixture, DragStopsAutoFlip) {
  book.StartAutoFlip(1.0f, FlipSide::Right, 5.0f);
  ASSERT_TRUE(book.StartDrag(FlipSide::Right));
  EXPECT_FALSE(book.IsAutoFlipping());
  book.UpdateDrag(0.9f);
  book.ReleaseDrag();
  // Ten seconds would cover many one-second intervals, so staying on paper 1 shows that releasing
  // the drag does not bring automatic flipping back.
  for (int i = 0; i < 100; ++i) book.Update(0.1f);
  EXPECT_EQ(book.currentPaper(), 1);
}

}  // namespace
}  // namespace engine::ui
