#pragma once
// Settings kept in memory and in "GameFrameworkSetting.dat" in the persistent data folder, in the framework's
// binary envelope (header "GFS", version 0). Saves replace the file atomically; a file that cannot be read
// is set aside as "<name>.corrupt" so that the next save does not destroy it.
#include <string>

#include "framework/settings/DefaultSetting.h"
#include "framework/settings/SettingHelperBase.h"

namespace OrvoFramework {

class DefaultSettingHelper : public SettingHelperBase {
 public:
  static constexpr const char* SettingFileName = "GameFrameworkSetting.dat";

  DefaultSettingHelper();

  const std::string& FilePath() const { return m_FilePath; }
  DefaultSetting& Setting() { return m_Settings; }
  DefaultSettingSerializer& Serializer() { return m_Serializer; }

  int Count() const override { return m_Settings.Count(); }
  bool Load() override;
  bool Save() override;
  std::vector<std::string> GetAllSettingNames() override { return m_Settings.GetAllSettingNames(); }
  void GetAllSettingNames(std::vector<std::string>* results) override { m_Settings.GetAllSettingNames(results); }
  bool HasSetting(const std::string& n) override { return m_Settings.HasSetting(n); }
  bool RemoveSetting(const std::string& n) override { return m_Settings.RemoveSetting(n); }
  void RemoveAllSettings() override { m_Settings.RemoveAllSettings(); }
  bool GetBool(const std::string& n) override { return m_Settings.GetBool(n); }
  bool GetBool(const std::string& n, bool d) override { return m_Settings.GetBool(n, d); }
  void SetBool(const std::string& n, bool v) override { m_Settings.SetBool(n, v); }
  int GetInt(const std::string& n) override { return m_Settings.GetInt(n); }
  int GetInt(const std::string& n, int d) override { return m_Settings.GetInt(n, d); }
  void SetInt(const std::string& n, int v) override { m_Settings.SetInt(n, v); }
  float GetFloat(const std::string& n) override { return m_Settings.GetFloat(n); }
  float GetFloat(const std::string& n, float d) override { return m_Settings.GetFloat(n, d); }
  void SetFloat(const std::string& n, float v) override { m_Settings.SetFloat(n, v); }
  std::string GetString(const std::string& n) override { return m_Settings.GetString(n); }
  std::string GetString(const std::string& n, const std::string& d) override { return m_Settings.GetString(n, d); }
  void SetString(const std::string& n, const std::string& v) override { m_Settings.SetString(n, v); }

 protected:
  void Awake() override;

 private:
  std::string m_FilePath;
  DefaultSetting m_Settings;
  DefaultSettingSerializer m_Serializer;
};

}  // namespace OrvoFramework
