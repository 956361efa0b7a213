/*
 * Converts between local date-times and Unix time, finds the next daily and weekly refresh,
 * formats durations and decimals, and parses hex colours. The local offset from the runtime's wall
 * clock is subtracted on the way to Unix time and added on the way back. The refresh methods count
 * from midnight of the local day.
 */
#include "foundation/store/DataFormater.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Dox44::Utils {

namespace {

const engine::WallClock& Wall() { return engine::Runtime::Current().wallClock(); }

// Both directions use this current offset, whatever date is converted.
int64_t OffsetMillis() { return static_cast<int64_t>(Wall().UtcOffsetSeconds()) * 1000; }

// Milliseconds from the local epoch (1970-01-01 00:00 UTC seen in the local zone) to a local date-time.
int64_t LocalMillis(const engine::DateTime& local) { return engine::WallClock::ToUnixMillis(local) - OffsetMillis(); }

engine::DateTime AtMidnight(engine::DateTime d) {
  d.hour = d.minute = d.second = d.millisecond = 0;
  return d;
}

constexpr int32_t kDay = 86400;

}  // namespace

namespace detail {

// Pads with zeros behind the sign and never cuts: at two digits, 5 gives 05, -5 gives -05 and 123
// stays 123.
std::string Digits(int64_t value, int digits) {
  std::string s = std::to_string(value < 0 ? -value : value);
  if (static_cast<int>(s.size()) < digits) s.insert(0, digits - s.size(), '0');
  return value < 0 ? "-" + s : s;
}

// 93784 seconds become 1 day, 2 hours, 3 minutes and 4 seconds.
Span Span::Of(int64_t total) {
  return {total / 86400, (total / 3600) % 24, (total / 60) % 60, total % 60};
}

}  // namespace detail

engine::DateTime DataFormater::Now() { return Wall().LocalNow(); }

int32_t DataFormater::NowTimeStamp() { return ConvertDateTimeToTimeStamp(Now()); }

int32_t DataFormater::ConvertDateTimeToTimeStamp(const engine::DateTime& local) {
  return static_cast<int32_t>(LocalMillis(local) / 1000);  // truncates toward zero
}

engine::DateTime DataFormater::ConvertTimeStampToDateTime(int32_t timeStamp) {
  return engine::WallClock::FromUnixMillis(static_cast<int64_t>(timeStamp) * 1000 + OffsetMillis());
}

int32_t DataFormater::GetDayTimeStamp(const engine::DateTime& local) {
  return ConvertDateTimeToTimeStamp(AtMidnight(local));
}

int32_t DataFormater::GetMonthTimeStamp(const engine::DateTime& local) {
  auto first = AtMidnight(local);
  first.day = 1;
  return ConvertDateTimeToTimeStamp(first);
}

// The result lies after timeStamp: with hour 5, 04:59 gives 05:00 today, and 05:00 gives 05:00
// tomorrow. A negative hour counts back from midnight, so -1 means 23.
int32_t DataFormater::GetDayRefreshTime(int32_t timeStamp, int dayBeginHour) {
  if (dayBeginHour < 0) dayBeginHour += 24;
  const auto local = ConvertTimeStampToDateTime(timeStamp);
  const int32_t dayStart = GetDayTimeStamp(local) + (local.hour >= dayBeginHour ? kDay : 0);
  return dayStart + dayBeginHour * 3600;
}

int32_t DataFormater::GetWeekRefreshTime(int32_t timeStamp, int dayBeginHour) {
  if (dayBeginHour < 0) dayBeginHour += 24;
  const auto local = ConvertTimeStampToDateTime(timeStamp);
  int days;
  // Monday is 1 and needs the hour to tell today from next week. Other days count forward to
  // Monday: Wednesday (3) gives 7 - 2 = 5, Sunday (0) gives 7 - 6 = 1.
  if (local.dayOfWeek == 1)
    days = local.hour >= dayBeginHour ? 7 : 0;
  else
    days = 7 - ((local.dayOfWeek + 6) % 7);
  return GetDayTimeStamp(local) + days * kDay + dayBeginHour * 3600;
}

engine::DateTime DataFormater::GetDateTimeUseUnix(int64_t milliseconds) {
  return engine::WallClock::FromUnixMillis(milliseconds + OffsetMillis());
}

