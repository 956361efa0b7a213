#pragma once
// The scene component of the settings module. On creation it makes its helper (by class name, or the scene's
// custom helper) as the child object "SettingHelper" and hands it to the module; on its first frame it
// loads the settings. The module saves them when it shuts down with the framework root.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "framework/kernel/GameFrameworkComponent.h"
#include "framework/settings/ISettingManager.h"
#include "framework/settings/SettingHelperBase.h"

namespace OrvoFramework {

class SettingComponent : public GameFrameworkComponent {
 public:
  // Scene settings.
  std::string m_SettingHelperTypeName = "OrvoFramework.DefaultSettingHelper";
  engine::Ref<SettingHelperBase> m_CustomSettingHelper;

  int Count() const { return Module().Count(); }
  void Save() { Module().Save(); }
  std::vector<std::string> GetAllSettingNames() { return Module().GetAllSettingNames(); }
  void GetAllSettingNames(std::vector<std::string>* results) { Module().GetAllSettingNames(results); }
  bool HasSetting(const std::string& n) { return Module().HasSetting(n); }
  void RemoveSetting(const std::string& n) { Module().RemoveSetting(n); }
  void RemoveAllSettings() { Module().RemoveAllSettings(); }
  bool GetBool(const std::string& n) { return Module().GetBool(n); }
  bool GetBool(const std::string& n, bool d) { return Module().GetBool(n, d); }
  void SetBool(const std::string& n, bool v) { Module().SetBool(n, v); }
  int GetInt(const std::string& n) { return Module().GetInt(n); }
  int GetInt(const std::string& n, int d) { return Module().GetInt(n, d); }
  void SetInt(const std::string& n, int v) { Module().SetInt(n, v); }
  float GetFloat(const std::string& n) { return Module().GetFloat(n); }
  float GetFloat(const std::string& n, float d) { return Module().GetFloat(n, d); }
  void SetFloat(const std::string& n, float v) { Module().SetFloat(n, v); }
  std::string GetString(const std::string& n) { return Module().GetString(n); }
  std::string GetString(const std::string& n, const std::string& d) { return Module().GetString(n, d); }
  void SetString(const std::string& n, const std::string& v) { Module().SetString(n, v); }
  template <class T>
  T GetObject(const std::string& n) {
    return Module().GetObject<T>(n);
  }
  template <class T>
  T GetObject(const std::string& n, const T& d) {
    return Module().GetObject<T>(n, d);
  }
  template <class T>
  void SetObject(const std::string& n, const T& obj) {
    Module().SetObject<T>(n, obj);
  }

  ISettingManager* Manager() const { return m_SettingManager.get(); }

 protected:
  void Awake() override;
  void Start() override;

 private:
  ISettingManager& Module() const;

  std::shared_ptr<ISettingManager> m_SettingManager;
};

}  // namespace OrvoFramework
