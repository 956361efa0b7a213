#pragma once
// One ping at a time to an IPv4 address, reporting through a callback on the main thread: -1 when the
// device has no network, the round trip in milliseconds when the answer came in time, and the ping's
// time value at the time-out otherwise (-1: no answer yet). The ping is an ICMP echo over an unprivileged
// ping socket; where the process may not open one, the ping finishes at once with -1.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Component.h"

namespace OrvoFramework {

// A platform ping: runs on its own, read from the main thread.
class IPlatformPing {
 public:
  virtual ~IPlatformPing() = default;
  virtual bool IsDone() const = 0;
  // Round trip in milliseconds once done with an answer; -1 before and without one.
  virtual int Time() const = 0;
};

// ICMP echo on a worker thread.
class IcmpPing final : public IPlatformPing {
 public:
  IcmpPing(const std::string& ip, int timeoutMilliseconds);
  ~IcmpPing() override;
  bool IsDone() const override { return done_.load(); }
  int Time() const override { return time_.load(); }
  // Blocks until the ping is done or the limit passed; whether it is done.
  bool WaitDone(std::chrono::milliseconds limit);

 private:
  void Run(std::string ip, int timeoutMilliseconds);
  void MarkDone();

  std::mutex mutex_;
  std::condition_variable doneChanged_;

  std::atomic<bool> done_{false};
  std::atomic<int> time_{-1};
  std::atomic<bool> stop_{false};
  std::thread worker_;
};

class EnginePing : public engine::Behaviour {
 public:
  using Callback = std::function<void(int)>;
  using PingFactory =
      std::function<std::unique_ptr<IPlatformPing>(const std::string& ip, int timeoutSeconds)>;

  // Nothing happens for a missing callback, an empty address, or while a ping runs.
  static void CreatePing(const std::string& ip, Callback callback);
  static int Timeout();
  // Only values above 0 are taken.
  static void SetTimeout(int seconds);
  // Replaces the platform ping (null restores the ICMP one).
  static void SetPingFactory(PingFactory factory);
  static bool IsRunning();

  ~EnginePing() override;

 protected:
  engine::Routine StartAsRoutine() override;
  void OnDestroy() override;

 private:
  static void Release();
};

}  // namespace OrvoFramework
