#pragma once
// Time helpers: Unix times of the device clock, local midnights, conversions between Unix times and
// date-times, same-day tests, and a server clock held as an offset from the device clock. The device
// clock is the running engine's wall clock (a manual one in tests), else the system's.
#include <cstdint>

#include "engine/core/Clock.h"

namespace OrvoFramework {

enum class DateTimeKind { Unspecified, Utc, Local };

// A date and time as 100-nanosecond ticks since 0001-01-01 00:00:00, with what the ticks count in.
struct TickDateTime {
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerDay = TicksPerSecond * 86'400;

  int64_t Ticks = 0;
  DateTimeKind Kind = DateTimeKind::Unspecified;

  static TickDateTime FromDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                               DateTimeKind kind = DateTimeKind::Unspecified);
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(Ticks % TicksPerDay / (TicksPerSecond * 3600)); }
  int Minute() const { return static_cast<int>(Ticks % (TicksPerSecond * 3600) / (TicksPerSecond * 60)); }
  int Second() const { return static_cast<int>(Ticks % (TicksPerSecond * 60) / TicksPerSecond); }
  // The same day at 00:00.
  TickDateTime Date() const { return {Ticks - Ticks % TicksPerDay, Kind}; }

  bool operator==(const TickDateTime&) const = default;
};

class GameTimeHelper {
 public:
  static const TickDateTime EpochTime;
  static constexpr int64_t Epoch = 621'355'968'000'000'000;

  // Milliseconds since the epoch (all three alike).
  static int64_t ClientNow();
  static int64_t ClientNowMillisecond() { return ClientNow(); }
  static int64_t Now() { return ClientNow(); }
  static int64_t ClientNowSeconds();
  // The Unix time (seconds) of today's local midnight.
  static int64_t ClientToday();
  static int64_t ClientTodayMillisecond() { return ClientToday() * 1000; }

  // Learns the server's clock from its current Unix time: up to 1000000000000 counts as seconds,
  // above as milliseconds.
  static void SetDifferenceTime(int64_t serverTime);
  // The server's current time and its today midnight, in seconds.
  static int64_t ServerNow();
  static int64_t ServerToday();
  // Back to no offset (seconds level).
  static void ResetDifferenceTime();

  static int64_t UnixTimeSeconds() { return ClientNowSeconds(); }
  static int64_t UnixTimeMilliseconds() { return ClientNow(); }
  static TickDateTime UtcToUtcDateTime(int64_t utcTimestamp);
  static TickDateTime UtcToLocalDateTime(int64_t utcTimestamp);
  // Both Unix times (seconds) on the same calendar day in UTC, or in local time.
  static bool IsUnixSameDay(int64_t timestamp1, int64_t timestamp2);
  static bool IsLocalSameDay(int64_t timestamp1, int64_t timestamp2);
  // Equal year, month and day, taken as they are.
  static bool IsSameDay(const TickDateTime& time1, const TickDateTime& time2);
  // UTC date-times are taken unchanged; any other counts as local.
  static int64_t LocalTimeToUnixTimeSeconds(const TickDateTime& time);
  static int64_t LocalTimeToUnixTimeMilliseconds(const TickDateTime& time);

 private:
  static const engine::WallClock& Clock();
  static int64_t UtcOffsetSeconds() { return Clock().UtcOffsetSeconds(); }
  static int64_t ToUtcTicks(const TickDateTime& time);
};

class DateTimeExtensions {
 public:
  // Whole days from dt to the start of now's day, cut toward zero; dt keeps its time of day.
  static int GetDaysFrom(const TickDateTime& now, const TickDateTime& dt);
  static int GetDaysFromDefault(const TickDateTime& now);
};

}  // namespace OrvoFramework
