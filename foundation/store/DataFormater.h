#pragma once
// The app's timestamp rule (whole seconds since 1970 in a signed 32-bit int), its inverse, day, week and
// month boundaries, millisecond Unix time, clock and duration texts, hex colours and zero trimming.
// "Now" and the local zone are the engine's wall clock.
#include <chrono>
#include <cstdint>
#include <string>

#include "engine/core/Clock.h"
#include "engine/math/Math.h"

namespace Dox44::Utils {

class DataFormater {
 public:
  // The local date-time of the wall clock.
  static engine::DateTime Now();
  // Timestamp of now.
  static int32_t NowTimeStamp();

  static int32_t ConvertDateTimeToTimeStamp(const engine::DateTime& local);
  static engine::DateTime ConvertTimeStampToDateTime(int32_t timeStamp);
  static int32_t GetDayTimeStamp(const engine::DateTime& local);
  static int32_t GetMonthTimeStamp(const engine::DateTime& local);
  // The next day start (dayBeginHour:00) after timeStamp; a negative hour counts from midnight back.
  static int32_t GetDayRefreshTime(int32_t timeStamp, int dayBeginHour);
  // The next Monday day start after timeStamp.
  static int32_t GetWeekRefreshTime(int32_t timeStamp, int dayBeginHour);
  static engine::DateTime GetDateTimeUseUnix(int64_t milliseconds);
  static int64_t GetUnixUseDateTime(const engine::DateTime& local);

  static std::string FormatDigitalClock(int seconds);
  static std::string ToTimeTitleString(int seconds);
  static std::string ToTimeTitleString(std::chrono::milliseconds span);
  static std::string ToTimeString(int seconds);
  static std::string ToTimeString(std::chrono::milliseconds span);
  static engine::Color HexToColor(const std::string& hex);
  // Drops trailing zeros after a decimal point, and the point when nothing follows it.
  static std::string TrimLast0(const std::string& text);
};

class DateExtension {
 public:
  static int32_t DateToDayTimeStamp(const engine::DateTime& local) { return DataFormater::GetDayTimeStamp(local); }
};

namespace detail {
// Decimal text of a non-negative number, zero-padded to at least `digits` digits ("{0:D2}").
std::string Digits(int64_t value, int digits);
// Days, hours, minutes, seconds of a duration in whole seconds.
struct Span {
  int64_t days, hours, minutes, seconds;
  static Span Of(int64_t totalSeconds);
};
}  // namespace detail

}  // namespace Dox44::Utils
