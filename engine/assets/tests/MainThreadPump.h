#pragma once
// Runs main-thread callbacks in a test until a condition holds: drains (or steps a test world, whose
// frames drain), then waits on a condition variable that the workers' deliveries signal. Bounded, so
// a hung worker fails the test instead of hanging it.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "engine/assets/AssetSystem.h"
#include "engine/assets/Delivery.h"
#include "engine/core/MainThread.h"
#include "engine/testing/TestWorld.h"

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
    return Run([] { MainThread::Drain(); }, done, maxWaits);
  }

  // Frames of `world` until `done`; a few frames between waits, since an operation may need a frame
  // or two to go on after a delivery.
  bool StepUntil(engine::testing::TestWorld& world, const std::function<bool()>& done, int maxWaits = 300) {
    return Run([&] { world.Step(3); }, done, maxWaits);
  }

  // Frames of `world` one at a time until `done` or `maxSeconds` of frame time, as TestWorld::RunUntil;
  // after each frame `afterFrame` runs and, only while an asset operation runs, a short wait for a
  // worker's delivery lets real reads and downloads keep pace with the frames.
  bool RunUntil(engine::testing::TestWorld& world, const std::function<bool()>& done, double maxSeconds,
                const std::function<void()>& afterFrame = {}) {
    return world.RunUntil(done, maxSeconds, [&] {
      if (afterFrame) afterFrame();
      if (AssetSystem::Current().RunningCount() > 0) Wait(std::chrono::milliseconds(50));
    });
  }

 private:
  bool Run(const std::function<void()>& turn, const std::function<bool()>& done, int maxWaits) {
    for (int i = 0; i < maxWaits; ++i) {
      turn();
      if (done()) return true;
      Wait(std::chrono::milliseconds(100));
    }
    turn();
    return done();
  }
  // Until a delivery not yet seen, or `limit`.
  void Wait(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, limit, [this] { return posted_ != seen_; });
    seen_ = posted_;
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  long posted_ = 0;
  long seen_ = 0;
};

}  // namespace engine::assets::testing
