// orvoland: starts the engine runtime, mounts the content, loads the first scene and runs frames.
//
//   orvoland [--window | --headless] [--window-size WxH] [--frames N] [--data-dir DIR] [--script FILE] [--seed N]
//            [--content DIR] [--local-server URL] [--scene NAME] [--package NAME]
//            [--screenshot FILE [--at-frame N]] [--frame-stats]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Asset.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptRunner.h"
#include "engine/platform/MainLoop.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/SaveAllStores.h"
#include "engine/ui/Text.h"
#include "services/packages/HostProvider.h"
#include "shell/loading/CodeModules.h"
#include "Display.h"
#include "SubGameLaunch.h"

namespace {

struct Options {
  bool headless = false;
  bool window = false;
  std::string screenshot;
  long atFrame = -1;
  int windowWidth = 0, windowHeight = 0;
  long frames = -1;
  std::string dataDir;
  std::string script;
  uint64_t seed = 0;
  bool seedSet = false;
  std::string content;
  std::string localServer;  // root of the "Local" content host, instead of the build's
  std::string scene = "Scenes/FirstStart.engine";
  std::string package;  // a sub-game package whose scene --scene names
  bool frameStats = false;
};

// The main thread's time per frame (wall clock) and the run's peak memory, printed when the run ends.
class FrameStats {
 public:
  void Begin() { start_ = std::chrono::steady_clock::now(); }
  void End(long frame) {
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    frames_.push_back({ms, frame});
  }
  void Print() const {
    std::vector<std::pair<double, long>> sorted = frames_;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    const long over = std::count_if(sorted.begin(), sorted.end(), [](const auto& f) { return f.first > 33.0; });
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("frame stats: %zu frames, %ld over 33 ms, peak RSS %.1f MiB; slowest:", sorted.size(), over,
                static_cast<double>(usage.ru_maxrss) / 1024.0);
    for (size_t i = 0; i < sorted.size() && i < 8; ++i) std::printf(" %.1f ms (frame %ld)", sorted[i].first, sorted[i].second);
    std::printf("\n");
  }

 private:
  std::chrono::steady_clock::time_point start_;
  std::vector<std::pair<double, long>> frames_;
};

constexpr uint64_t kDefaultSeed = 12345;

uint64_t FreshSeed() { return static_cast<uint64_t>(engine::SystemWallClock().UnixMillis()); }

// The system clock with its milliseconds fixed: the app seeds its random source from the wall clock's
// milliseconds, so a run given a seed draws the same layouts every time.
class SeededWallClock : public engine::SystemWallClock {
 public:
  explicit SeededWallClock(uint64_t seed) : millis_(static_cast<int64_t>(seed % 1000)) {}
  int64_t UnixMillis() const override { return engine::SystemWallClock::UnixMillis() / 1000 * 1000 + millis_; }

