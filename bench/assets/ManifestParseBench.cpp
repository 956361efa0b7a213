// Parse time of package manifests: a large real-sized one and one at the size bound, to decide whether
// parsing may stay on the main thread (one frame is 16.7 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/Manifest.h"

namespace {

using engine::assets::Manifest;

// `bundles` files, `assets` asset entries spread over them, names and addresses as the packer writes them.
std::string ManifestText(int bundles, int assets) {
  Manifest manifest;
  manifest.package = "MainPackage";
  manifest.version = "1.0.3";
  for (int i = 0; i < bundles; ++i)
    manifest.files.push_back({"assets_projectspace_game" + std::to_string(i) + "_1a2b3c4d.bundle",
                              uint64_t(100000 + i),
                              std::string(64, 'a'),
                              engine::assets::Decryption::None,
                              {"game"}});
  for (int i = 0; i < assets; ++i)
    manifest.assets.push_back({"Assets/ProjectSpace/Game" + std::to_string(i % bundles) +
                                   "/BundlePacks/Prefabs/Item_" + std::to_string(i) + ".prefab",
                               manifest.files[static_cast<size_t>(i % bundles)].name,
                               {"game"}});
  return manifest.ToJson();
}

void Parse(benchmark::State& state) {
  const std::string text = ManifestText(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(Manifest::Parse(text, "bench"));
  state.counters["bytes"] = static_cast<double>(text.size());
}

// 500 bundles / 5,000 assets is several times the game's content; 4,000 / 36,000 is near the 8 MiB bound.
BENCHMARK(Parse)->Args({500, 5000})->Args({4000, 36000})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
