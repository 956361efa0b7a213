#include "engine/storage/StoredSettings.h"

#include <mutex>

namespace engine::storage {
namespace {
std::mutex gMutex;
std::shared_ptr<SettingsBackend>& Current() {
  static std::shared_ptr<SettingsBackend> backend = std::make_shared<MemorySettingsBackend>();
  return backend;
}
std::shared_ptr<SettingsBackend> Get() {
  std::lock_guard lock(gMutex);
  return Current();
}
}  // namespace

std::optional<SettingValue> MemorySettingsBackend::Get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}
void MemorySettingsBackend::Set(const std::string& key, SettingValue value) { values_[key] = std::move(value); }
bool MemorySettingsBackend::Has(const std::string& key) const { return values_.count(key) != 0; }
void MemorySettingsBackend::Delete(const std::string& key) { values_.erase(key); }
void MemorySettingsBackend::DeleteAll() { values_.clear(); }
bool MemorySettingsBackend::Save() {
  ++saveCount;
  return true;
}

int StoredSettings::GetInt(const std::string& key, int defaultValue) {
  auto v = Get()->Get(key);
  if (v && std::holds_alternative<int>(*v)) return std::get<int>(*v);
  return defaultValue;
}
float StoredSettings::GetFloat(const std::string& key, float defaultValue) {
  auto v = Get()->Get(key);
  if (v && std::holds_alternative<float>(*v)) return std::get<float>(*v);
  return defaultValue;
}
std::string StoredSettings::GetString(const std::string& key, const std::string& defaultValue) {
  auto v = Get()->Get(key);
  if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(*v);
  return defaultValue;
}
void StoredSettings::SetInt(const std::string& key, int value) { Get()->Set(key, value); }
void StoredSettings::SetFloat(const std::string& key, float value) { Get()->Set(key, value); }
void StoredSettings::SetString(const std::string& key, const std::string& value) { Get()->Set(key, value); }
bool StoredSettings::HasKey(const std::string& key) { return Get()->Has(key); }
void StoredSettings::DeleteKey(const std::string& key) { Get()->Delete(key); }
void StoredSettings::DeleteAll() { Get()->DeleteAll(); }
bool StoredSettings::Save() { return Get()->Save(); }

std::shared_ptr<SettingsBackend> StoredSettings::Install(std::shared_ptr<SettingsBackend> backend) {
  std::lock_guard lock(gMutex);
  auto old = Current();
  Current() = backend ? std::move(backend) : std::make_shared<MemorySettingsBackend>();
  return old;
}
SettingsBackend& StoredSettings::Backend() { return *Get(); }

}  // namespace engine::storage
