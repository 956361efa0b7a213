/*
 * Points the settings, save-game and credential stores at one data folder, and saves the first two
 * in a single call.
 */
#include "engine/storage/SaveAllStores.h"

#include "engine/storage/CredentialStore.h"
#include "engine/storage/SaveGameStore.h"
#include "engine/storage/StoredSettings.h"

namespace engine::storage {

void InstallFileStores(const std::filesystem::path& dataFolder) {
  StoredSettings::Install(std::make_shared<FileSettingsBackend>(dataFolder / FileSettingsBackend::kFileName));
  // The backend loads its file while it is constructed, so dataFolder must be final by now.
  SaveGameStore::Install(std::make_shared<FileSaveGameBackend>(dataFolder / FileSaveGameBackend::kFileName));
  CredentialStore::Install(CredentialStore::OpenDefault(dataFolder / "credentials"));
}

bool SaveAllStores() {
  // Both run even when the first fails.
  const bool settings = StoredSettings::Save();
  const bool saveGame = SaveGameStore::Save();
  return settings && saveGame;
}

}  // namespace engine::storage
