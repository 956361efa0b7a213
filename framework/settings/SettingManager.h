#pragma once
// The settings module: checks each call and forwards it to the installed helper. Without a helper every
// operation raises "Setting helper is invalid."; an empty name raises "Setting name is invalid.".
#include "framework/kernel/GameFrameworkModule.h"
#include "framework/settings/ISettingManager.h"

namespace OrvoFramework {

class SettingManager : public GameFrameworkModule, public ISettingManager {
 public:
  int Priority() const override { return 0; }
  void Update(float, float) override {}
  // Saves through the helper (and so raises without one).
  void Shutdown() override;

  void SetSettingHelper(ISettingHelper* settingHelper) override;
  int Count() const override;
  bool Load() override;
  bool Save() override;
  std::vector<std::string> GetAllSettingNames() override;
  void GetAllSettingNames(std::vector<std::string>* results) override;
  bool HasSetting(const std::string& settingName) override;
  bool RemoveSetting(const std::string& settingName) override;
  void RemoveAllSettings() override;
  bool GetBool(const std::string& settingName) override;
  bool GetBool(const std::string& settingName, bool defaultValue) override;
  void SetBool(const std::string& settingName, bool value) override;
  int GetInt(const std::string& settingName) override;
  int GetInt(const std::string& settingName, int defaultValue) override;
  void SetInt(const std::string& settingName, int value) override;
  float GetFloat(const std::string& settingName) override;
  float GetFloat(const std::string& settingName, float defaultValue) override;
  void SetFloat(const std::string& settingName, float value) override;
  std::string GetString(const std::string& settingName) override;
  std::string GetString(const std::string& settingName, const std::string& defaultValue) override;
  void SetString(const std::string& settingName, const std::string& value) override;

 private:
  ISettingHelper& Helper() const;
  ISettingHelper& Named(const std::string& settingName) const;

  ISettingHelper* m_SettingHelper = nullptr;
};

}  // namespace OrvoFramework
