/*
 * Checks a station that runs batches of weighted procedures one after another, and a group that
 * fires once all its trigger sets are done. A procedure reports its end through Completed(), and
 * that same call updates the percentage, starts the next batch when the current one is finished,
 * and raises OnWorkerCompleted after the last. The tests therefore check results right after each
 * Completed(), with no waiting.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "foundation/procedures/CompletedTriggerGroup.h"
#include "foundation/procedures/ProcedureWorkerStation.h"

using namespace Dox44::Utils;

namespace {

// A procedure whose work only records that it started; the test completes it.
struct Manual {
  Procedure p;
  int starts = 0;
  explicit Manual(int point) : p(point) {
    // The lambda keeps this, so a Manual must stay at its address while its procedure can still be
    // started.
    p.Work = [this] { ++starts; };
  }
};

TEST(ProcedureWorkerStationTest, SerialBatchesReportFractions) {
  Manual a(1), b(3);
  ProcedureWorkerStation station;
  int ends = 0;
  station.OnWorkerCompleted += [&] { ++ends; };
  station.Add(a.p, AddProcedureType::Serial);
  station.Add(b.p, AddProcedureType::Serial);
  station.StartWork();
  EXPECT_EQ(a.starts, 1);
  EXPECT_EQ(b.starts, 0);
  EXPECT_THROW(station.Add(a.p, AddProcedureType::Serial), std::logic_error);
  float seenWhenBStarts = -1;
  // Swapped in after Add but before b's turn. It runs because the station works with the procedure
  // itself, not a copy. Inside it the share of a, 1 of 4 points, is already counted as 0.25.
  b.p.Work = [&] {
    ++b.starts;
    seenWhenBStarts = station.CompletionPercentage();
  };
  a.p.Completed();
  EXPECT_FLOAT_EQ(station.CompletionPercentage(), 0.25f);
  EXPECT_EQ(b.starts, 1);
  EXPECT_FLOAT_EQ(seenWhenBStarts, 0.25f);
  float atEnd = -1;
  // Read from the handler to show that the percentage is already 1 when the end is announced.
  station.OnWorkerCompleted += [&] { atEnd = station.CompletionPercentage(); };
  b.p.Completed();
  EXPECT_FLOAT_EQ(atEnd, 1.0f);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(station.IsWorking());
}

TEST(ProcedureWorkerStationTest, ParallelJoinsTheHeadBatch) {
  Manual a(1), b(1), c(1), d(1);
  ProcedureWorkerStation station;
  station.Add(a.p, AddProcedureType::Serial);
  station.Add(b.p, AddProcedureType::Serial);
  // Parallel joins the first batch, not the one added last: c and d run along with a, although b
  // was added just before them. The batches are {a, c, d} and then {b}.
  station.Add(c.p, AddProcedureType::Parallel);
  station.Add(d.p, AddProcedureType::Parallel);
  station.StartWork();
  EXPECT_EQ(a.starts + c.starts + d.starts, 3);
  EXPECT_EQ(b.starts, 0);
  a.p.Completed();
  c.p.Completed();
  EXPECT_EQ(b.starts, 0);
  // The last of the three lets b start. Three of four equal weights are done, hence 0.75.
  d.p.Completed();
  EXPECT_EQ(b.starts, 1);
  EXPECT_FLOAT_EQ(station.CompletionPercentage(), 0.75f);
}

TEST(ProcedureWorkerStationTest, SynchronousWorkAndRestartAfterTheEnd) {
  Procedure a(2), b(2);
  // Completes from within its own Work, so a is finished before b has been started. The batch must
  // not count as done at that point, or the end would be announced too early.
  a.Work = [&] { a.Completed(); };
  b.Work = [&] { b.Completed(); };
  ProcedureWorkerStation station;
  int ends = 0;
  station.OnWorkerCompleted += [&] { ++ends; };
  station.Add(a, AddProcedureType::Serial);
  station.Add(b, AddProcedureType::Parallel);
  station.StartWork();
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(station.IsWorking());
  EXPECT_FLOAT_EQ(station.CompletionPercentage(), 1.0f);
  // With nothing added there is no first batch to start, and StartWork throws.
  EXPECT_THROW(ProcedureWorkerStation().StartWork(), std::out_of_range);
}

TEST(ProcedureWorkerStationTest, CompletedProcedureCountsAsDoneWhenItsBatchStarts) {
  engine::LogCapture log;
  Manual a(1), done(1);
  // Finished before it is even added. The station has to count it without starting it, since
  // starting a finished procedure logs an error, as the last lines show.
  done.p.Completed();
  ProcedureWorkerStation station;
  int ends = 0;
  station.OnWorkerCompleted += [&] { ++ends; };
  station.Add(a.p, AddProcedureType::Serial);
  station.Add(done.p, AddProcedureType::Serial);
  station.StartWork();
  a.p.Completed();
  EXPECT_EQ(done.starts, 0);
  EXPECT_EQ(ends, 1);
  EXPECT_FLOAT_EQ(station.CompletionPercentage(), 1.0f);
  EXPECT_FALSE(log.Contains("Start a finished work."));
  done.p.StartWork();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Start a finished work."));
}

TEST(ProcedureWorkerStationTest, ZeroWeightReadsAsComplete) {
  Manual a(0), b(0);
  ProcedureWorkerStation station;
  station.Add(a.p, AddProcedureType::Serial);
  station.Add(b.p, AddProcedureType::Parallel);
  station.StartWork();
  a.p.Completed();
  // The total weight is 0, so there is no fraction to compute; the station reads 1 even though b
  // is still running.
  EXPECT_FLOAT_EQ(station.CompletionPercentage(), 1.0f);
}

TEST(CompletedTriggerGroupTest, FiresWhenEverySetIsDoneAndBeforeTheOneShot) {
  CompletedTriggerSet s1, s2;
  CompletedTriggerGroup group;
  std::vector<std::string> order;
  group.OnAllCompleted += [&] { order.push_back("all"); };
  group.Register(s1);
  group.Register(s2);
  s1.HandleCompletedCall([&] { order.push_back("first"); });
  // A set holds one handler at a time: this one replaces "first", which does not run.
  s1.HandleCompletedCall([&] { order.push_back("one-shot 1"); });
  s2.HandleCompletedCall([&] { order.push_back("one-shot 2"); });
  s1.SetCompleted();
  EXPECT_FALSE(group.IsAllCompleted);
  // The group hears of the completion before the set runs its own handler, so "all" comes ahead of
  // "one-shot 2".
  s2.SetCompleted();
  EXPECT_TRUE(group.IsAllCompleted);
  EXPECT_EQ(order, std::vector<std::string>({"one-shot 1", "all", "one-shot 2"}));
  s2.SetCompleted();  // the group's handler removed itself; no second one-shot either
  EXPECT_EQ(order.size(), 3u);

  CompletedTriggerGroup empty;
  int fired = 0;
  empty.OnAllCompleted += [&] { ++fired; };
  CompletedTriggerSet pre;
  // Completing a set before it is registered does not count for the group. Only the SetCompleted
  // after Register fires it.
  pre.SetCompleted();
  empty.Register(pre);
  EXPECT_EQ(fired, 0);
  pre.SetCompleted();
  EXPECT_EQ(fired, 1);
}

}  // namespace
