#include "engine/storage/StoredSettings.h"

#include <algorithm>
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
std::vector<std::string> KeysOf(const std::map<std::string, SettingValue>& values) {
  std::vector<std::string> keys;
  keys.reserve(values.size());
  for (const auto& entry : values) keys.push_back(entry.first);
  return keys;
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
std::vector<std::string> MemorySettingsBackend::Keys() const { return KeysOf(values_); }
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
                                       !(it->is_number_unsigned() && it->get<uint64_t>() > INT32_MAX) &&
                                       it->get<int64_t>() >= std::numeric_limits<int>::min() &&
                                       it->get<int64_t>() <= std::numeric_limits<int>::max()) {
        values_[key] = it->get<int>();
        continue;
      }
      if (auto it = entry.find("float");
          it != entry.end() && it->is_number() && std::fabs(it->get<double>()) <= std::numeric_limits<float>::max()) {
        values_[key] = static_cast<float>(it->get<double>());
        continue;
      }
      if (auto it = entry.find("string"); it != entry.end() && it->is_string()) {
        values_[key] = it->get<std::string>();
        continue;
      }
    }
    kept_[key] = entry;
  }
  if (!kept_.empty())
    Log::Warning("stored settings: " + std::to_string(kept_.size()) + " entries of " + path_.string() +
                 " cannot be read (first \"" + kept_.begin().key() + "\"); they are kept as they are");
}
std::optional<SettingValue> FileSettingsBackend::Get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}
void FileSettingsBackend::Set(const std::string& key, SettingValue value) {
  values_[key] = std::move(value);
  kept_.erase(key);
  dirty_ = true;
}
bool FileSettingsBackend::Has(const std::string& key) const { return values_.count(key) != 0; }
std::vector<std::string> FileSettingsBackend::Keys() const {
  // Entries kept unread are held too: a caller removing keys by name must see them.
  std::vector<std::string> keys = KeysOf(values_);
  for (const auto& entry : kept_.items()) {
    if (values_.count(entry.key()) == 0) keys.push_back(entry.key());
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}
void FileSettingsBackend::Delete(const std::string& key) {
  dirty_ = values_.erase(key) != 0 || kept_.erase(key) != 0 || dirty_;
}
void FileSettingsBackend::DeleteAll() {
  dirty_ = dirty_ || !values_.empty() || !kept_.empty();
  values_.clear();
  kept_ = nlohmann::json::object();
}
bool FileSettingsBackend::Save() {
  if (!dirty_) return true;
  if (!loaded_) {
    Log::Error("stored settings: not saved, " + path_.string() + " could not be read and is kept");
    return false;
  }
  nlohmann::json doc = kept_;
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
std::vector<std::string> StoredSettings::Keys() { return Get()->Keys(); }
bool StoredSettings::Save() { return Get()->Save(); }

std::shared_ptr<SettingsBackend> StoredSettings::Install(std::shared_ptr<SettingsBackend> backend) {
  std::lock_guard lock(gMutex);
  auto old = Current();
  Current() = backend ? std::move(backend) : std::make_shared<MemorySettingsBackend>();
  return old;
}
SettingsBackend& StoredSettings::Backend() { return *Get(); }

}  // namespace engine::storage
