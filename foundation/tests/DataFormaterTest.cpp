/*
 * Tests the conversions between local dates and timestamps, the next daily or weekly refresh
 * moment, the texts for durations, the parsing of hex colours and the trimming of trailing zeros.
 * Most cases stand in tables whose failure message names the input, and the date tests rely on the
 * fixed clock and zone of the test world.
 */
#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"
#include "foundation/store/DataFormater.h"

using namespace Dox44::Utils;
using engine::DateTime;

namespace {

class DataFormaterTest : public engine::testing::WorldTest {
 protected:
  // Fields left out give midnight, which is what the day and month checks compare against.
  DateTime Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    DateTime t;
    t.year = y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.minute = mi;
    t.second = s;
    return t;
  }
};

TEST_F(DataFormaterTest, TimestampIsUnixTimeOfTheLocalZone) {
  // The test clock is 2024-01-01 00:00 UTC at +8 h.
  EXPECT_EQ(DataFormater::NowTimeStamp(), 1704067200);
  EXPECT_EQ(DataFormater::ConvertDateTimeToTimeStamp(Local(2024, 1, 1, 8)), 1704067200);
  // 3661 seconds are 1 h, 1 min and 1 s, which moves local 08:00:00 to 09:01:01.
  const auto back = DataFormater::ConvertTimeStampToDateTime(1704067200 + 3661);
  EXPECT_EQ(back.hour, 9);
  EXPECT_EQ(back.minute, 1);
  EXPECT_EQ(back.second, 1);
  EXPECT_EQ(DataFormater::GetDayTimeStamp(Local(2024, 3, 5, 17, 30)), DataFormater::ConvertDateTimeToTimeStamp(Local(2024, 3, 5)));
  EXPECT_EQ(DataFormater::GetMonthTimeStamp(Local(2024, 3, 5, 17, 30)), DataFormater::ConvertDateTimeToTimeStamp(Local(2024, 3, 1)));
  // The Unix pair works in milliseconds, the timestamp functions in seconds.
  EXPECT_EQ(DataFormater::GetUnixUseDateTime(Local(2024, 1, 1, 8)), 1704067200000);
  EXPECT_EQ(DataFormater::GetDateTimeUseUnix(1704067200000).hour, 8);
}

// The refresh moment itself already belongs to the next period: at 04:59 the answer is 05:00 the
// same day, at 05:00 it is a day or a week later. A negative hour counts back from midnight, so -1
// means 23.
TEST_F(DataFormaterTest, DayAndWeekRefreshBoundaries) {
  const auto ts = [&](int d, int h, int mi = 0) { return DataFormater::ConvertDateTimeToTimeStamp(Local(2024, 1, d, h, mi)); };
  // 2024-01-01 is a Monday.
  struct Case {
    const char* what;
    int32_t got, want;
  };
  const Case cases[] = {
      {"day 04:59", DataFormater::GetDayRefreshTime(ts(3, 4, 59), 5), ts(3, 5)},
      {"day 05:00", DataFormater::GetDayRefreshTime(ts(3, 5), 5), ts(4, 5)},
      {"day -1 is 23", DataFormater::GetDayRefreshTime(ts(3, 22, 59), -1), ts(3, 23)},
      {"day -1 at 23", DataFormater::GetDayRefreshTime(ts(3, 23), -1), ts(4, 23)},
      {"week Monday before", DataFormater::GetWeekRefreshTime(ts(1, 4, 59), 5), ts(1, 5)},
      {"week Monday from", DataFormater::GetWeekRefreshTime(ts(1, 5), 5), ts(8, 5)},
      {"week Tuesday", DataFormater::GetWeekRefreshTime(ts(2, 12), 5), ts(8, 5)},
      {"week Sunday", DataFormater::GetWeekRefreshTime(ts(7, 23), 5), ts(8, 5)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST_F(DataFormaterTest, DurationTexts) {
  struct Case {
    int seconds;
    const char *title, *text;
  };
  // Both forms drop the small units as the value grows: the title loses its seconds from one hour
  // on, the text loses minutes and seconds from one day on.
  const Case cases[] = {
      {0, "00Sec", "00:00"},
      {59, "59Sec", "00:59"},
      {61, "1Min 01Sec", "01:01"},
      {600, "10Min 00Sec", "10:00"},
      {3600, "1Hour 00Min", "1:00:00"},
      {36000 + 61, "10Hour 01Min", "10:01:01"},
      {86400 + 3600, "1Day 01Hour", "1d 01h"},
      {864000, "10Day 00Hour", "10d 00h"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DataFormater::ToTimeTitleString(c.seconds), c.title) << c.seconds;
    EXPECT_EQ(DataFormater::ToTimeString(c.seconds), c.text) << c.seconds;
  }
  // 59.9 s is cut to 59, not rounded up to a minute.
  EXPECT_EQ(DataFormater::ToTimeString(std::chrono::milliseconds(59900)), "00:59");
  // 90061 is 86400 + 3600 + 60 + 1; the clock form has no days, so the hours run on to 25.
  EXPECT_EQ(DataFormater::FormatDigitalClock(90061), "25:01:01");
  EXPECT_EQ(DataFormater::FormatDigitalClock(5), "00:00:05");
}

TEST_F(DataFormaterTest, HexColours) {
  const auto c = DataFormater::HexToColor("#FF000080");
  EXPECT_FLOAT_EQ(c.r, 1);
  EXPECT_FLOAT_EQ(c.g, 0);
  // The last two digits are the alpha, 0x80 being 128 of 255; with six digits the alpha is 1.
  EXPECT_FLOAT_EQ(c.a, 128.0f / 255.0f);
  const auto d = DataFormater::HexToColor("0x00FF00");
  EXPECT_FLOAT_EQ(d.g, 1);
  EXPECT_FLOAT_EQ(d.a, 1);
  EXPECT_FLOAT_EQ(DataFormater::HexToColor("FF0000").a, 1);
  // Unreadable input is logged and still returns a colour, with red at 1, instead of throwing.
  const auto bad = DataFormater::HexToColor("#zz");
  EXPECT_FLOAT_EQ(bad.r, 1);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "HexToColor"));
}

// Zeros go only after a decimal point, and the point goes with them when nothing is left behind
// it; "100" therefore stays whole.
TEST_F(DataFormaterTest, TrimLast0) {
  const std::pair<const char*, const char*> cases[] = {
      {"1.500", "1.5"}, {"2.000", "2"}, {"0.0", "0"}, {"100", "100"}, {"10.10", "10.1"}, {"7", "7"}, {"", ""}};
  for (auto [in, out] : cases) EXPECT_EQ(DataFormater::TrimLast0(in), out) << in;
}

}  // namespace
