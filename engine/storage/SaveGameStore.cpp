/*
 * Keeps typed save-game values behind one replaceable backend, either in memory or in a JSON file.
 * The static SaveGameStore calls fetch the current backend through Get() and forward to it, and
 * the typed getters turn a missing or mismatched value into the caller's default. For the file
 * backend, Encode and Decode translate between a SaveValue and an object holding its type name and
 * value. Changes reach the disk only when Save is called.
 */
#include "engine/storage/SaveGameStore.h"

#include <cmath>
#include <limits>
#include <mutex>

namespace engine::storage {
namespace {
std::mutex gMutex;
std::shared_ptr<SaveGameBackend>& Current() {
  static std::shared_ptr<SaveGameBackend> backend = std::make_shared<MemorySaveGameBackend>();
  return backend;
}
// Returns a shared copy made under the lock, so a backend stays alive through a call even if
// Install replaces it meanwhile. The lock covers the pointer only; the backend's own work runs
// after it is released.
std::shared_ptr<SaveGameBackend> Get() {
  std::lock_guard lock(gMutex);
  return Current();
}

// The type names of the stored form; reading checks them so that a value comes back as the type it went in.
constexpr const char* kTypeNames[] = {"text", "bool", "int32", "int64", "float"};

void Encode(const SaveValue& value, std::string& out) {
  out += "{\"type\":\"";
  // index() is the position of the held alternative, so kTypeNames must list the names in the
  // order of SaveValue's alternatives. An int32 of 5 is written as {"type":"int32","value":5}.
  out += kTypeNames[value.index()];
  out += "\",\"value\":";
  // The bool branch must come before the last one, where to_string would write 1 or 0 and Decode
  // would refuse it. JSON has no NaN or infinity, so those are stored as 0. A float is widened to
  // double for printing: 0.1f becomes 0.10000000149011612 and narrows back to the same float.
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::string>)
          AppendJsonString(out, x);
        else if constexpr (std::is_same_v<T, bool>)
          out += x ? "true" : "false";
        else if constexpr (std::is_same_v<T, float>)
          out += nlohmann::json(std::isfinite(x) ? x : 0.0f).dump();
        else
          out += std::to_string(x);
      },
      value);
  out += '}';
}

// An empty result makes JsonValueFile keep the entry as JSON text, so entry must be unchanged
// whenever nothing is returned; the text case moves the string out only once it is sure to
// succeed.
std::optional<SaveValue> Decode(nlohmann::json& entry) {
  if (!entry.is_object()) return std::nullopt;
  auto type = entry.find("type");
  auto v = entry.find("value");
  if (type == entry.end() || v == entry.end() || !type->is_string()) return std::nullopt;
  const std::string& t = type->get_ref<const std::string&>();
  if (t == "text" && v->is_string()) return SaveValue(std::move(v->get_ref<std::string&>()));
  if (t == "bool" && v->is_boolean()) return SaveValue(v->get<bool>());
  // Large unsigned numbers are refused before the signed read, which would wrap them:
  // 18446744073709551615 would turn into -1 and pass the range test below.
  if (t == "int32" && v->is_number_integer() && !(v->is_number_unsigned() && v->get<uint64_t>() > INT32_MAX)) {
    int64_t n = v->get<int64_t>();
    if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max())
      return SaveValue(static_cast<int32_t>(n));
  }
  if (t == "int64" && v->is_number_integer() && !(v->is_number_unsigned() && v->get<uint64_t>() > INT64_MAX))
    return SaveValue(v->get<int64_t>());
  // The range is tested as a double, since converting 1e300 to float would be undefined. A whole
  // number such as 3 is accepted too.
  if (t == "float" && v->is_number() && std::fabs(v->get<double>()) <= std::numeric_limits<float>::max())
    return SaveValue(static_cast<float>(v->get<double>()));
  return std::nullopt;
}
}  // namespace

std::optional<SaveValue> MemorySaveGameBackend::Get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}
void MemorySaveGameBackend::Set(const std::string& key, SaveValue value) { values_[key] = std::move(value); }
bool MemorySaveGameBackend::Has(const std::string& key) const { return values_.count(key) != 0; }
void MemorySaveGameBackend::Delete(const std::string& key) { values_.erase(key); }
void MemorySaveGameBackend::DeleteAll() { values_.clear(); }
// Writes nothing; it only counts the call and makes the backend report a file from then on.
bool MemorySaveGameBackend::Save() {
  ++saveCount;
  fileExists = true;
  return true;
}

