// Saving and loading the persistent store at the size of a well-used device: 20,000 entries, about
// 2 MB of entry measure, three chunks.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/storage/StoredSettings.h"
#include "foundation/store/Storage.h"

using Dox44::Utils::WXStorage::Storage;

namespace {

void Fill(Storage& store) {
  const std::string payload(96, 'v');
  for (int i = 0; i < 20000; ++i) {
    const std::string key = "entry_" + std::to_string(i);
    switch (i % 20) {
      case 0: store.SetInt(key, i * 7); break;
      case 1: store.SetFloat(key, static_cast<float>(i) * 0.25f); break;
      case 2: store.SetBool(key, i % 3 == 0); break;
      default: store.SetString(key, payload + std::to_string(i)); break;
    }
  }
}

void BM_SaveStorage(benchmark::State& state) {
  engine::storage::MemorySettingsBackend backend;
  Storage store(&backend);
  Fill(store);
  int n = 0;
  for (auto _ : state) {
    store.SetInt("entry_0", ++n);  // a change, so every save writes
    store.SaveStorage();
  }
  state.counters["chunks"] = std::get<int>(*backend.Get("Dox44WXCGrowableData_Lenght"));
}
BENCHMARK(BM_SaveStorage)->Unit(benchmark::kMillisecond);

void BM_LoadStorage(benchmark::State& state) {
  engine::storage::MemorySettingsBackend backend;
  {
    Storage store(&backend);
    Fill(store);
    store.SaveStorage();
  }
  for (auto _ : state) {
    Storage loaded(&backend);
    benchmark::DoNotOptimize(loaded.content().GetTotalRowCount());
  }
}
BENCHMARK(BM_LoadStorage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
