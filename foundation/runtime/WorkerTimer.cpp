/*
 * Keeps callbacks sorted by due time and fires them one by one on a single worker thread. After
 * and Advance change the queue or the clock under the mutex and then wake Run, which on the real
 * clock sleeps no longer than until the earliest entry is due. Run in turn signals idle_, on which
 * WaitIdle waits.
 */
#include "foundation/runtime/WorkerTimer.h"

#include <atomic>

#include "engine/core/Log.h"

namespace Dox44::Utils {

namespace {
std::atomic<WorkerTimer*> installed{nullptr};
}

// worker_ is declared last, so the thread starts only when the other members are ready.
WorkerTimer::WorkerTimer() : manual_(false), worker_([this] { Run(); }) {}
WorkerTimer::WorkerTimer(ManualTime) : manual_(true), worker_([this] { Run(); }) {}

WorkerTimer::~WorkerTimer() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

WorkerTimer& WorkerTimer::Current() {
  if (auto* t = installed.load()) return *t;
  static WorkerTimer shared;
  return shared;
}

WorkerTimer* WorkerTimer::Install(WorkerTimer* timer) { return installed.exchange(timer); }

int64_t WorkerTimer::NowMs() const {
  if (manual_) return manualNow_;
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
}

// The caller must hold mutex_.
bool WorkerTimer::AnyDue() const { return !queue_.empty() && queue_.begin()->first <= NowMs(); }

uint64_t WorkerTimer::After(int milliseconds, std::function<void()> fn) {
  uint64_t id;
  {
    std::lock_guard lock(mutex_);
    id = nextId_++;
    // A negative delay counts as 0 and is due at once.
    queue_.emplace(NowMs() + std::max(0, milliseconds), Entry{id, std::move(fn)});
  }
  wake_.notify_all();
  return id;
}

// False once Run has taken the entry out, even while its callback is still running.
bool WorkerTimer::Cancel(uint64_t id) {
  std::lock_guard lock(mutex_);
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    if (it->second.id == id) {
      queue_.erase(it);
      return true;
    }
  }
  return false;
}

size_t WorkerTimer::PendingCount() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void WorkerTimer::Advance(int milliseconds) {
  {
    std::lock_guard lock(mutex_);
    manualNow_ += milliseconds;
  }
  wake_.notify_all();
}

bool WorkerTimer::WaitIdle(std::chrono::milliseconds bound) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, bound, [this] { return !firing_ && !AnyDue(); });
}

void WorkerTimer::Run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    while (AnyDue()) {
      auto node = queue_.extract(queue_.begin());
      firing_ = true;
      // Unlocked, the callback may itself call After or Cancel without a deadlock.
      lock.unlock();
      try {
        node.mapped().fn();
      } catch (const std::exception& e) {
        engine::Log::Error(std::string("worker timer callback failed: ") + e.what());
      }
      lock.lock();
      firing_ = false;
    }
    idle_.notify_all();
    // stop_ may have been set during a callback; waiting now would miss that wake-up for good.
    if (stop_) break;
    if (queue_.empty() || manual_) {
      wake_.wait(lock);
    } else {
      wake_.wait_until(lock, start_ + std::chrono::milliseconds(queue_.begin()->first));
    }
  }
}

}  // namespace Dox44::Utils
