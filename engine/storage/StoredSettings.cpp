#include "engine/storage/StoredSettings.h"

#include <cmath>
#include <limits>
#include <mutex>

#include "engine/core/Log.h"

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
void MemorySettingsBackend::Set(const std::string& key, SettingValue value) {
  values_[key] = std::move(value);
}
bool MemorySettingsBackend::Has(const std::string& key) const { return values_.count(key) != 0; }
void MemorySettingsBackend::Delete(const std::string& key) { values_.erase(key); }
void MemorySettingsBackend::DeleteAll() { values_.clear(); }
bool MemorySettingsBackend::Save() {
  ++saveCount;
  return true;
}

FileSettingsBackend::FileSettingsBackend(std::filesystem::path file, FileLayer& files)
    : path_(std::move(file)), files_(files) {
  files_.RemoveStaleTemporaries(path_);
  auto doc = LoadJsonObject(files_, path_, "stored settings");
  if (!doc) return;
  loaded_ = true;
  for (const auto& [key, entry] : doc->items()) {
    if (entry.is_object() && entry.size() == 1) {
      if (auto it = entry.find("int"); it != entry.end() && it->is_number_integer() &&
                                       it->get<int64_t>() >= std::numeric_limits<int>::min() &&
                                       it->get<int64_t>() <= std::numeric_limits<int>::max()) {
        values_[key] = it->get<int>();
        continue;
      }
      if (auto it = entry.find("float"); it != entry.end() && it->is_number()) {
        values_[key] = it->get<float>();
        continue;
      }
      if (auto it = entry.find("string"); it != entry.end() && it->is_string()) {
        values_[key] = it->get<std::string>();
        continue;
      }
    }
    Log::Warning("stored settings: skipped the unreadable entry \"" + key + "\" in " + path_.string());
  }
}
std::optional<SettingValue> FileSettingsBackend::Get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}
void FileSettingsBackend::Set(const std::string& key, SettingValue value) {
  values_[key] = std::move(value);
  dirty_ = true;
}
bool FileSettingsBackend::Has(const std::string& key) const { return values_.count(key) != 0; }
void FileSettingsBackend::Delete(const std::string& key) { dirty_ = values_.erase(key) != 0 || dirty_; }
void FileSettingsBackend::DeleteAll() {
  dirty_ = dirty_ || !values_.empty();
  values_.clear();
}
bool FileSettingsBackend::Save() {
  if (!dirty_) return true;
  if (!loaded_) {
    Log::Error("stored settings: not saved, " + path_.string() + " could not be read and is kept");
    return false;
  }
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values_) {
    if (auto* i = std::get_if<int>(&value)) doc[key] = {{"int", *i}};
    if (auto* f = std::get_if<float>(&value)) doc[key] = {{"float", std::isfinite(*f) ? *f : 0.0f}};
    if (auto* s = std::get_if<std::string>(&value)) doc[key] = {{"string", *s}};
  }
  std::string error;
  const std::string text = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (!files_.WriteAtomically(path_, text, 0644, &error)) {
    Log::Error("stored settings: could not write " + path_.string() + " (" + error +
               "); the previous file is kept");
    return false;
  }
  dirty_ = false;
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