int64_t DataFormater::GetUnixUseDateTime(const engine::DateTime& local) { return LocalMillis(local); }

std::string DataFormater::FormatDigitalClock(int seconds) {
  using detail::Digits;
  // Hours do not wrap at a day: 90000 gives 25:00:00.
  return Digits(seconds / 3600, 2) + ":" + Digits((seconds / 60) % 60, 2) + ":" + Digits(seconds % 60, 2);
}

std::string DataFormater::ToTimeTitleString(int seconds) {
  using detail::Digits;
  // The largest non-zero unit leads without padding and only the next one follows: 3700 gives
  // 1Hour 01Min. Seconds alone are padded, so 5 gives 05Sec.
  const auto s = detail::Span::Of(seconds);
  if (s.days > 0) return Digits(s.days, s.days >= 10 ? 2 : 1) + "Day " + Digits(s.hours, 2) + "Hour";
  if (s.hours > 0) return Digits(s.hours, s.hours >= 10 ? 2 : 1) + "Hour " + Digits(s.minutes, 2) + "Min";
  if (s.minutes > 0) return Digits(s.minutes, s.minutes >= 10 ? 2 : 1) + "Min " + Digits(s.seconds, 2) + "Sec";
  return Digits(s.seconds, 2) + "Sec";
}

std::string DataFormater::ToTimeTitleString(std::chrono::milliseconds span) {
  // Part seconds are dropped: 1999 ms counts as 1.
  return ToTimeTitleString(static_cast<int>(span.count() / 1000));
}

std::string DataFormater::ToTimeString(int seconds) {
  using detail::Digits;
  // 93784 gives 1d 02h, 3725 gives 1:02:05 and 65 gives 01:05.
  const auto s = detail::Span::Of(seconds);
  if (s.days > 0) return Digits(s.days, s.days >= 10 ? 2 : 1) + "d " + Digits(s.hours, 2) + "h";
  if (s.hours > 0)
    return Digits(s.hours, s.hours >= 10 ? 2 : 1) + ":" + Digits(s.minutes, 2) + ":" + Digits(s.seconds, 2);
  return Digits(s.minutes, 2) + ":" + Digits(s.seconds, 2);
}

std::string DataFormater::ToTimeString(std::chrono::milliseconds span) {
  return ToTimeString(static_cast<int>(span.count() / 1000));
}

engine::Color DataFormater::HexToColor(const std::string& hex) {
  std::string digits;
  // The marks # and 0x are skipped wherever they stand, not just in front.
  for (size_t i = 0; i < hex.size(); ++i) {
    if (hex[i] == '#') continue;
    if (hex.compare(i, 2, "0x") == 0) {
      ++i;
      continue;
    }
    digits += hex[i];
  }
  auto channel = [&](size_t at, float& out) {
    // These checks keep std::stoi from throwing on short or non-hex input.
    if (at + 2 > digits.size() || !std::isxdigit(static_cast<unsigned char>(digits[at])) ||
        !std::isxdigit(static_cast<unsigned char>(digits[at + 1])))
      return false;
    out = static_cast<float>(std::stoi(digits.substr(at, 2), nullptr, 16)) / 255.0f;
    return true;
  };
  engine::Color c(0, 0, 0, 1);
  // Alpha is read only when exactly 8 characters remain, else it stays 1; with fewer than 6, a
  // colour channel fails.
  if (!channel(0, c.r) || !channel(2, c.g) || !channel(4, c.b) || (digits.size() == 8 && !channel(6, c.a))) {
    engine::Log::Error("HexToColor: \"" + hex + "\" is no hex colour; white is used");
    return engine::Color::White();
  }
  return c;
}

std::string DataFormater::TrimLast0(const std::string& text) {
  // Zeros are trimmed only from a fraction: "100" is a whole number and stays.
  if (text.find('.') == std::string::npos) return text;
  // 1.50 becomes 1.5; 2.00 loses its zeros first and then the bare point, leaving 2.
  size_t end = text.size();
  while (end > 0 && text[end - 1] == '0') --end;
  if (end > 0 && text[end - 1] == '.') --end;
  return text.substr(0, end);
}

}  // namespace Dox44::Utils
