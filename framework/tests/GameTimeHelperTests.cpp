// Time helpers on the engine's manual wall clock (local time UTC+8 unless a test says otherwise).
#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"
#include "framework/utility/GameTimeHelper.h"

namespace OrvoFramework::Tests {
namespace {

// The server time difference is static and outlives a test, so it is reset both before and after
// each one.
class GameTimeHelperTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    GameTimeHelper::ResetDifferenceTime();
    // 2024-03-10 01:30:15.250 UTC, which is 09:30 local.
    world.wallClock().SetUnixMillis(1710034215250);
  }
  void TearDown() override { GameTimeHelper::ResetDifferenceTime(); }
};

TEST_F(GameTimeHelperTest, DeviceTimesAndLocalMidnight) {
  EXPECT_EQ(GameTimeHelper::ClientNow(), 1710034215250);
  EXPECT_EQ(GameTimeHelper::ClientNowMillisecond(), GameTimeHelper::Now());
  // Whole seconds drop the 250 ms: 1710034215250 becomes 1710034215.
  EXPECT_EQ(GameTimeHelper::ClientNowSeconds(), 1710034215);
  EXPECT_EQ(GameTimeHelper::UnixTimeSeconds(), 1710034215);
  EXPECT_EQ(GameTimeHelper::UnixTimeMilliseconds(), 1710034215250);
  // Local midnight of 2024-03-10 (UTC+8) is 2024-03-09 16:00 UTC.
  EXPECT_EQ(GameTimeHelper::ClientToday(), 1710000000 - 1710000000 % 86400 + 86400 - 8 * 3600);
  // The sum above works out to 1710000000 s, so the millisecond form is 1710000000000.
  EXPECT_EQ(GameTimeHelper::ClientTodayMillisecond(), GameTimeHelper::ClientToday() * 1000);

  // West of UTC, 01:30 UTC is still the evening before.
  world.wallClock().SetOffset(-5 * 3600);
  // At UTC-5 the clock shows 20:30 on 9 March. That day began at 05:00 UTC, which is 1709942400 +
  // 18000 = 1709960400.
  EXPECT_EQ(GameTimeHelper::ClientToday(), 1709960400 + 0 * 86400);
  EXPECT_TRUE(
      GameTimeHelper::IsLocalSameDay(GameTimeHelper::ClientToday(), GameTimeHelper::ClientNowSeconds()));
}

TEST_F(GameTimeHelperTest, ServerClockIsAnOffsetInSecondsOrMilliseconds) {
  // With the difference reset, server and device time agree.
  EXPECT_EQ(GameTimeHelper::ServerNow(), GameTimeHelper::ClientNowSeconds());
  EXPECT_EQ(GameTimeHelper::ServerToday(), GameTimeHelper::ClientToday());

  GameTimeHelper::SetDifferenceTime(GameTimeHelper::ClientNowSeconds() + 3600);
  EXPECT_EQ(GameTimeHelper::ServerNow() - GameTimeHelper::ClientNowSeconds(), 3600);
  // The server's day start is the device's day start moved by the difference, so it lies 3600 s
  // later and is not rounded to a midnight again.
  EXPECT_EQ(GameTimeHelper::ServerToday() - GameTimeHelper::ClientToday(), 3600);

  // A 13-digit value above the boundary is read as milliseconds; it equals the device time, so the
  // difference returns to zero.
  GameTimeHelper::SetDifferenceTime(GameTimeHelper::ClientNowMillisecond());
  EXPECT_EQ(GameTimeHelper::ServerNow(), GameTimeHelper::ClientNowSeconds());
  // What is kept is a difference and not a fixed time, so the server clock moves on with the
  // device clock.
  world.wallClock().AdvanceSeconds(10);
  EXPECT_EQ(GameTimeHelper::ServerNow(), GameTimeHelper::ClientNowSeconds());

  // The boundary: 1000000000000 is read as seconds, one more as milliseconds.
  world.wallClock().SetUnixMillis(0);
  GameTimeHelper::SetDifferenceTime(1000000000000);
  // With the device clock at zero, the server time is the stored difference itself.
  EXPECT_EQ(GameTimeHelper::ServerNow(), 1000000000000);
  GameTimeHelper::SetDifferenceTime(1000000000001);
  // 1000000000001 ms is 1000000000 s, with the odd millisecond dropped.
  EXPECT_EQ(GameTimeHelper::ServerNow(), 1000000000);
}

