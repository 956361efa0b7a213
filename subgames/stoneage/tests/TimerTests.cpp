// The stone-age interval timers: tags, firing at frame boundaries, removal inside the loop, and that
// clearing them leaves the framework's one-shot timeouts running.
#include <gtest/gtest.h>

#include "subgames/stoneage/shell/TimeToolkit.h"
#include "subgames/stoneage/tests/StoneAgeWorld.h"

namespace orvo::stoneage {
namespace {

// Drives the interval timers by calling UpdateTime with chosen frame lengths, so firing can be
// counted call by call without a world. The timers live in static state behind TimeToolkit, and
// TearDown clears them because their callbacks hold references to a test's locals. Timeouts run on
// the framework's clock instead, so their test uses a full world and RunFor.
class StoneAgeTimerTest : public ::testing::Test {
 protected:
  void TearDown() override { TimeToolkit::ClearAllTimer(); }
};

TEST_F(StoneAgeTimerTest, TagsCountOnFromOneThousandAndOneAndClearingOneKeepsTheOthers) {
  const int a = TimeToolkit::SetInterval(1.0f, [] {}, 0);
  const int b = TimeToolkit::SetInterval(1.0f, [] {}, 0);
  const int c = TimeToolkit::SetInterval(1.0f, [] {}, 0);
  // Each test runs in its own process, so these are the first tags of the process.
  EXPECT_EQ(a, 1001);
  EXPECT_EQ(b, 1002);
  EXPECT_EQ(c, 1003);
  TimeToolkit::ClearTimer(b);
  // Clearing a tag that no timer has must change nothing.
  TimeToolkit::ClearTimer(-1);
  EXPECT_TRUE(TimeToolkit::GetTimer(a).has_value());
  EXPECT_FALSE(TimeToolkit::GetTimer(b).has_value());
  EXPECT_TRUE(TimeToolkit::GetTimer(c).has_value());
}

TEST_F(StoneAgeTimerTest, AHalfSecondTimerOfTwoRunsAtThreeTenthFramesFiresOnCallsTwoAndFour) {
  std::vector<int> fired;
  int call = 0;
  const int tag = TimeToolkit::SetInterval(0.5f, [&] { fired.push_back(call); }, 2);
  // The elapsed time is 0.3 after call 1 and 0.6 after call 2, which passes 0.5 and fires; two
  // more calls are needed for the next firing. Calls 5 and 6 show that nothing follows the second
  // run.
  for (call = 1; call <= 6; ++call) TimeToolkit::UpdateTime(0.3f);
  EXPECT_EQ(fired, (std::vector<int>{2, 4}));
  EXPECT_FALSE(TimeToolkit::GetTimer(tag).has_value()) << "gone after its runs";

  std::vector<int> forever;
  TimeToolkit::SetInterval(0.5f, [&] { forever.push_back(call); }, 0);
  for (call = 1; call <= 4; ++call) TimeToolkit::UpdateTime(0.5f);
  EXPECT_EQ(forever, (std::vector<int>{1, 2, 3, 4})) << "0 runs means forever";
}

TEST_F(StoneAgeTimerTest, ATimerClearedByAnotherInsideTheLoopSkipsNoneOfTheRest) {
  std::vector<std::string> fired;
  // Declared before the first timer because that callback captures it by reference; the real tag
  // is stored before any update runs.
  int second = 0;
  // With one run, this timer also ends in the same pass, so two entries vanish while the loop is
  // under way.
  TimeToolkit::SetInterval(0.1f, [&] { fired.push_back("first"), TimeToolkit::ClearTimer(second); }, 1);
  second = TimeToolkit::SetInterval(0.1f, [&] { fired.push_back("second"); }, 0);
  TimeToolkit::SetInterval(0.1f, [&] { fired.push_back("third"); }, 0);
  TimeToolkit::SetInterval(0.1f, [&] { fired.push_back("fourth"); }, 0);
  TimeToolkit::UpdateTime(0.1f);
  EXPECT_EQ(fired, (std::vector<std::string>{"first", "third", "fourth"}));
  fired.clear();
  TimeToolkit::UpdateTime(0.1f);
  EXPECT_EQ(fired, (std::vector<std::string>{"third", "fourth"}));
}

class StoneAgeTimeoutTest : public testing::StoneAgeWorld {};

TEST_F(StoneAgeTimeoutTest, ClearingTheIntervalsLeavesAPendingTimeoutAndEachTimeoutIsItsOwn) {
  Enter();
  int runs = 0;
  auto action = [&] { ++runs; };
  // The answer is -1 rather than an interval tag.
  EXPECT_EQ(TimeToolkit::SetTimeout(0.5f, action), -1);
  EXPECT_EQ(TimeToolkit::SetTimeout(0.5f, action), -1);
  TimeToolkit::ClearAllTimer();
  world.RunFor(0.3);
  EXPECT_EQ(runs, 0);
  world.RunFor(0.5);
  EXPECT_EQ(runs, 2) << "both timeouts of the same action ran";
}

}  // namespace
}  // namespace orvo::stoneage
