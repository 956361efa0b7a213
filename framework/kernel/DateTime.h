#pragma once
// A calendar date and time of day to the millisecond, as the formatter and the log prefix use it.
// Plain value: nothing here reads a clock except Now().
namespace OrvoFramework {

struct DateTime {
  int Year = 1;
  int Month = 1;  // 1..12
  int Day = 1;    // 1..31
  int Hour = 0;   // 0..23
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;

  // 0 = Sunday .. 6 = Saturday (proleptic Gregorian calendar).
  int DayOfWeek() const;

  // The system's local date and time.
  static DateTime Now();

  friend bool operator==(const DateTime&, const DateTime&) = default;
};

}  // namespace OrvoFramework
