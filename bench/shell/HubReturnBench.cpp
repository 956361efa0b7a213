// The hub's set-up on the way back from a sub-game: from GameBox::BackHome (the hub scene loads under the
// transition cover) to the page "home" being open again, on the shipped main package packed offline,
// with the built-in resources and file-backed stores in a temporary folder. Prints the median and the worst of several
// rounds in frames (at 1/30 s) and in wall-clock milliseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/assets/AssetSystem.h"
#include "engine/assets/Packer.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/SaveAllStores.h"
#include "services/scenes/SceneManagerOrvo.h"
#include "services/ui/manager/UIManager.h"
#include "shell/gamebox/GameBox.h"
#include "shell/gamebox/OrvoGameManager.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace engine::assets;
using orvo::bench::Median;

constexpr int kRounds = 15;
constexpr double kDt = 1.0 / 30.0;
constexpr int kFrameLimit = 600;
constexpr const char* kHomePage = "Assets/ProjectSpace/0Main_Orvoland/BundlePacks/Templates/home.template";

class Host : public engine::Behaviour {};

bool HomeOpen() {
  auto* pages = UI::Framework::UIManager::IsInited() ? UI::Framework::UIManager::Instance() : nullptr;
  return pages && pages->HasUIForm(kHomePage);
}

// Steps frames until `done` holds; the frames it took, or -1 past the limit.
template <class Pred>
int StepUntil(engine::Runtime& runtime, Pred done) {
  for (int frame = 0; frame < kFrameLimit; ++frame) {
    if (done()) return frame;
    runtime.Step(kDt);
  }
  return done() ? kFrameLimit : -1;
}

}  // namespace

int main() {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  const orvo::bench::ScratchFolder scratch("orvo-hub-bench-");
  if (!scratch.ok()) return 1;
  const fs::path& root = scratch.path();
  const fs::path source = fs::path(ORVO_SOURCE_DIR) / "content";
  if (!Packer().Pack(source / "MainPackage", root / "content" / "packages" / "MainPackage").ok) {
    std::fprintf(stderr, "the main package cannot be packed\n");
    return 1;
  }
  // Built-in resources (the app configuration among them) live beside the packages.
  fs::copy(source / "builtin", root / "content" / "builtin", fs::copy_options::recursive);
  int status = 0;
  {
    namespace storage = engine::storage;
    storage::DataFolders::SetPersistentData(root / "data");
    storage::DataFolders::SetContent(root / "content");
    fs::create_directories(root / "data");
    storage::InstallFileStores(root / "data");
    engine::Runtime runtime;
    runtime.SetAssets(std::make_shared<engine::DirectoryAssetProvider>(
        std::vector<std::string>{(root / "content" / "builtin").string()}));
    AssetSystem& system = AssetSystem::Current();
    system.SetContentRoot(root / "content");
    auto package = system.CreatePackage("MainPackage");
    InitializeParameters parameters;
    parameters.mode = PlayMode::Offline;
    auto init = package->Initialize(parameters);
    if (StepUntil(runtime, [&] { return init->isDone(); }) < 0 || !init->succeeded()) {
      std::fprintf(stderr, "the main package does not start: %s\n", init->error().c_str());
      return 1;
    }
    system.SetDefaultPackage(package);

    // The road's end: the permanent service object, then the hub scene and its first set-up.
    auto* host = engine::SceneObject::Create("BenchHost")->AddComponent<Host>();
    engine::Object::DontDestroyOnLoad(host->sceneObject());
    host->StartRoutine(orvo::shell::GameBox::TryLoadAHBComponent());
    StepUntil(runtime, [] { return orvo::shell::GameBox::Instance().IsAfterHotfixBasicComponentLoad; });
    orvo::services::SceneManagerOrvo::LoadScene(orvo::services::SceneManagerOrvo::HomeScene, engine::LoadSceneMode::Single);
    const int first = StepUntil(runtime, HomeOpen);
    if (first < 0) {
      std::fprintf(stderr, "the hub does not open its page\n");
      status = 1;
    }
    const orvo::shell::OrvolandMergeSubLevelData project{"校车司机", "Bus", "Assets/ProjectSpace/Bus/Scenes/BusEntrance.engine"};
    std::vector<int> frames;
    std::vector<double> millis;
    for (int round = 0; round < kRounds && status == 0; ++round) {
      orvo::shell::GameBox::Instance().EnterGame(project);  // the hub page goes as on a visit
      if (StepUntil(runtime, [] { return !HomeOpen(); }) < 0) status = 1;
      const auto start = Clock::now();
      orvo::shell::GameBox::Instance().BackHome();
      const int took = StepUntil(runtime, HomeOpen);
      millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      if (took < 0) {
        std::fprintf(stderr, "round %d: the hub does not open its page again\n", round);
        status = 1;
      }
      frames.push_back(took);
    }
    if (status == 0) {
      std::printf("hub set-up on return from a sub-game (BackHome to the page \"home\"), %d rounds:\n", kRounds);
      std::printf("  first entry          %d frames\n", first);
      std::printf("  frames   median %d, worst %d (at 1/30 s)\n", Median(frames), *std::max_element(frames.begin(), frames.end()));
      std::printf("  wall ms  median %.2f, worst %.2f\n", Median(millis), *std::max_element(millis.begin(), millis.end()));
    }
    runtime.Shutdown();
  }
  return status;
}
