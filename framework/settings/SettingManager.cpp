/*
 * Guards the way to the settings helper: calls that take a setting name pass through Named(), the
 * others through Helper(), and the result of either is used at once for the real operation.
 * SetSettingHelper must come first, since the pointer starts out null. Values are neither cached
 * nor converted here, so what a getter returns or a save achieves is decided by the helper.
 */
#include "framework/settings/SettingManager.h"

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/GameFrameworkException.h"

namespace OrvoFramework {

// Single place where the pointer is dereferenced, so a call made before SetSettingHelper ends in
// an exception instead of a null access.
ISettingHelper& SettingManager::Helper() const {
  if (m_SettingHelper == nullptr) throw GameFrameworkException("Setting helper is invalid.");
  return *m_SettingHelper;
}

// Checks the helper before the name: with no helper and an empty name, the error raised is the one
// about the helper. The name is only tested, not changed, so callers pass it on again themselves.
ISettingHelper& SettingManager::Named(const std::string& settingName) const {
  ISettingHelper& helper = Helper();
  if (settingName.empty()) throw GameFrameworkException("Setting name is invalid.");
  return helper;
}

// The bool from Save() is dropped, so a save that reports failure goes unnoticed at shutdown.
void SettingManager::Shutdown() { Save(); }

void SettingManager::SetSettingHelper(ISettingHelper* settingHelper) {
  if (settingHelper == nullptr) throw GameFrameworkException("Setting helper is invalid.");
  // Keeps a plain pointer and does not delete it here, so the helper must outlive its use by this
  // module, including the save in Shutdown(). A second call replaces the earlier helper without
  // saving it.
  m_SettingHelper = settingHelper;
}

int SettingManager::Count() const { return Helper().Count(); }
bool SettingManager::Load() { return Helper().Load(); }
bool SettingManager::Save() { return Helper().Save(); }
std::vector<std::string> SettingManager::GetAllSettingNames() { return Helper().GetAllSettingNames(); }
void SettingManager::GetAllSettingNames(std::vector<std::string>* results) { Helper().GetAllSettingNames(results); }
// Named(n) runs first and throws for an empty name, so the helper's own method is not reached with
// one.
bool SettingManager::HasSetting(const std::string& n) { return Named(n).HasSetting(n); }
bool SettingManager::RemoveSetting(const std::string& n) { return Named(n).RemoveSetting(n); }
void SettingManager::RemoveAllSettings() { Helper().RemoveAllSettings(); }
bool SettingManager::GetBool(const std::string& n) { return Named(n).GetBool(n); }
bool SettingManager::GetBool(const std::string& n, bool d) { return Named(n).GetBool(n, d); }
void SettingManager::SetBool(const std::string& n, bool v) { Named(n).SetBool(n, v); }
int SettingManager::GetInt(const std::string& n) { return Named(n).GetInt(n); }
int SettingManager::GetInt(const std::string& n, int d) { return Named(n).GetInt(n, d); }
void SettingManager::SetInt(const std::string& n, int v) { Named(n).SetInt(n, v); }
float SettingManager::GetFloat(const std::string& n) { return Named(n).GetFloat(n); }
float SettingManager::GetFloat(const std::string& n, float d) { return Named(n).GetFloat(n, d); }
void SettingManager::SetFloat(const std::string& n, float v) { Named(n).SetFloat(n, v); }
std::string SettingManager::GetString(const std::string& n) { return Named(n).GetString(n); }
std::string SettingManager::GetString(const std::string& n, const std::string& d) { return Named(n).GetString(n, d); }
void SettingManager::SetString(const std::string& n, const std::string& v) { Named(n).SetString(n, v); }

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::ISettingManager, "OrvoFramework.ISettingManager") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  OrvoFramework::FrameworkType::MarkInterface(t.info());
}

ENGINE_REGISTER_TYPE(OrvoFramework::SettingManager, "OrvoFramework.SettingManager") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<OrvoFramework::GameFrameworkModule>();
  // Ties the class to the interface registered above, which is the type the scene component asks
  // for.
  t.Interface<OrvoFramework::ISettingManager>();
}
