#include "foundation/store/Storage.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/storage/StoredSettings.h"

namespace Dox44::Utils::WXStorage {

namespace {

// Holds the app's store. The store lives as long as the runtime (the process in the app; one test
// world in tests), so every test world starts from its own fresh settings.
class StorageHolder : public engine::RuntimeSystem {
 public:
  std::unique_ptr<Storage> storage;
};
[[maybe_unused]] const bool kStorageHolderRegistered = engine::RuntimeSystems::Register<StorageHolder>(900);

}  // namespace

Storage& Storage::Instance() {
  if (auto* rt = engine::Runtime::TryCurrent()) {
    if (auto* holder = rt->GetSystem<StorageHolder>()) {
      if (!holder->storage) holder->storage = std::make_unique<Storage>();
      return *holder->storage;
    }
  }
  static Storage* processStore = new Storage();  // no runtime (tools): one store for the process
  return *processStore;
}

Storage::Storage(engine::storage::SettingsBackend* settings) : settings_(settings) { Load(); }

engine::storage::SettingsBackend& Storage::Settings() const {
  return settings_ ? *settings_ : engine::storage::StoredSettings::Backend();
}

void Storage::Load() {
  Dox44WXCGrowableData growable;
  growable.ReadFormStorage(Settings());
  // After a set-aside the store's keys are gone from the settings: what did load must be written again.
  _changed = growable.setAside;
  _content = Dox44WXCDataHandler::MergeData(std::move(growable));
}

namespace {
template <class V>
V GetOrAdd(std::map<std::string, V>& map, const std::string& key, const V& defaultValue) {
  auto [it, inserted] = map.try_emplace(key, defaultValue);
  return it->second;
}
}  // namespace

std::string Storage::GetString(const std::string& key, const std::string& defaultValue) {
  return GetOrAdd(_content.StringStorages, key, defaultValue);
}
int32_t Storage::GetInt(const std::string& key, int32_t defaultValue) {
  return GetOrAdd(_content.IntStorages, key, defaultValue);
}
float Storage::GetFloat(const std::string& key, float defaultValue) {
  return GetOrAdd(_content.FloatStorages, key, defaultValue);
}
bool Storage::GetBool(const std::string& key, bool defaultValue) {
  return GetOrAdd(_content.BoolStorages, key, defaultValue);
}

namespace {
// A setter's value replaces an entry of that kind that was kept as read.
void Replace(std::vector<Dox44WXCKeptEntry>& kept, const std::string& key) {
  if (kept.empty()) return;
  kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const auto& e) { return e.key == key; }), kept.end());
}
}  // namespace

void Storage::SetString(const std::string& key, const std::string& value) {
  _content.StringStorages[key] = value;
  Replace(_content.StringKept, key);
  _changed = true;
}
void Storage::SetInt(const std::string& key, int32_t value) {
  _content.IntStorages[key] = value;
  Replace(_content.IntKept, key);
  _changed = true;
}
void Storage::SetFloat(const std::string& key, float value) {
  _content.FloatStorages[key] = value;
  Replace(_content.FloatKept, key);
  _changed = true;
}
void Storage::SetBool(const std::string& key, bool value) {
  _content.BoolStorages[key] = value;
  Replace(_content.BoolKept, key);
  _changed = true;
}

bool Storage::HasKey(const std::string& key) const { return _content.HasKey(key); }

void Storage::DeleteKey(const std::string& key) {
  // A removal must reach the settings even when no setter runs before the next save.
  if (_content.DeleteKey(key)) _changed = true;
}

void Storage::SaveStorage() {
  if (!_changed) return;
  Dox44WXCDataHandler::SaveSplit(_content, Settings());
  _changed = false;
}

}  // namespace Dox44::Utils::WXStorage
