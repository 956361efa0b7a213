// Saving and loading the persistent store at the size of a well-used device: 20,000 entries, about
// 2 MB of entry measure, three chunks. The file cases go the app's way: the store's chunks into the
// stored settings on "settings.json" in a data folder on disk, saved with a temporary file, fsync and
// rename, and read back by parsing that file at start. The memory cases measure the chunking alone.
// The reference beside the file cases: the same 20,000 entries as one plain JSON object (nlohmann),
// dumped and written with the same durable write, and read back with a plain read and parse. Report the
// store's file cases as ratios against those of the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/BenchSupport.h"
#include "engine/storage/FileLayer.h"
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

// A data folder on the disk the app would use (beside the build, not a memory file system).
class DataFolder : public orvo::bench::ScratchFolder {
 public:
  DataFolder() : ScratchFolder("orvo-storage-bench-", std::filesystem::current_path()) {}
  std::filesystem::path settingsFile() const { return path() / engine::storage::FileSettingsBackend::kFileName; }
};

void BM_SaveStorageToFile(benchmark::State& state) {
  DataFolder folder;
  if (!folder.ok()) return state.SkipWithError("no data folder");
  engine::storage::FileSettingsBackend backend(folder.settingsFile());
  Storage store(&backend);
  Fill(store);
  int n = 0;
  for (auto _ : state) {
    store.SetInt("entry_0", ++n);
    store.SaveStorage();
    if (!backend.Save()) return state.SkipWithError("save failed");
  }
  state.counters["file_kB"] = static_cast<double>(std::filesystem::file_size(folder.settingsFile())) / 1024.0;
}
BENCHMARK(BM_SaveStorageToFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadStorageFromFile(benchmark::State& state) {
  DataFolder folder;
  if (!folder.ok()) return state.SkipWithError("no data folder");
  {
    engine::storage::FileSettingsBackend backend(folder.settingsFile());
    Storage store(&backend);
    Fill(store);
    store.SaveStorage();
    if (!backend.Save()) return state.SkipWithError("save failed");
  }
  for (auto _ : state) {
    engine::storage::FileSettingsBackend backend(folder.settingsFile());
    Storage loaded(&backend);
    if (loaded.content().GetTotalRowCount() != 20000) return state.SkipWithError("entries lost");
  }
}
BENCHMARK(BM_LoadStorageFromFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same entries as Fill, as one plain JSON object.
nlohmann::json PlainEntries() {
  nlohmann::json doc = nlohmann::json::object();
  const std::string payload(96, 'v');
  for (int i = 0; i < 20000; ++i) {
    const std::string key = "entry_" + std::to_string(i);
    switch (i % 20) {
      case 0: doc[key] = i * 7; break;
      case 1: doc[key] = static_cast<float>(i) * 0.25f; break;
      case 2: doc[key] = i % 3 == 0; break;
      default: doc[key] = payload + std::to_string(i); break;
    }
  }
  return doc;
}

void BM_ReferencePlainJsonSaveToFile(benchmark::State& state) {
  DataFolder folder;
  if (!folder.ok()) return state.SkipWithError("no data folder");
  nlohmann::json doc = PlainEntries();
  int n = 0;
  for (auto _ : state) {
    doc["entry_0"] = ++n;
    if (!engine::storage::FileLayer::Default().WriteAtomically(folder.settingsFile(), doc.dump()))
      return state.SkipWithError("save failed");
  }
  state.counters["file_kB"] = static_cast<double>(std::filesystem::file_size(folder.settingsFile())) / 1024.0;
}
BENCHMARK(BM_ReferencePlainJsonSaveToFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReferencePlainJsonLoadFromFile(benchmark::State& state) {
  DataFolder folder;
  if (!folder.ok()) return state.SkipWithError("no data folder");
  if (!engine::storage::FileLayer::Default().WriteAtomically(folder.settingsFile(), PlainEntries().dump()))
    return state.SkipWithError("save failed");
  for (auto _ : state) {
    auto read = engine::storage::FileLayer::Default().Read(folder.settingsFile());
    const auto doc = nlohmann::json::parse(read.bytes);
    if (doc.size() != 20000) return state.SkipWithError("entries lost");
  }
}
BENCHMARK(BM_ReferencePlainJsonLoadFromFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
