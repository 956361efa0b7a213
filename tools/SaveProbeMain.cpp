// A writer to kill: opens one store the way the app does, then saves it over and over until it is killed.
// scripts/kill-during-save runs it many times, kills it at random moments (mostly in the middle of a save)
// and counts the temporary files left beside the store. With "open" it opens the store once and ends.
//   orvoland-save-probe records|credentials|settings <folder> [open]
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/StoredSettings.h"
#include "subgames/kit/records/MainTaskRecordList.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s records|credentials|settings <folder> [open]\n", argv[0]);
    return 2;
  }
  const bool openOnly = argc == 4 && std::string(argv[3]) == "open";
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  const std::string mode = argv[1];
  const std::filesystem::path folder = argv[2];
  // Large enough that a save spends a while with its temporary on the disk.
  const std::string filler(64 * 1024, 'x');
  if (mode == "records") {
    const std::string path = (folder / "BusMainTaskRecord.json").string();
    orvo::kit::MainTaskRecordList<orvo::kit::SceneIdEntry> list;
    list.Load(path, /*quiet=*/true);
    if (openOnly) return 0;
    for (int i = 0;; ++i) list.SetFinished(path, i % 4000, i % 2 == 0, /*quiet=*/true);
  }
  if (mode == "credentials") {
    engine::storage::FileCredentialStore store(folder);
    if (openOnly) return store.Get("UserToken") ? 0 : 1;
    for (int i = 0;; ++i) store.Set("UserToken", filler + std::to_string(i));
  }
  if (mode == "settings") {
    engine::storage::FileSettingsBackend settings(folder / engine::storage::FileSettingsBackend::kFileName);
    if (openOnly) return 0;
    for (int i = 0;; ++i) {
      settings.Set("filler", filler + std::to_string(i));
      settings.Save();
    }
  }
  std::fprintf(stderr, "unknown store %s\n", mode.c_str());
  return 2;
}