// Decode runs during this construction, once for each entry of the file.
FileSaveGameBackend::FileSaveGameBackend(std::filesystem::path file, FileLayer& files)
    : file_(std::move(file), files, "save-game store", Decode, Encode) {}
std::optional<SaveValue> FileSaveGameBackend::Get(const std::string& key) const { return file_.Get(key); }
void FileSaveGameBackend::Set(const std::string& key, SaveValue value) { file_.Set(key, std::move(value)); }
bool FileSaveGameBackend::Has(const std::string& key) const { return file_.Has(key); }
void FileSaveGameBackend::Delete(const std::string& key) { file_.Delete(key); }
void FileSaveGameBackend::DeleteAll() { file_.DeleteAll(); }
bool FileSaveGameBackend::FileExists() const { return file_.FileExists(); }
bool FileSaveGameBackend::Save() { return file_.Save(); }

// A value stored under another type gives the default and is not converted to text.
std::string SaveGameStore::GetText(const std::string& key, const std::string& defaultValue) {
  auto v = Get()->Get(key);
  if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(*v);
  return defaultValue;
}
bool SaveGameStore::GetBool(const std::string& key, bool defaultValue) {
  auto v = Get()->Get(key);
  if (v && std::holds_alternative<bool>(*v)) return std::get<bool>(*v);
  return defaultValue;
}
int32_t SaveGameStore::GetInt32(const std::string& key, int32_t defaultValue) {
  auto v = Get()->Get(key);
  if (!v) return defaultValue;
  if (auto* i = std::get_if<int32_t>(&*v)) return *i;
  // A 64-bit value is narrowed only when it fits: 5 is returned as 5, while 3000000000 gives the
  // default.
  if (auto* l = std::get_if<int64_t>(&*v); l && *l >= INT32_MIN && *l <= INT32_MAX)
    return static_cast<int32_t>(*l);
  return defaultValue;
}
int64_t SaveGameStore::GetInt64(const std::string& key, int64_t defaultValue) {
  auto v = Get()->Get(key);
  if (!v) return defaultValue;
  if (auto* l = std::get_if<int64_t>(&*v)) return *l;
  // Widening from 32 bits always fits, so no range test is needed.
  if (auto* i = std::get_if<int32_t>(&*v)) return *i;
  return defaultValue;
}
// Integers are not converted: a key set with SetInt32 gives the default here.
float SaveGameStore::GetFloat(const std::string& key, float defaultValue) {
  auto v = Get()->Get(key);
  if (v && std::holds_alternative<float>(*v)) return std::get<float>(*v);
  return defaultValue;
}
void SaveGameStore::SetText(const std::string& key, const std::string& value) { Get()->Set(key, value); }
void SaveGameStore::SetBool(const std::string& key, bool value) { Get()->Set(key, value); }
// The argument's type picks the stored alternative, so setting a key again through another setter
// also changes its type.
void SaveGameStore::SetInt32(const std::string& key, int32_t value) { Get()->Set(key, value); }
void SaveGameStore::SetInt64(const std::string& key, int64_t value) { Get()->Set(key, value); }
void SaveGameStore::SetFloat(const std::string& key, float value) { Get()->Set(key, value); }
bool SaveGameStore::HasKey(const std::string& key) { return Get()->Has(key); }
void SaveGameStore::DeleteKey(const std::string& key) { Get()->Delete(key); }
void SaveGameStore::DeleteAll() { Get()->DeleteAll(); }
bool SaveGameStore::DefaultFileExists() { return Get()->FileExists(); }
bool SaveGameStore::Save() { return Get()->Save(); }

// Hands back the previous backend so that a caller can restore it later. Null installs a new,
// empty memory backend, which keeps Current() from ever being null for Get()'s callers. Values are
// neither saved nor carried over.
std::shared_ptr<SaveGameBackend> SaveGameStore::Install(std::shared_ptr<SaveGameBackend> backend) {
  std::lock_guard lock(gMutex);
  auto old = Current();
  Current() = backend ? std::move(backend) : std::make_shared<MemorySaveGameBackend>();
  return old;
}
// The pointer from Get() is gone when this returns, so the reference lasts only while the backend
// stays installed or is owned elsewhere.
SaveGameBackend& SaveGameStore::Backend() { return *Get(); }

}  // namespace engine::storage
