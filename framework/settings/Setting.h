/*
 * Spares callers from finding the settings component themselves. Nothing is cached between calls,
 * so the lookup is paid for on each one, and code that reads many values in a loop repeats it
 * every time. Errors raised by the component pass through unchanged.
 */
#pragma once
// Static access to the settings: each call looks the registered SettingComponent up and forwards to it.
// Without one in the scene, every call raises GameFrameworkException "Setting component is invalid.".
#include <string>
#include <vector>

#include "framework/kernel/GameComponentEntry.h"
#include "framework/kernel/GameFrameworkException.h"
#include "framework/settings/SettingComponent.h"

namespace OrvoFramework {

class Setting {
 public:
  // Returns nothing, so a caller cannot learn the outcome from this call. The setters below
  // forward a single call and do not ask for a save themselves.
  static void Save() { Component().Save(); }
  static std::vector<std::string> GetAllSettingNames() { return Component().GetAllSettingNames(); }
  // The list pointer is passed on unchecked, leaving a null one to the component.
  static void GetAllSettingNames(std::vector<std::string>* results) { Component().GetAllSettingNames(results); }
  static bool HasSetting(const std::string& n) { return Component().HasSetting(n); }
  static void RemoveSetting(const std::string& n) { Component().RemoveSetting(n); }
  static void RemoveAllSettings() { Component().RemoveAllSettings(); }
  static bool GetBool(const std::string& n) { return Component().GetBool(n); }
  // The two-argument reads let the caller choose the value for a name that is not set.
  static bool GetBool(const std::string& n, bool d) { return Component().GetBool(n, d); }
  static void SetBool(const std::string& n, bool v) { Component().SetBool(n, v); }
  static int GetInt(const std::string& n) { return Component().GetInt(n); }
  static int GetInt(const std::string& n, int d) { return Component().GetInt(n, d); }
  static void SetInt(const std::string& n, int v) { Component().SetInt(n, v); }
  static float GetFloat(const std::string& n) { return Component().GetFloat(n); }
  static float GetFloat(const std::string& n, float d) { return Component().GetFloat(n, d); }
  static void SetFloat(const std::string& n, float v) { Component().SetFloat(n, v); }
  static std::string GetString(const std::string& n) { return Component().GetString(n); }
  static std::string GetString(const std::string& n, const std::string& d) { return Component().GetString(n, d); }
  static void SetString(const std::string& n, const std::string& v) { Component().SetString(n, v); }
  template <class T>
  static T GetObject(const std::string& n) {
    // T appears only in the return type, so callers have to name it, as in
    // GetObject<Profile>("profile"). The overload with a default can deduce it from that default.
    return Component().GetObject<T>(n);
  }
  template <class T>
  static T GetObject(const std::string& n, const T& d) {
    return Component().GetObject<T>(n, d);
  }
  template <class T>
  static void SetObject(const std::string& n, const T& obj) {
    // T is normally deduced from the object; reading it back needs a type that fits the same JSON.
    Component().SetObject<T>(n, obj);
  }

 private:
  static SettingComponent& Component() {
    auto* component = GameComponentEntry::GetComponent<SettingComponent>();
    // Checked before the dereference, so calls made while no component is registered fail with a
    // clear exception.
    if (component == nullptr) throw GameFrameworkException("Setting component is invalid.");
    return *component;
  }
};

}  // namespace OrvoFramework
