#pragma once
// Sources of time. Nothing in the engine reads the system clock directly: the runtime asks its
// Clock (manual in tests, system in the app) and its WallClock (local date and time, injectable).
#include <chrono>
#include <cstdint>
#include <string>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since an arbitrary start, monotonic.
  virtual double Now() const = 0;
};

// Advanced by hand (the runtime advances it by each frame's dt in headless runs and tests).
class ManualClock : public Clock {
 public:
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }
  void Set(double seconds) { now_ = seconds; }

 private:
  double now_ = 0.0;
};

class SystemClock : public Clock {
 public:
  SystemClock();
  double Now() const override;

 private:
  std::chrono::steady_clock::time_point start_;
};

// Calendar date and time.
struct DateTime {
  int year = 1970, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  int dayOfWeek = 4;  // 0 Sunday .. 6 Saturday
  int dayOfYear = 1;  // 1-based
  bool operator==(const DateTime&) const = default;
};

class WallClock {
 public:
  virtual ~WallClock() = default;
  // Milliseconds since 1970-01-01 UTC.
  virtual int64_t UnixMillis() const = 0;
  // Offset of local time from UTC, in seconds.
  virtual int UtcOffsetSeconds() const = 0;
  virtual std::string TimeZoneName() const = 0;

  DateTime UtcNow() const;
  DateTime LocalNow() const;
  int64_t UnixSeconds() const { return UnixMillis() / 1000; }

  // Conversions with this clock's offset.
  static DateTime FromUnixMillis(int64_t millis);
  static int64_t ToUnixMillis(const DateTime& utc);
  DateTime ToLocal(int64_t unixMillis) const;
};

class SystemWallClock : public WallClock {
 public:
  int64_t UnixMillis() const override;
  int UtcOffsetSeconds() const override;
  std::string TimeZoneName() const override;
};

// Settable clock for tests: starts at 2024-01-01 00:00:00 UTC with offset +8 h unless told otherwise.
class ManualWallClock : public WallClock {
 public:
  int64_t UnixMillis() const override { return millis_; }
  int UtcOffsetSeconds() const override { return offset_; }
  std::string TimeZoneName() const override { return zone_; }
  void SetUnixMillis(int64_t ms) { millis_ = ms; }
  void AdvanceSeconds(double s) { millis_ += static_cast<int64_t>(s * 1000.0); }
  void SetLocal(const DateTime& local);
  void SetOffset(int seconds, std::string zone = "") {
    offset_ = seconds;
    zone_ = std::move(zone);
  }

 private:
  int64_t millis_ = 1704067200000;  // 2024-01-01T00:00:00Z
  int offset_ = 8 * 3600;
  std::string zone_ = "CST";
};

}  // namespace engine
