#include "engine/storage/StoredSettings.h"

#include <cmath>
#include <limits>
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
std::vector<std::string> KeysOf(const std::map<std::string, SettingValue>& values) {
  std::vector<std::string> keys;
  keys.reserve(values.size());
  for (const auto& entry : values) keys.push_back(entry.first);
  return keys;
}

// The stored form of a value is an object of one member named for its type: {"int": 3}.
std::optional<SettingValue> Decode(const nlohmann::json& entry) {
  if (!entry.is_object() || entry.size() != 1) return std::nullopt;
  if (auto it = entry.find("int"); it != entry.end() && it->is_number_integer() &&
                                   !(it->is_number_unsigned() && it->get<uint64_t>() > INT32_MAX) &&
                                   it->get<int64_t>() >= std::numeric_limits<int>::min() &&
                                   it->get<int64_t>() <= std::numeric_limits<int>::max())
    return SettingValue(it->get<int>());
  if (auto it = entry.find("float"); it != entry.end() && it->is_number() &&
                                     std::fabs(it->get<double>()) <= std::numeric_limits<float>::max())
    return SettingValue(static_cast<float>(it->get<double>()));
  if (auto it = entry.find("string"); it != entry.end() && it->is_string())
    return SettingValue(it->get<std::string>());
  return std::nullopt;
}

nlohmann::json Encode(const SettingValue& value) {
  if (auto* i = std::get_if<int>(&value)) return {{"int", *i}};
  if (auto* f = std::get_if<float>(&value)) return {{"float", std::isfinite(*f) ? *f : 0.0f}};
  return {{"string", std::get<std::string>(value)}};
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
    : file_(std::move(file), files, "stored settings", Decode, Encode) {}
std::optional<SettingValue> FileSettingsBackend::Get(const std::string& key) const { return file_.Get(key); }
void FileSettingsBackend::Set(const std::string& key, SettingValue value) {
  file_.Set(key, std::move(value));
}
bool FileSettingsBackend::Has(const std::string& key) const { return file_.Has(key); }
std::vector<std::string> FileSettingsBackend::Keys() const { return file_.Keys(); }
void FileSettingsBackend::Delete(const std::string& key) { file_.Delete(key); }
void FileSettingsBackend::DeleteAll() { file_.DeleteAll(); }
bool FileSettingsBackend::Save() { return file_.Save(); }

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
