/*
 * Works out a weekday from the stored date by integer arithmetic alone, and fills a value from the
 * system clock in local time.
 */
#include "framework/kernel/DateTime.h"

#include <chrono>
#include <ctime>

namespace OrvoFramework {

int DateTime::DayOfWeek() const {
  // Days since 1970-01-01 (a Thursday), from the civil date.
  const int y = Month <= 2 ? Year - 1 : Year;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  // Counts months from March, so a leap day ends its year: 1970-01-01 gives y 1969, mp 10 and doy
  // 306.
  const int mp = (Month + 9) % 12;
  const int doy = (153 * mp + 2) / 5 + Day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long long days = static_cast<long long>(era) * 146097 + doe - 719468;
  const long long dow = (days + 4) % 7;
  // Remainders keep the sign of days: 1969-12-27 is day -5, so -1 becomes 6, Saturday.
  return static_cast<int>(dow < 0 ? dow + 7 : dow);
}

DateTime DateTime::Now() {
  const auto now = std::chrono::system_clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  DateTime t;
  t.Year = local.tm_year + 1900;
  t.Month = local.tm_mon + 1;
  t.Day = local.tm_mday;
  t.Hour = local.tm_hour;
  t.Minute = local.tm_min;
  t.Second = local.tm_sec;
  t.Millisecond = static_cast<int>(ms % 1000);
  return t;
}

}  // namespace OrvoFramework
