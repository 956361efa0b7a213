#pragma once
// Settings passed straight to the engine's preference store. Its keys carry the prefix "OrvoFramework.Setting."
// so that removing every setting leaves the rest of the app's keys (the consent flag, the utility store's
// chunks) alone.
#include "framework/settings/SettingHelperBase.h"

namespace OrvoFramework {

class StoredPrefsSettingHelper : public SettingHelperBase {
 public:
  static constexpr const char* KeyPrefix = "OrvoFramework.Setting.";

  int Count() const override { return -1; }
  bool Load() override { return true; }
  bool Save() override;
  // Not supported: a warning and no names.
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
};

}  // namespace OrvoFramework