TEST_F(GameTimeHelperTest, DaysAndConversions) {
  EXPECT_TRUE(GameTimeHelper::IsUnixSameDay(0, 86399));
  EXPECT_FALSE(GameTimeHelper::IsUnixSameDay(0, 86400));
  // The second before the epoch belongs to the previous day. Division that truncates toward zero
  // would put -1 and 0 both in day 0.
  EXPECT_FALSE(GameTimeHelper::IsUnixSameDay(-1, 0));
  // 1970-01-01 20:00 UTC is already 01-02 in UTC+8.
  EXPECT_FALSE(GameTimeHelper::IsLocalSameDay(0, 20 * 3600));

  const TickDateTime utc = GameTimeHelper::UtcToUtcDateTime(1710034215);
  EXPECT_EQ(utc, TickDateTime::FromDate(2024, 3, 10, 1, 30, 15, DateTimeKind::Utc));
  const TickDateTime local = GameTimeHelper::UtcToLocalDateTime(1710034215);
  EXPECT_EQ(local.Kind, DateTimeKind::Local);
  EXPECT_EQ(local.Hour(), 9);
  EXPECT_EQ(local.Minute(), 30);
  EXPECT_EQ(local.Second(), 15);
  EXPECT_EQ(GameTimeHelper::LocalTimeToUnixTimeSeconds(local), 1710034215);
  // The kind of the date decides: the local 09:30:15 has eight hours taken off, while the UTC
  // 01:30:15 is used as it is, and both give the same second.
  EXPECT_EQ(GameTimeHelper::LocalTimeToUnixTimeSeconds(utc), 1710034215);
  // Ends in 000 because utc was made from whole seconds.
  EXPECT_EQ(GameTimeHelper::LocalTimeToUnixTimeMilliseconds(utc), 1710034215000);
  // Unmarked counts as local.
  EXPECT_EQ(GameTimeHelper::LocalTimeToUnixTimeSeconds(TickDateTime::FromDate(1970, 1, 1, 8)), 0);
  EXPECT_TRUE(GameTimeHelper::IsSameDay(TickDateTime::FromDate(2024, 2, 29, 0),
                                        TickDateTime::FromDate(2024, 2, 29, 23)));
  EXPECT_FALSE(
      GameTimeHelper::IsSameDay(TickDateTime::FromDate(2024, 2, 29), TickDateTime::FromDate(2024, 3, 1)));
  EXPECT_EQ(TickDateTime::FromDate(2024, 2, 29).Month(), 2);
  EXPECT_EQ(TickDateTime::FromDate(2024, 2, 29).Day(), 29);
  EXPECT_EQ(TickDateTime::FromDate(2024, 2, 29).Year(), 2024);
  EXPECT_EQ(GameTimeHelper::EpochTime.Ticks, GameTimeHelper::Epoch);
  EXPECT_EQ(TickDateTime::FromDate(1970, 1, 1).Ticks, GameTimeHelper::Epoch);
}

TEST(DateTimeExtensions, WholeDaysToTheStartOfTheDay) {
  EXPECT_EQ(DateTimeExtensions::GetDaysFromDefault(TickDateTime::FromDate(1970, 1, 2, 10)), 1);
  // Only the first date is cut to its midnight: from 1 March 12:00 to 2 March 00:00 is half a day,
  // which counts as 0. Without the cut, 27 hours would give 1.
  EXPECT_EQ(DateTimeExtensions::GetDaysFrom(TickDateTime::FromDate(2024, 3, 2, 15),
                                            TickDateTime::FromDate(2024, 3, 1, 12)),
            0);
  EXPECT_EQ(DateTimeExtensions::GetDaysFrom(TickDateTime::FromDate(2024, 3, 3, 1),
                                            TickDateTime::FromDate(2024, 3, 1, 0)),
            2);
  // An earlier first date gives a negative count.
  EXPECT_EQ(
      DateTimeExtensions::GetDaysFrom(TickDateTime::FromDate(2024, 3, 1), TickDateTime::FromDate(2024, 3, 3)),
      -2);
}

}  // namespace
}  // namespace OrvoFramework::Tests
