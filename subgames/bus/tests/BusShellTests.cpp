// The sub-game's shell on the shipped content: the entrance opens the navigator on act 1 whatever the
// record holds; the buttons follow the record; completed acts are recorded once each; act 15's end goes
// to the hub once per visit; a damaged record is set aside; every act opens with its own music.
#include <gtest/gtest.h>

#include "subgames/bus/act1/Task1Page.h"
#include "subgames/bus/tests/BusWorld.h"
#include "subgames/kit/records/SubGameRecords.h"

namespace orvo::bus {
namespace {

using C = Constants;
using testing::RecordOf;
using testing::WriteFile;

// Tests the navigator and the record file together. A test writes the file before Enter, because
// the record is read on entry, then moves between acts and compares the file or the buttons with
// what the record should give. AutoNextTask ends act 1 without playing it, which keeps these tests
// apart from the acts' own rules.
class BusShellTest : public testing::BusVisit {
 protected:
  BusMainTaskRecordGlobalControl* Record() const {
    return OrvoFramework::GameMain::DataModel()->GetGlobalControl<BusMainTaskRecordGlobalControl>();
  }
  void RemoveTemplate(const std::string& page) {
    // Sets the entry to null instead of erasing it, so the address remains in the table with
    // nothing behind it. Call it before the page is opened.
    shell->assets["Assets/ProjectSpace/Bus/BundlePacks/Templates/UI/" + page + ".template"] = nullptr;
  }
  // Moves with "mBtnNext" until `act` is the current act.
  void NextUntil(int act) {
    while (Nav()->CurrentProcedure < act) {
      const int before = Nav()->CurrentProcedure;
      Nav()->BtnNextClicked();
      Settle();
      // Also ends the loop: if a click did not move the navigator on by one act, the condition
      // above would stay true for good.
      ASSERT_EQ(Nav()->CurrentProcedure, before + 1);
    }
  }
};

TEST_F(BusShellTest, AFirstVisitStartsAtActOneAndItsEndIsRecordedAndOpensActTwo) {
  Enter();
  EXPECT_FALSE(NextShown());
  EXPECT_FALSE(PreShown());
  EXPECT_FALSE(testing::fs::exists(RecordPath())) << "nothing is written before an act is done";
  EXPECT_TRUE(world.log().Contains("[page] open Task1Page"));

  Page<Task1Page>()->AutoNextTask();
  // Read before Settle on purpose: the record is written as soon as the act ends, while the change
  // of page needs time to finish.
  EXPECT_EQ(testing::ReadFile(RecordPath()), RecordOf({1}));
  EXPECT_TRUE(world.log().Contains("成功存储对象 " + RecordPath().string()));
  Settle();
  EXPECT_EQ(Nav()->CurrentProcedure, 2);
  EXPECT_TRUE(world.log().Contains("[page] destroy Task1Page"));
  EXPECT_TRUE(PreShown());
  EXPECT_FALSE(NextShown());
}

TEST_F(BusShellTest, AReturningChildStartsAtActOneAndSkipsThroughTheFinishedActs) {
  WriteFile(RecordPath(), RecordOf({1, 2, 3, 4, 5}));
  Enter();
  EXPECT_TRUE(world.log().Contains("成功读取对象 " + RecordPath().string()));
  struct Row {
    int act;
    bool next;
    bool pre;
  };
  // With acts 1 to 5 finished, next is offered on each of them and stops at act 6, the first that
  // is not done. The way back is missing on act 1 alone.
  const Row rows[] = {{1, true, false}, {2, true, true}, {3, true, true},
                      {4, true, true},  {5, true, true}, {6, false, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.act);
    ASSERT_EQ(Nav()->CurrentProcedure, row.act);
    EXPECT_EQ(NextShown(), row.next);
    EXPECT_EQ(PreShown(), row.pre);
    if (row.next) {
      // Taps the button itself, so its wiring is tested as well; NextUntil calls the handler
      // directly.
      testing::BusVisit::Tap(Nav()->GetVariable("mBtnNext"));
      Settle();
    }
  }
  EXPECT_EQ(shell->subTaskOverCalls, 0);
}

TEST_F(BusShellTest, AnActFinishedAgainKeepsOneEntryAndTheFirstOfTwoEntriesAnswers) {
  // Act 1 listed twice: the first entry (not finished) answers and is the one updated.
  WriteFile(
      RecordPath(),
      R"([{"SceneID":1,"Finished":false},{"SceneID":2,"Finished":true},{"SceneID":1,"Finished":true}])");
  Enter();
  EXPECT_FALSE(NextShown()) << "the first entry for act 1 says not finished";
  Page<Task1Page>()->AutoNextTask();
  EXPECT_EQ(testing::ReadFile(RecordPath()),
            R"([{"SceneID":1,"Finished":true},{"SceneID":2,"Finished":true},{"SceneID":1,"Finished":true}])");
  Settle();
  ASSERT_EQ(Nav()->CurrentProcedure, 2);
  // Act 2 is finished in the file, so next is offered here at once, although act 1 was completed
  // only a moment ago.
  EXPECT_TRUE(NextShown());

  // Back to act 1 and through it again: no new entry.
  Nav()->BtnPreClicked();
  Settle();
  ASSERT_EQ(OpenAct(), 1);
  ASSERT_NE(Page<Task1Page>(), nullptr);
  Page<Task1Page>()->AutoNextTask();
  EXPECT_EQ(Record()->Records().size(), 3u);
  Settle();
  EXPECT_EQ(Nav()->CurrentProcedure, 2);
}

TEST_F(BusShellTest, TheLastActNeverOffersNextAndReportsItsEndToTheHubOncePerVisit) {
  WriteFile(RecordPath(), RecordOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
  Enter();
  NextUntil(15);
  EXPECT_FALSE(NextShown());
  EXPECT_TRUE(PreShown());
  EXPECT_TRUE(Nav()->IsLastProcedure());
  // Act 15 ends through the navigator's next step, twice.
  Nav()->BtnNextClicked();
  // Called before Settle, so it meets the state the first call left behind. One report in total
  // shows that a double tap at the end does not reach the hub twice.
  Nav()->BtnNextClicked();
  Settle();
  EXPECT_EQ(shell->subTaskOverCalls, 1);
  EXPECT_EQ(Nav()->CurrentProcedure, 15);
}

TEST_F(BusShellTest, ADamagedRecordIsSetAsideAndKeptWhileTheVisitGoesOn) {
  WriteFile(RecordPath(), "[{\"SceneID\":1,");
  Enter();
  EXPECT_FALSE(NextShown());
  EXPECT_EQ(testing::ReadFile(RecordPath().string() + ".corrupt"), "[{\"SceneID\":1,");
  // Leaving saves the record again. The copy is compared once more afterwards, because that save
  // must not replace the text that was set aside.
  Leave();
  EXPECT_EQ(testing::ReadFile(RecordPath().string() + ".corrupt"), "[{\"SceneID\":1,");
}

TEST_F(BusShellTest, TheShutdownSaveWritesTheSameList) {
  WriteFile(RecordPath(), RecordOf({1, 2}));
  Enter();
  // Deleted after it was read, so whatever is found after Leave was written by the save on
  // leaving, from the list held in memory.
  testing::fs::remove(RecordPath());
  Leave();
  EXPECT_EQ(testing::ReadFile(RecordPath()), RecordOf({1, 2}));
}

TEST_F(BusShellTest, EachActHasItsMusicAndTheClosingActsMusicStopsBeforeTheNextStarts) {
  struct Row {
    int act;
    const char* address;
  };
  // 0 and 16 lie just outside acts 1 to 15 and get act 1's music, so an index out of range still
  // has a clip.
  const Row rows[] = {
      {0, C::BGMTask1}, {1, C::BGMTask1}, {2, C::BGMTask2}, {15, C::BGMTask15}, {16, C::BGMTask1}};
  Enter();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.act);
    Nav()->CurrentProcedure = row.act;
    EXPECT_EQ(Nav()->GetCurrentProcedureBGM(), row.address);
  }
  // The loop set the number without opening a page and left it at 16. It has to match the open act
  // again before act 1 is ended below.
  Nav()->CurrentProcedure = 1;
  Settle();
  EXPECT_TRUE(world.log().Contains("[sound] background " + testing::ClipName(C::BGMTask1)));

