#pragma once
// The headless test world: a runtime on a manual clock (default frame 1/30 s), a fixed seed, a
// settable wall clock, a temporary data folder, fresh stored settings and a capture of the log.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TempDir.h"

namespace engine::storage {
class MemorySettingsBackend;
class SettingsBackend;
}

namespace engine::testing {

class TestWorld {
 public:
  struct Options {
    double dt = 1.0 / 30.0;
    uint64_t seed = 12345;
    double fixedDeltaTime = 0.02;
  };
  TestWorld();
  explicit TestWorld(Options options);
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  Runtime& runtime() { return *runtime_; }
  double dt() const { return dt_; }
  void SetDt(double dt) { dt_ = dt; }

  // Runs whole frames.
  void Step(int frames = 1);
  // Runs frames until at least `seconds` of frame time passed.
  void RunFor(double seconds);
  // Runs frames until `pred` holds (checked before each frame); false when `timeoutSeconds` of frame
  // time passed first. `afterFrame`, when set, runs after each frame.
  bool RunUntil(const std::function<bool()>& pred, double timeoutSeconds = 10.0,
                const std::function<void()>& afterFrame = {});
  // Runs frames until `pred` holds (checked before each frame); the frame time that took, or -1 when more
  // than `timeoutSeconds` passed first.
  double SecondsUntil(const std::function<bool()>& pred, double timeoutSeconds = 30.0);

  LogCapture& log() { return *log_; }
  ManualWallClock& wallClock() { return *wallClock_; }
  const TempDir& dataDir() const { return dataDir_; }
  storage::MemorySettingsBackend& settings() { return *settings_; }

  SceneObject* Create(const std::string& name, SceneObject* parent = nullptr) {
    return SceneObject::Create(name, parent);
  }
  template <class T>
  T* CreateWith(const std::string& name, SceneObject* parent = nullptr) {
    return Create(name, parent)->AddComponent<T>();
  }
  // Instantiates inline template JSON; fails the test when it does not load.
  SceneObject* FromJson(const std::string& json, SceneObject* parent = nullptr);
  // Adds a content folder to the directory-backed assets.
  void AddContentRoot(const std::string& folder);

 private:
  std::unique_ptr<LogCapture> log_;
  ManualWallClock* wallClock_ = nullptr;
  TempDir dataDir_;
  std::shared_ptr<storage::MemorySettingsBackend> settings_;
  std::shared_ptr<storage::SettingsBackend> previousSettings_;
  std::unique_ptr<Runtime> runtime_;
  double dt_;
};

// Fixture base: `world` is fresh for every test.
class WorldTest : public ::testing::Test {
 protected:
  TestWorld world;
};

}  // namespace engine::testing
