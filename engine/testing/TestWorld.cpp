/*
 * Runs a whole runtime inside a test, with time that advances by dt_ per frame. The constructor
 * swaps in its own settings backend and the destructor puts the previous one back, so overlapping
 * worlds must be destroyed in reverse order of creation. Step drives both the runtime and the wall
 * clock, and the loops that wait for a time or a condition go through it.
 */
#include "engine/testing/TestWorld.h"

#include "engine/core/Asset.h"
#include "engine/core/MainThread.h"
#include "engine/core/Template.h"
#include "engine/storage/StoredSettings.h"

namespace engine::testing {

TestWorld::TestWorld() : TestWorld(Options{}) {}

TestWorld::TestWorld(Options options) : log_(std::make_unique<LogCapture>()), dataDir_("orvo-world"), dt_(options.dt) {
  MainThread::Clear();
  settings_ = std::make_shared<storage::MemorySettingsBackend>();
  previousSettings_ = storage::StoredSettings::Install(settings_);
  Runtime::Options ro;
  ro.seed = options.seed;
  ro.fixedDeltaTime = options.fixedDeltaTime;
  auto wall = std::make_unique<ManualWallClock>();
  // The runtime takes ownership below, so this pointer is good just as long as runtime_ is.
  wallClock_ = wall.get();
  ro.wallClock = std::move(wall);
  runtime_ = std::make_unique<Runtime>(std::move(ro));
}

TestWorld::~TestWorld() {
  // The runtime goes first, while the test's settings are still installed for its teardown.
  runtime_.reset();
  MainThread::Clear();
  storage::StoredSettings::Install(previousSettings_);
}

void TestWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    runtime_->Step(dt_);
    wallClock_->AdvanceSeconds(dt_);
  }
}

void TestWorld::RunFor(double seconds) {
  // The slack absorbs rounding: thirty frames of 1/30 s may sum to just under 1, and RunFor(1.0)
  // must not add a thirty-first.
  const double end = runtime_->time().unscaledTime + seconds - 1e-9;
  while (runtime_->time().unscaledTime < end) Step();
}

bool TestWorld::RunUntil(const std::function<bool()>& pred, double timeoutSeconds,
                         const std::function<void()>& afterFrame) {
  const double end = runtime_->time().unscaledTime + timeoutSeconds;
  while (!pred()) {
    if (runtime_->time().unscaledTime >= end) return false;
    Step();
    if (afterFrame) afterFrame();
  }
  return true;
}

double TestWorld::SecondsUntil(const std::function<bool()>& pred, double timeoutSeconds) {
  // Summed frame by frame from 0, so a test's expected times do not depend on the clock's offset.
  double elapsed = 0.0;
  while (!pred()) {
    if (elapsed > timeoutSeconds) return -1.0;
    Step();
    elapsed += dt_;
  }
  return elapsed;
}

SceneObject* TestWorld::FromJson(const std::string& json, SceneObject* parent) {
  std::string error;
  SceneObject* o = InstantiateJson(json, parent, "<test>", &error);
  EXPECT_NE(o, nullptr) << error;
  return o;
}

void TestWorld::AddContentRoot(const std::string& folder) {
  // An asset provider of another kind is replaced, not merged; a directory provider just gains
  // another root.
  auto dir = std::dynamic_pointer_cast<DirectoryAssetProvider>(runtime_->assetsShared());
  if (!dir) {
    dir = std::make_shared<DirectoryAssetProvider>();
    runtime_->SetAssets(dir);
  }
  dir->AddRoot(folder);
}

}  // namespace engine::testing
