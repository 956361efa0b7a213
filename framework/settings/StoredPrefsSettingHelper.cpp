/*
 * Maps settings onto the engine's stored key-value preferences. Each named operation builds its
 * key through KeyOf and calls the store directly, so no copy of the values is held here and Load
 * has nothing to read. Bools share the integer storage as 1 and 0.
 */
#include "framework/settings/StoredPrefsSettingHelper.h"

#include "engine/core/TypeBuilder.h"
#include "engine/storage/StoredSettings.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/GameFrameworkException.h"
#include "framework/kernel/Log.h"

namespace OrvoFramework {

using engine::storage::StoredSettings;

namespace {
// Puts the prefix in front of the name: "Volume" becomes "OrvoFramework.Setting.Volume". Reads,
// writes and removals must all use it, or a value written under one key would be looked up under
// another.
std::string KeyOf(const std::string& settingName) { return StoredPrefsSettingHelper::KeyPrefix + settingName; }
}  // namespace

bool StoredPrefsSettingHelper::Save() {
  StoredSettings::Save();
  // The store's Save gives no result that is used here, so true means the call returned, not that
  // a write was confirmed.
  return true;
}

std::vector<std::string> StoredPrefsSettingHelper::GetAllSettingNames() {
  Log::Warning("GetAllSettingNames is not supported.");
  return {};
}

void StoredPrefsSettingHelper::GetAllSettingNames(std::vector<std::string>* results) {
  if (results == nullptr) throw GameFrameworkException("Results is invalid.");
  // Clears the caller's list so that names from an earlier call are not taken for a result.
  results->clear();
  Log::Warning("GetAllSettingNames is not supported.");
}

bool StoredPrefsSettingHelper::HasSetting(const std::string& n) { return StoredSettings::HasKey(KeyOf(n)); }

bool StoredPrefsSettingHelper::RemoveSetting(const std::string& n) {
  // The lookup supplies the return value: false means there was nothing to remove, and the store
  // is left untouched.
  if (!StoredSettings::HasKey(KeyOf(n))) return false;
  StoredSettings::DeleteKey(KeyOf(n));
  return true;
}

void StoredPrefsSettingHelper::RemoveAllSettings() {
  const std::string prefix = KeyPrefix;
  for (const std::string& key : StoredSettings::Keys()) {
    // Compares just the leading characters, so "OrvoFramework.Setting.Volume" is deleted and
    // "Volume" is kept. A key shorter than the prefix cannot match, because compare then sees
    // fewer characters.
    if (key.compare(0, prefix.size(), prefix) == 0) StoredSettings::DeleteKey(key);
  }
}

// Any nonzero integer reads as true, so a name set with SetInt(n, 2) also gives true here.
bool StoredPrefsSettingHelper::GetBool(const std::string& n) { return StoredSettings::GetInt(KeyOf(n)) != 0; }
bool StoredPrefsSettingHelper::GetBool(const std::string& n, bool d) {
  // The default travels as 1 or 0 so that it passes through the same nonzero test as a stored
  // value.
  return StoredSettings::GetInt(KeyOf(n), d ? 1 : 0) != 0;
}
// Writes under the same key as SetInt, so a bool and an int setting with the same name overwrite
// each other.
void StoredPrefsSettingHelper::SetBool(const std::string& n, bool v) { StoredSettings::SetInt(KeyOf(n), v ? 1 : 0); }
int StoredPrefsSettingHelper::GetInt(const std::string& n) { return StoredSettings::GetInt(KeyOf(n)); }
int StoredPrefsSettingHelper::GetInt(const std::string& n, int d) { return StoredSettings::GetInt(KeyOf(n), d); }
void StoredPrefsSettingHelper::SetInt(const std::string& n, int v) { StoredSettings::SetInt(KeyOf(n), v); }
float StoredPrefsSettingHelper::GetFloat(const std::string& n) { return StoredSettings::GetFloat(KeyOf(n)); }
float StoredPrefsSettingHelper::GetFloat(const std::string& n, float d) { return StoredSettings::GetFloat(KeyOf(n), d); }
void StoredPrefsSettingHelper::SetFloat(const std::string& n, float v) { StoredSettings::SetFloat(KeyOf(n), v); }
std::string StoredPrefsSettingHelper::GetString(const std::string& n) { return StoredSettings::GetString(KeyOf(n)); }
std::string StoredPrefsSettingHelper::GetString(const std::string& n, const std::string& d) {
  return StoredSettings::GetString(KeyOf(n), d);
}
void StoredPrefsSettingHelper::SetString(const std::string& n, const std::string& v) {
  StoredSettings::SetString(KeyOf(n), v);
}

}  // namespace OrvoFramework

// The registered string is the name to put in the component's m_SettingHelperTypeName to choose
// this helper; the default there names a different one.
ENGINE_REGISTER_TYPE(OrvoFramework::StoredPrefsSettingHelper, "OrvoFramework.StoredPrefsSettingHelper") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<OrvoFramework::SettingHelperBase>();
}
