/*
 * Implements the process-wide settings facade over a replaceable backend, together with the
 * in-memory and the JSON-file backends. Each facade call fetches the current backend through Get,
 * which holds gMutex just long enough to copy the shared pointer, and then works on the backend
 * outside the lock. The file backend passes its calls on to a JsonValueFile, which is given Decode
 * and Encode to turn one entry into a value and back.
 */
#include "engine/storage/StoredSettings.h"

#include <cmath>
#include <limits>
#include <mutex>

namespace engine::storage {
namespace {
// Guards which backend is installed, not the values inside a backend.
std::mutex gMutex;
// Built on first use, so a call made before any Install reaches an in-memory backend instead of a
// null pointer. Callers hold gMutex, because the reference exposes the shared pointer itself.
std::shared_ptr<SettingsBackend>& Current() {
  static std::shared_ptr<SettingsBackend> backend = std::make_shared<MemorySettingsBackend>();
  return backend;
}
// Returns a copy, so a backend that Install replaces meanwhile lives on until the call using it is
// done.
std::shared_ptr<SettingsBackend> Get() {
  std::lock_guard lock(gMutex);
  return Current();
}
// A std::map iterates in ascending key order, which gives Keys its promised order without a sort.
std::vector<std::string> KeysOf(const std::map<std::string, SettingValue>& values) {
  std::vector<std::string> keys;
  keys.reserve(values.size());
  for (const auto& entry : values) keys.push_back(entry.first);
  return keys;
}

// The stored form of a value is an object of one member named for its type: {"int": 3}.
std::optional<SettingValue> Decode(nlohmann::json& entry) {
  // A second member makes the entry unusable: {"int": 3, "note": 1} is not read as 3.
  if (!entry.is_object() || entry.size() != 1) return std::nullopt;
  // The unsigned test has to come before the int64_t reads, which wrap: 18446744073709551615 would
  // turn into -1 and pass both bounds. Negative numbers are held as signed, so they skip it and
  // meet the lower bound.
  if (auto it = entry.find("int"); it != entry.end() && it->is_number_integer() &&
                                   !(it->is_number_unsigned() && it->get<uint64_t>() > INT32_MAX) &&
                                   it->get<int64_t>() >= std::numeric_limits<int>::min() &&
                                   it->get<int64_t>() <= std::numeric_limits<int>::max())
    return SettingValue(it->get<int>());
  // Whole numbers count too, so {"float": 2} reads as 2.0f. The range is checked as a double,
  // before narrowing: 1e300 is beyond any finite float and is refused.
  if (auto it = entry.find("float"); it != entry.end() && it->is_number() &&
                                     std::fabs(it->get<double>()) <= std::numeric_limits<float>::max())
    return SettingValue(static_cast<float>(it->get<double>()));
  // The stored chunks of the persistent store are large texts: taken, not copied.
  if (auto it = entry.find("string"); it != entry.end() && it->is_string())
    return SettingValue(std::move(it->get_ref<std::string&>()));
  return std::nullopt;
}

// Appends the form that Decode reads, so 3 becomes {"int":3}; what out already holds stays.
void Encode(const SettingValue& value, std::string& out) {
  if (auto* i = std::get_if<int>(&value)) {
    out += "{\"int\":";
    out += std::to_string(*i);
  } else if (auto* f = std::get_if<float>(&value)) {
    out += "{\"float\":";
    // JSON has no NaN or infinity; the library would write null, which Decode refuses, so such a
    // float is stored as 0.
    out += nlohmann::json(std::isfinite(*f) ? *f : 0.0f).dump();
  } else {
    out += "{\"string\":";
    AppendJsonString(out, std::get<std::string>(value));
  }
  out += '}';
}
}  // namespace

// Goes through Get, so an entry that Get cannot return as a value is not moved and gives false.
bool SettingsBackend::Rename(const std::string& from, const std::string& to) {
  auto value = Get(from);
  if (!value) return false;
  // Without this, renaming a key to itself would set the entry and then delete it. It follows the
  // lookup so that a missing key still gives false.
  if (from == to) return true;
  Set(to, std::move(*value));
  Delete(from);
  return true;
}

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
bool FileSettingsBackend::Holds(const std::string& key) const { return file_.Holds(key); }
bool FileSettingsBackend::Rename(const std::string& from, const std::string& to) { return file_.Rename(from, to); }
std::vector<std::string> FileSettingsBackend::Keys() const { return file_.Keys(); }
void FileSettingsBackend::Delete(const std::string& key) { file_.Delete(key); }
void FileSettingsBackend::DeleteAll() { file_.DeleteAll(); }
bool FileSettingsBackend::Save() { return file_.Save(); }

// Types are not converted: a stored float 3.0 read here gives the default, as a missing key does.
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
  // Null becomes a fresh, empty in-memory backend, since callers of Get dereference its result
  // unchecked.
  Current() = backend ? std::move(backend) : std::make_shared<MemorySettingsBackend>();
  return old;
}
SettingsBackend& StoredSettings::Backend() { return *Get(); }

}  // namespace engine::storage