  // Act 1 done: act 2 opens, and act 1's music has stopped before act 2's starts.
  world.log().Clear();
  // The log has just been emptied, so the entries searched below come from this change of act and
  // not from the entry into the sub-game.
  Page<Task1Page>()->AutoNextTask();
  Settle();
  const auto entries = world.log().Entries();
  // Gives the position of the first entry containing the text, or -1. In a "stopped" entry that
  // word stands before the clip's name, so the search for a start does not match it.
  auto at = [&](const std::string& text) {
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].text.find(text) != std::string::npos) return static_cast<long>(i);
    return -1L;
  };
  const long stopped = at("[sound] background stopped " + testing::ClipName(C::BGMTask1));
  const long started = at("[sound] background " + testing::ClipName(C::BGMTask2));
  // Both entries must be found before their order is compared: a missing stop would be -1 and
  // would pass as earlier than the start.
  ASSERT_GE(stopped, 0) << world.log().Joined();
  ASSERT_GE(started, 0) << world.log().Joined();
  EXPECT_LT(stopped, started);
}

TEST_F(BusShellTest, AnActWhoseTemplateIsMissingIsLoggedAndTheNavigatorStillMoves) {
  RemoveTemplate("MainTask/Task2Page");
  WriteFile(RecordPath(), RecordOf({1, 2}));
  Enter();
  Nav()->BtnNextClicked();
  Settle();
  EXPECT_EQ(Nav()->CurrentProcedure, 2);
  // No page is open, yet the navigator stands on act 2. Its buttons work from the number and the
  // record, so the child can still go on or back.
  EXPECT_EQ(OpenAct(), 0);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "Task2Page"));
  EXPECT_TRUE(NextShown());
  Nav()->BtnPreClicked();
  Settle();
  EXPECT_EQ(OpenAct(), 1);
  EXPECT_EQ(testing::ReadFile(RecordPath()), RecordOf({1, 2})) << "the record stays";
}

}  // namespace
}  // namespace orvo::bus