 private:
  int64_t millis_;
};

int Usage(const std::string& why) {
  std::cerr << "orvoland: " << why << "\n"
            << "usage: orvoland [--window | --headless] [--window-size WxH] [--frames N] [--data-dir DIR] [--script FILE] [--seed N]"
               " [--content DIR] [--local-server URL] [--scene NAME] [--package NAME]"
               " [--screenshot FILE [--at-frame N]] [--frame-stats]\n";
  return 2;
}

bool ParseNumber(const std::string& s, long& out) {
  char* end = nullptr;
  out = std::strtol(s.c_str(), &end, 10);
  return end && *end == '\0' && !s.empty() && out >= 0;
}

// "WxH", each side 1 to 16384.
bool ParseSize(const std::string& s, int& width, int& height) {
  const size_t x = s.find('x');
  long w = 0, h = 0;
  if (x == std::string::npos || !ParseNumber(s.substr(0, x), w) || !ParseNumber(s.substr(x + 1), h)) return false;
  if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

std::filesystem::path ExecutableDir() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : p.parent_path();
}

// The built-in content folder: beside the executable after a build, else the source tree.
std::string FindContent(const std::string& given) {
  if (!given.empty()) return given;
  for (auto candidate : {ExecutableDir() / "content", std::filesystem::path(ORVO_SOURCE_CONTENT_DIR)}) {
    if (std::filesystem::exists(candidate / "builtin")) return candidate.string();
  }
  return ORVO_SOURCE_CONTENT_DIR;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      opt.headless = true;
    } else if (a == "--window") {
      opt.window = true;
    } else if (a == "--window-size") {
      if (!value(v) || !ParseSize(v, opt.windowWidth, opt.windowHeight))
        return Usage("--window-size needs a size such as 960x540");
    } else if (a == "--screenshot") {
      if (!value(opt.screenshot)) return Usage("--screenshot needs a file");
    } else if (a == "--at-frame") {
      if (!value(v) || !ParseNumber(v, opt.atFrame)) return Usage("--at-frame needs a number");
    } else if (a == "--frames") {
      if (!value(v) || !ParseNumber(v, opt.frames)) return Usage("--frames needs a number");
    } else if (a == "--seed") {
      long s = 0;
      if (!value(v) || !ParseNumber(v, s)) return Usage("--seed needs a number");
      opt.seed = static_cast<uint64_t>(s);
      opt.seedSet = true;
    } else if (a == "--data-dir") {
      if (!value(opt.dataDir)) return Usage("--data-dir needs a folder");
    } else if (a == "--script") {
      if (!value(opt.script)) return Usage("--script needs a file");
    } else if (a == "--content") {
      if (!value(opt.content)) return Usage("--content needs a folder");
    } else if (a == "--local-server") {
      if (!value(opt.localServer)) return Usage("--local-server needs an address");
    } else if (a == "--scene") {
      if (!value(opt.scene)) return Usage("--scene needs a name");
    } else if (a == "--package") {
      if (!value(opt.package)) return Usage("--package needs a name");
    } else if (a == "--frame-stats") {
      opt.frameStats = true;
    } else if (a == "--help" || a == "-h") {
      Usage("help");
      return 0;
    } else {
      return Usage("unknown argument " + a);
    }
  }
  if (opt.window && opt.headless) return Usage("--window and --headless exclude each other");
  if (opt.atFrame >= 0 && opt.screenshot.empty()) return Usage("--at-frame needs --screenshot");
  // A window when asked for, or when a display exists and headless was not asked for.
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool hasDisplay = (x11 && *x11) || (wayland && *wayland);
  orvoland::DisplayOptions displayOptions;
  displayOptions.window = opt.window || (!opt.headless && hasDisplay);
  displayOptions.screenshot = opt.screenshot;
  displayOptions.atFrame = opt.atFrame;
  displayOptions.windowWidth = opt.windowWidth;
  displayOptions.windowHeight = opt.windowHeight;
  orvoland::Display::PrepareAudio(displayOptions);

  engine::ScriptRunner script;
  if (!opt.script.empty()) {
    std::ifstream in(opt.script);
    if (!in) return Usage("cannot read script " + opt.script);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    if (!script.Load(ss.str(), &error)) {
      engine::Log::Error(error);
      return 1;
    }
  }
  // Headless runs without a script stop after 60 frames; a window runs until it is closed.
  if (opt.frames < 0 && opt.script.empty() && !displayOptions.window) opt.frames = 60;

  namespace storage = engine::storage;
  if (!opt.dataDir.empty()) storage::DataFolders::SetPersistentData(opt.dataDir);
  std::error_code ec;
  std::filesystem::create_directories(storage::DataFolders::PersistentData(), ec);
  storage::InstallFileStores(storage::DataFolders::PersistentData());

  engine::Runtime::Options ro;
  // The run draws from the seed it logs: the one given, else a fixed one headless (so that a script
  // recorded from one run replays on the next) and a fresh one in a window (replayed with --seed).
  ro.seed = opt.seedSet ? opt.seed : displayOptions.window ? FreshSeed() : kDefaultSeed;
  // A window steps with real frame time, so the runtime (and the asset budget) reads the system clock;
  // headless runs step the fixed dt on the manual clock.
  ro.clockKind = displayOptions.window ? engine::Runtime::ClockKind::System : engine::Runtime::ClockKind::Manual;
  ro.wallClock = std::make_unique<SeededWallClock>(ro.seed);
  engine::Runtime runtime(std::move(ro));
  engine::ui::Text::UseInstalledFont();
  if (!opt.localServer.empty()) orvo::services::HostProvider::SetServerHosts(opt.localServer, "");
  const std::string content = FindContent(opt.content);
  storage::DataFolders::SetContent(content);
  runtime.SetAssets(std::make_shared<engine::DirectoryAssetProvider>(std::vector<std::string>{content + "/builtin"}));
  std::unique_ptr<orvoland::Display> display = orvoland::Display::Open(displayOptions, runtime);
  if (!display && displayOptions.window && !opt.window) {
    engine::Log::Warning("orvoland: no window could be opened; running headless");
    displayOptions.window = false;
    if (opt.frames < 0 && opt.script.empty()) opt.frames = 60;
    display = orvoland::Display::Open(displayOptions, runtime);
  }
  if (!display) return 1;
  engine::Log::Info(std::string("orvoland: ") + (display->windowed() ? "window" : "headless") + " run, " +
                    (runtime.manualClock() ? "manual" : "system") + " clock, seed " + std::to_string(ro.seed) +
                    ", data in " + storage::DataFolders::PersistentData().string());

  // The loading scene creates the main package, makes it the default one and starts it.
  auto& assetSystem = engine::assets::AssetSystem::Current();
  assetSystem.SetContentRoot(content);
  if (opt.frameStats && runtime.manualClock()) {
    // Measured as in a window: loads keep to their frame budget in real time and pictures are decoded on
    // worker threads, while the game's own time stays on the manual clock that scripts count on.
    assetSystem.SetBudgetClock([] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    });
    assetSystem.UseWorkerThreads();
  }
  orvo::shell::CodeModules::Runtime();  // the modules built into the app, before any package names one

  runtime.scenes().sceneLoaded += [](engine::Scene& s, engine::LoadSceneMode) {
    engine::Log::Info("[scene] loaded '" + s.name() + "' with " + std::to_string(s.rootCount()) + " root objects");
  };
  runtime.scenes().SetBuildList({opt.scene});  // a framework restart comes back to the first scene
  auto first = opt.package.empty() ? runtime.scenes().LoadSceneAsync(opt.scene)
                                   : orvoland::LoadSubGameScene(opt.package, opt.scene);
  engine::InputInjector injector;

  // Without a frame limit the run ends with the script, or when something calls Platform::Quit.
  engine::platform::MainLoopOptions loop;
  loop.maxFrames = opt.frames;
  if (opt.frames < 0) loop.finished = [&] { return script.Finished() && injector.Idle(); };
  loop.pumpEvents = [&] { display->PumpEvents(); };
  auto nextFrame = std::chrono::steady_clock::now();
  loop.frameTime = [&](double dt) {
    const double step = display->NextFrameTime(dt);
    if (opt.frameStats && !display->windowed()) {
      // Paced like a window, so that work off the main thread takes as many frames as it would there.
      nextFrame += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(step));
      std::this_thread::sleep_until(nextFrame);
    }
    return step;
  };
  FrameStats stats;
  loop.beforeFrame = [&](double dt) {
    script.Tick(injector, dt);
    stats.Begin();
  };
  bool firstSceneFailed = false;
  loop.afterFrame = [&](long done) {
    stats.End(done);
    display->AfterFrame(done);
    firstSceneFailed = done == 1 && first->isDone() && !first->succeeded();
    return !firstSceneFailed;
  };
  const long frame = engine::platform::RunMainLoop(runtime, loop);
  if (firstSceneFailed) {
    engine::Log::Error("orvoland: the first scene did not load: " + first->error());
    return 1;
  }
  if (opt.frameStats) stats.Print();
  const bool shown = display->Finish();
  display.reset();
  runtime.Shutdown();  // quitting saves the stores
  engine::Log::Info("orvoland: stopped after " + std::to_string(frame) + " frames");
  return shown ? 0 : 1;
}
