/*
 * Supplies elapsed time from the steady clock and calendar time from a count of Unix milliseconds.
 * Calendar fields are computed arithmetically in both directions, and local time is the same
 * computation on a count shifted by the clock's UTC offset.
 */
#include "engine/core/Clock.h"

#include <ctime>

namespace engine {

SystemClock::SystemClock() : start_(std::chrono::steady_clock::now()) {}

double SystemClock::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

namespace {
// Days from civil date, proleptic Gregorian (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last. For 1970-01-01, y becomes 1969,
  // era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  // Division truncates toward zero, so negative days are lowered first to land in the era below,
  // keeping doe within 0 to 146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Month index counted from March: 0 is March, 10 is January. January and February therefore
  // belong to the next civil year, which the last line adds.
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}
}  // namespace

DateTime WallClock::FromUnixMillis(int64_t millis) {
  int64_t secs = millis / 1000;
  int ms = static_cast<int>(millis % 1000);
  // Moments before 1970 leave negative remainders, so each borrows from the next larger unit. For
  // -1 ms this gives 999 ms, second 86399 and day -1: 1969-12-31 23:59:59.999.
  if (ms < 0) {
    ms += 1000;
    --secs;
  }
  int64_t days = secs / 86400;
  int64_t rem = secs % 86400;
  if (rem < 0) {
    rem += 86400;
    --days;
  }
  DateTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rem / 3600);
  t.minute = static_cast<int>(rem % 3600 / 60);
  t.second = static_cast<int>(rem % 60);
  t.millisecond = ms;
  const int64_t wd = (days + 4) % 7;  // 1970-01-01 was a Thursday
  // Day -5 gives -1 here, which wraps to 6, a Saturday.
  t.dayOfWeek = static_cast<int>(wd < 0 ? wd + 7 : wd);
  t.dayOfYear = static_cast<int>(days - DaysFromCivil(t.year, 1, 1) + 1);
  return t;
}

// Reads only the date and time fields; dayOfWeek and dayOfYear do not affect the result.
int64_t WallClock::ToUnixMillis(const DateTime& utc) {
  const int64_t days = DaysFromCivil(utc.year, static_cast<unsigned>(utc.month), static_cast<unsigned>(utc.day));
  return ((days * 86400 + utc.hour * 3600 + utc.minute * 60 + utc.second) * 1000) + utc.millisecond;
}

DateTime WallClock::UtcNow() const { return FromUnixMillis(UnixMillis()); }
DateTime WallClock::LocalNow() const { return ToLocal(UnixMillis()); }
DateTime WallClock::ToLocal(int64_t unixMillis) const {
  return FromUnixMillis(unixMillis + static_cast<int64_t>(UtcOffsetSeconds()) * 1000);
}

int64_t SystemWallClock::UnixMillis() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int SystemWallClock::UtcOffsetSeconds() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The offset in force at the moment of the call, daylight saving included.
  return static_cast<int>(local.tm_gmtoff);
}

std::string SystemWallClock::TimeZoneName() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_zone ? local.tm_zone : "";
}

void ManualWallClock::SetLocal(const DateTime& local) {
  // Inverse of ToLocal: with an offset of 8 hours, local 08:00 is stored as 00:00 UTC.
  millis_ = ToUnixMillis(local) - static_cast<int64_t>(offset_) * 1000;
}

}  // namespace engine
