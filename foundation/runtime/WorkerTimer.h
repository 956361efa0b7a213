#pragma once
// One-shot timers that fire on a worker thread. The default timer follows the steady clock; a timer made
// with ManualTime moves only when Advance is called, so tests decide when a timer is due without sleeping.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace Dox44::Utils {

class WorkerTimer {
 public:
  struct ManualTime {};

  WorkerTimer();
  explicit WorkerTimer(ManualTime);
  ~WorkerTimer();
  WorkerTimer(const WorkerTimer&) = delete;
  WorkerTimer& operator=(const WorkerTimer&) = delete;

  // The timer in use: the installed one, else a process-wide real-time timer.
  static WorkerTimer& Current();
  // Installs a timer (null: back to the default); returns the previous installed one.
  static WorkerTimer* Install(WorkerTimer* timer);

  // Calls `fn` on the worker thread once `milliseconds` have passed. Returns an id for Cancel.
  uint64_t After(int milliseconds, std::function<void()> fn);
  bool Cancel(uint64_t id);
  size_t PendingCount() const;

  // Manual time only: moves the time on and wakes the worker.
  void Advance(int milliseconds);
  // Waits (at most `bound`) until no timer is due and no callback is running; true when that holds.
  bool WaitIdle(std::chrono::milliseconds bound = std::chrono::seconds(5));

 private:
  int64_t NowMs() const;
  bool AnyDue() const;
  void Run();

  struct Entry {
    uint64_t id;
    std::function<void()> fn;
  };
  const bool manual_;
  int64_t manualNow_ = 0;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::multimap<int64_t, Entry> queue_;
  uint64_t nextId_ = 1;
  bool firing_ = false;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace Dox44::Utils
