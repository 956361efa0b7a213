#pragma once
// The set of stores as the runtime uses it: installed together on the data folder at start, and saved
// together when the app is paused and when it quits.
#include <filesystem>

namespace engine::storage {

// Installs the file-backed stored settings and save-game store in `dataFolder`, and the credential store
// (secret service, else an owner-only file in `dataFolder`/"credentials").
void InstallFileStores(const std::filesystem::path& dataFolder);

// Writes every store that keeps changes in memory (stored settings, save-game store); credentials are
// written at once and need no call. True when every store saved; each failure is logged by its store.
bool SaveAllStores();

}  // namespace engine::storage
