/*
 * Drives coroutine jobs frame by frame and checks when their steps, pauses, kills and completion
 * callbacks take place. Two clocks are involved: world.Step moves the frames that resume a job,
 * while timer_.Advance moves a hand-driven timer that carries out delayed kills on its own thread.
 * After an advance, WaitIdle has to return before results are read. The second fixture tests
 * delayed calls and uses longer frames.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "foundation/runtime/Job.h"
#include "foundation/runtime/WorkerTimer.h"
#include "foundation/runtime/Yielders.h"

using namespace Dox44::Utils;

namespace {

// Each number is logged before the yield, so the log tells how far the job has come. The log is
// held by reference and must outlive the routine.
StepRoutine Steps(std::vector<int>& log, int count) {
  for (int i = 1; i <= count; ++i) {
    log.push_back(i);
    co_yield nullptr;
  }
}

// This routine has no end of its own, so a job that runs it ends only from outside.
StepRoutine Forever(int& steps) {
  for (;;) {
    ++steps;
    co_yield nullptr;
  }
}

class JobTest : public engine::testing::WorldTest {
 protected:
  // The earlier timer is kept and put back in TearDown, which runs before timer_ is destroyed; the
  // installed pointer therefore never outlives its timer.
  void SetUp() override { previous_ = WorkerTimer::Install(&timer_); }
  void TearDown() override { WorkerTimer::Install(previous_); }
  WorkerTimer timer_{WorkerTimer::ManualTime{}};
  WorkerTimer* previous_ = nullptr;
};

TEST_F(JobTest, MakeRunsNothingInTheCallingFrame) {
  std::vector<int> log;
  std::vector<bool> completions;
  Job job = Job::Make(Steps(log, 3));
  job.OnComplete() += [&](bool killed) { completions.push_back(killed); };
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(job.Running());
  world.Step();
  EXPECT_EQ(log, (std::vector<int>{1}));
  world.Step(2);
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
  // Three steps are logged, but the routine still waits at its third yield. It must be resumed
  // once more to reach its end, so completion comes in a later frame.
  EXPECT_TRUE(completions.empty());
  world.Step(3);
  EXPECT_EQ(completions, (std::vector<bool>{false}));
  EXPECT_FALSE(job.Running());
}

TEST_F(JobTest, MakeImmediatelyRunsFirstStepInsideTheCall) {
  std::vector<int> log;
  Job job = Job::MakeImmediately(Steps(log, 3));
  EXPECT_EQ(log, (std::vector<int>{1}));
  world.Step();
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
}

TEST_F(JobTest, PreparedJobWaitsForStart) {
  std::vector<int> log;
  // The last argument leaves the job unstarted. Start then runs the first step inside the call,
  // without waiting for a frame.
  Job job = Job::Make(Steps(log, 1), false, true);
  world.Step(2);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(job.Running());
  job.Start();
  EXPECT_EQ(log, (std::vector<int>{1}));
}

TEST_F(JobTest, PauseHoldsAndKillWhilePausedEnds) {
  int steps = 0;
  std::vector<bool> completions;
  Job job = Job::MakeImmediately(Forever(steps));
  job.OnComplete() += [&](bool killed) { completions.push_back(killed); };
  job.Pause();
  world.Step(3);
  EXPECT_EQ(steps, 1);
  job.Unpause();
  world.Step();
  EXPECT_EQ(steps, 2);
  job.Pause();
  world.Step();
  // Killing also lifts the pause, so the job can finish and report true in the next frame without
  // running its body again.
  job.Kill();
  EXPECT_FALSE(job.Paused());
  world.Step();
  EXPECT_EQ(steps, 2);  // not advanced again
  EXPECT_EQ(completions, (std::vector<bool>{true}));
}

TEST_F(JobTest, DelayedKillFiresOnTheTimerAtTimeScaleZero) {
  int steps = 0;
  std::vector<bool> completions;
  // Scaled time stands still here, yet frames still resume the job. The kill delay of 0.5 s is
  // counted by the timer as 500 ms: 499 is too early and one more makes it due.
  engine::Time::SetTimeScale(0);
  Job job = Job::Make(Forever(steps));
  job.OnComplete() += [&](bool killed) { completions.push_back(killed); };
  job.Kill(0.5f);
  world.Step(5);
  timer_.Advance(499);
  ASSERT_TRUE(timer_.WaitIdle());
  world.Step();
  EXPECT_TRUE(job.Running());
  const int before = steps;
  EXPECT_GT(before, 0);
  timer_.Advance(1);
  ASSERT_TRUE(timer_.WaitIdle());
  EXPECT_FALSE(job.Running());  // set on the timer thread
  // The flag changes at once, but the callback waits for the next frame and so does not run on the
  // timer thread.
  EXPECT_TRUE(completions.empty());
  world.Step();
  EXPECT_EQ(steps, before);
  EXPECT_EQ(completions, (std::vector<bool>{true}));
}

TEST_F(JobTest, StopKillsOnlyJobsOfThatOwner) {
  auto* a = world.Create("a");
  auto* b = world.Create("b");
  int sa = 0, sb = 0, sn = 0;
  Job ja = Job::Make(Forever(sa), a);
  Job jb = Job::Make(Forever(sb), b);
  Job jn = Job::Make(Forever(sn));
  // Three jobs exist but two are listed, because a job without an owner is not entered.
  EXPECT_EQ(JobManager::Jobs().size(), 2u);
  world.Step();
  JobManager::Stop(a);
  world.Step();
  EXPECT_FALSE(ja.Running());
  EXPECT_TRUE(jb.Running());
  EXPECT_TRUE(jn.Running());
  EXPECT_EQ(JobManager::Jobs().size(), 1u);  // the ended job left the list
}

TEST_F(JobTest, StopAllEndsLoopsWithoutCompletion) {
  int steps = 0;
  bool completed = false;
  Job job = Job::Make(Forever(steps), world.Create("owner"));
  job.OnComplete() += [&](bool) { completed = true; };
  world.Step(2);
  // Unlike Kill, this drops the routines outright, so no completion callback follows.
  JobManager::Instance()->StopAll();
  const int before = steps;
  world.Step(3);
  EXPECT_EQ(steps, before);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(JobManager::Jobs().empty());
}

TEST_F(JobTest, StartAsRoutineResumesCallerAtTheEnd) {
  struct Host : engine::Behaviour {};
  auto* host = world.CreateWith<Host>("host");
  std::vector<int> log;
  bool after = false;
  Job job = Job::Make(Steps(log, 2), false, true);
  // The job and the flag are passed as parameters because a coroutine keeps those in its own
  // frame. Captures would be gone with the temporary lambda at the first suspension.
  host->StartRoutine([](Job j, bool& flag) -> engine::Routine {
    co_await j.StartAsRoutine();
    flag = true;
  }(job, after));
  EXPECT_EQ(log, (std::vector<int>{1}));
  world.Step(3);
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  EXPECT_TRUE(after);
}

// The fixture is itself the world, so tests call Step directly. Frames of 0.25 s are exact in
// binary and add up without rounding error.
class JobUtilsTest : public engine::testing::TestWorld, public ::testing::Test {
 public:
  JobUtilsTest() : engine::testing::TestWorld(Options{0.25, 12345, 0.02}) {}
};

TEST_F(JobUtilsTest, DelayIsOneFramePlusScaledSeconds) {
  int runs = 0;
  int64_t ranAt = -1;
  JobUtils::Delay(2, [&] {
    ++runs;
    ranAt = engine::Time::frameCount();
  });
  EXPECT_EQ(runs, 0);
  const int64_t start = engine::Time::frameCount();
  // Twenty frames go well past the ninth, where the call is due, so a second run would show up in
  // the count.
  Step(20);
  EXPECT_EQ(runs, 1);
  // The first frame starts the wait; 2 s of 0.25 s frames follow.
  EXPECT_EQ(ranAt - start, 1 + 8);
}

TEST_F(JobUtilsTest, DelayCountsScaledTime) {
  engine::Time::SetTimeScale(0.5f);
  int runs = 0;
  JobUtils::Delay(1, [&] { ++runs; });
  // At half speed a frame adds 0.125 s, so 1 s takes eight frames after the first one. Eight
  // frames in all are one too few.
  Step(1 + 7);
  EXPECT_EQ(runs, 0);
  Step(1);
  EXPECT_EQ(runs, 1);
}

TEST_F(JobUtilsTest, DelayNextFrameRunsAtTheEndOfTheNextFrame) {
  int runs = 0;
  JobUtils::DelayNextFrame([&] { ++runs; });
  EXPECT_EQ(runs, 0);
  Step();
  EXPECT_EQ(runs, 1);
}

TEST(WorkerTimerTest, FiresOnItsOwnThreadWhenDue) {
  WorkerTimer timer{WorkerTimer::ManualTime{}};
  std::thread::id firedOn;
  std::atomic<int> fired{0};
  timer.After(100, [&] {
    firedOn = std::this_thread::get_id();
    ++fired;
  });
  // Adding 100 makes a cancelled callback that still fires easy to tell apart: the count would be
  // 101 and not 1.
  const auto cancelled = timer.After(50, [&] { fired += 100; });
  EXPECT_TRUE(timer.Cancel(cancelled));
  timer.Advance(99);
  ASSERT_TRUE(timer.WaitIdle());
  EXPECT_EQ(fired, 0);
  timer.Advance(1);
  ASSERT_TRUE(timer.WaitIdle());
  EXPECT_EQ(fired, 1);
  EXPECT_NE(firedOn, std::this_thread::get_id());
  EXPECT_EQ(timer.PendingCount(), 0u);
}

}  // namespace
