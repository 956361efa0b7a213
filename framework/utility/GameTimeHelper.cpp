/*
 * Converts between the device clock, Unix times and tick counts, and keeps a server clock as an
 * offset from the device clock. Device times come from one clock lookup, and calendar fields go
 * through the chrono calendar, with the tick epoch linking the two scales. SetDifferenceTime
 * stores the offset along with its unit, and ServerNow and ServerToday read both back, so the two
 * must change together. They are plain shared variables without a lock.
 */
#include "framework/utility/GameTimeHelper.h"

#include <chrono>

#include "engine/core/Runtime.h"

namespace OrvoFramework {

namespace {

using namespace std::chrono;

// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kEpochDays = GameTimeHelper::Epoch / TickDateTime::TicksPerDay;

// Rounds down where C++ division cuts toward zero, so moments before an epoch fall in the right
// day: FloorDiv(-1, 86400) is -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

year_month_day CivilOf(int64_t ticks) {
  return year_month_day{sys_days{days{FloorDiv(ticks, TickDateTime::TicksPerDay) - kEpochDays}}};
}

// Server time minus device time, in seconds while isSecLevel is true, else in milliseconds.
int64_t differenceTime = 0;
bool isSecLevel = true;

}  // namespace

const TickDateTime GameTimeHelper::EpochTime{GameTimeHelper::Epoch, DateTimeKind::Utc};

TickDateTime TickDateTime::FromDate(int y, int m, int d, int hour, int minute, int second,
                                    DateTimeKind kind) {
  const sys_days date{year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)}};
  // sys_days counts from 1970 and ticks from year 1, so the epoch's day number is added:
  // 1970-01-02 gives 1 + 719162.
  const int64_t dayCount = date.time_since_epoch().count() + kEpochDays;
  return {dayCount * TicksPerDay + (int64_t{hour} * 3600 + int64_t{minute} * 60 + second) * TicksPerSecond,
          kind};
}

int TickDateTime::Year() const { return static_cast<int>(CivilOf(Ticks).year()); }
int TickDateTime::Month() const { return static_cast<int>(static_cast<unsigned>(CivilOf(Ticks).month())); }
int TickDateTime::Day() const { return static_cast<int>(static_cast<unsigned>(CivilOf(Ticks).day())); }

const engine::WallClock& GameTimeHelper::Clock() {
  if (engine::Runtime* runtime = engine::Runtime::TryCurrent()) return runtime->wallClock();
  static const engine::SystemWallClock system;
  return system;
}

int64_t GameTimeHelper::ClientNow() { return Clock().UnixMillis(); }
int64_t GameTimeHelper::ClientNowSeconds() { return ClientNow() / 1000; }

int64_t GameTimeHelper::ClientToday() {
  const int64_t offset = UtcOffsetSeconds();
  // The offset is added before cutting to the day and removed afterwards. With offset 7200 and
  // time 82800, local is 90000, its day starts at 86400 and the result is 79200.
  const int64_t local = FloorDiv(ClientNow(), 1000) + offset;
  return FloorDiv(local, 86400) * 86400 - offset;
}

void GameTimeHelper::SetDifferenceTime(int64_t serverTime) {
  isSecLevel = serverTime <= 1'000'000'000'000;
  // The unit is settled first because it picks which device time to subtract.
  differenceTime = serverTime - (isSecLevel ? ClientNowSeconds() : ClientNowMillisecond());
}

void GameTimeHelper::ResetDifferenceTime() {
  differenceTime = 0;
  isSecLevel = true;
}

int64_t GameTimeHelper::ServerNow() {
  return isSecLevel ? differenceTime + ClientNowSeconds() : (differenceTime + ClientNowMillisecond()) / 1000;
}

int64_t GameTimeHelper::ServerToday() {
  return isSecLevel ? differenceTime + ClientToday() : (differenceTime + ClientTodayMillisecond()) / 1000;
}

TickDateTime GameTimeHelper::UtcToUtcDateTime(int64_t utcTimestamp) {
  return {Epoch + utcTimestamp * TickDateTime::TicksPerSecond, DateTimeKind::Utc};
}

TickDateTime GameTimeHelper::UtcToLocalDateTime(int64_t utcTimestamp) {
  return {Epoch + (utcTimestamp + UtcOffsetSeconds()) * TickDateTime::TicksPerSecond, DateTimeKind::Local};
}

bool GameTimeHelper::IsUnixSameDay(int64_t timestamp1, int64_t timestamp2) {
  return IsSameDay(UtcToUtcDateTime(timestamp1), UtcToUtcDateTime(timestamp2));
}

bool GameTimeHelper::IsLocalSameDay(int64_t timestamp1, int64_t timestamp2) {
  return IsSameDay(UtcToLocalDateTime(timestamp1), UtcToLocalDateTime(timestamp2));
}

bool GameTimeHelper::IsSameDay(const TickDateTime& time1, const TickDateTime& time2) {
  return FloorDiv(time1.Ticks, TickDateTime::TicksPerDay) == FloorDiv(time2.Ticks, TickDateTime::TicksPerDay);
}

int64_t GameTimeHelper::ToUtcTicks(const TickDateTime& time) {
  if (time.Kind == DateTimeKind::Utc) return time.Ticks;
  // Undoes the shift of UtcToLocalDateTime, so a round trip returns the same timestamp while the
  // clock's offset stays unchanged.
  return time.Ticks - UtcOffsetSeconds() * TickDateTime::TicksPerSecond;
}

int64_t GameTimeHelper::LocalTimeToUnixTimeSeconds(const TickDateTime& time) {
  return (ToUtcTicks(time) - Epoch) / TickDateTime::TicksPerSecond;
}

int64_t GameTimeHelper::LocalTimeToUnixTimeMilliseconds(const TickDateTime& time) {
  return (ToUtcTicks(time) - Epoch) / TickDateTime::TicksPerMillisecond;
}

int DateTimeExtensions::GetDaysFrom(const TickDateTime& now, const TickDateTime& dt) {
  // Only now is cut to midnight: from the 8th at 06:00 to the 10th at 15:00 leaves 1 day 18 hours,
  // so 1.
  return static_cast<int>((now.Date().Ticks - dt.Ticks) / TickDateTime::TicksPerDay);
}

int DateTimeExtensions::GetDaysFromDefault(const TickDateTime& now) {
  return GetDaysFrom(now, TickDateTime::FromDate(1970, 1, 1));
}

}  // namespace OrvoFramework
