#pragma once
// Runs main-thread callbacks in a test until a condition holds: drains, then waits on a condition
// variable that the workers' deliveries signal. Bounded, so a hung worker fails the test instead of
// hanging it.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "engine/assets/Delivery.h"
#include "engine/core/MainThread.h"

namespace engine::assets::testing {

class MainThreadPump {
 public:
  PostToMain Poster() {
    return [this](std::function<void()> fn) {
      MainThread::Post(std::move(fn));
      std::lock_guard lock(mutex_);
      ++posted_;
      changed_.notify_all();
    };
  }

  bool PumpUntil(const std::function<bool()>& done, int maxWaits = 300) {
    for (int i = 0; i < maxWaits; ++i) {
      MainThread::Drain();
      if (done()) return true;
      std::unique_lock lock(mutex_);
      changed_.wait_for(lock, std::chrono::milliseconds(100), [this] { return posted_ != seen_; });
      seen_ = posted_;
    }
    MainThread::Drain();
    return done();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  long posted_ = 0;
  long seen_ = 0;
};

}  // namespace engine::assets::testing
