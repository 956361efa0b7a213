// Scene switching at scale: unloading a scene of N roots (each root removed from the scene's list) and
// loading a scene file of N roots from disk through the asset provider and the scene manager.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace {

void BM_UnloadSceneWithRoots(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  engine::Runtime rt;
  auto& scenes = rt.scenes();
  for (auto _ : state) {
    state.PauseTiming();
    engine::Scene* big = scenes.CreateScene("Big");
    engine::Scene* previous = scenes.activeScene();
    scenes.SetActiveScene(big);
    for (int i = 0; i < state.range(0); ++i) engine::SceneObject::Create("r");
    scenes.SetActiveScene(previous);
    state.ResumeTiming();
    scenes.UnloadNow(big);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UnloadSceneWithRoots)->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_LoadSceneFileWithRoots(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  const auto dir = std::filesystem::temp_directory_path() / ("orvo-scene-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    std::ofstream out(dir / "Big.engine");
    out << R"({"name": "Big", "roots": [)";
    for (int i = 0; i < state.range(0); ++i)
      out << (i ? "," : "") << R"({"name": "r)" << i << R"(", "components": [{"type": "Engine.Transform",
        "localPosition": [1, 2, 0]}]})";
    out << "]}";
  }
  engine::Runtime rt;
  rt.SetAssets(std::make_shared<engine::DirectoryAssetProvider>(std::vector<std::string>{dir.string()}));
  for (auto _ : state) {
    auto op = rt.scenes().LoadSceneAsync("Big.engine");
    rt.Step(1.0 / 30);  // the switch happens at the end of the frame: the old copy unloads, the new loads
    if (!op->succeeded()) state.SkipWithError(op->error().c_str());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadSceneFileWithRoots)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
