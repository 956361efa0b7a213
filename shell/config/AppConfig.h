#pragma once
// The app configuration in use: read from the save-game store's "config.json" (the configuration
// cipher's text of the record's JSON); on the first run copied from the three built-in configuration
// assets and stored. The stored copy is then the only source. Main thread only.
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "shell/config/AppConfigAsset.h"

namespace orvo::shell {

class AppConfig {
 public:
  static constexpr const char* StoreKey = "config.json";
  static constexpr const char* AppConfigAssetPath = "AppConfig/AppConfigAsset";
  static constexpr const char* AppHostConfigAssetPath = "AppConfig/AppHostConfigAsset";
  static constexpr const char* AppLogConfigAssetPath = "AppConfig/AppLogConfigAsset";

  // The process-wide instance, made on first access with no record loaded.
  static AppConfig& Instance();

  // Loads the record, then waits one frame.
  engine::Routine InitConfig();
  void LoadConfig();
  // Stores the cipher text of the record's JSON under "config.json".
  static void SaveConfig(const AppConfigAsset& record);
  // Switches between landscape and portrait and stores the record.
  void ChangeAppOrientation();

  // Readers of the record; neutral values while none is loaded.
  int AppId() const;
  RuntimePlatformType PlatformType() const;
  shell::ChannelType ChannelType() const;
  std::string VersionName() const;
  std::string ServerEnvName() const;
  // The production host when isProServer, else the development host.
  std::string ServerUrl() const;
  std::string salt() const;
  bool DebugLogEnable() const;
  shell::AppOrientation AppOrientation() const;
  shell::LanguageType LanguageType() const;

  bool HasConfig() const { return static_cast<bool>(_appConfig); }
  const AppConfigAsset* Record() const { return _appConfig.get(); }
  // Forgets the record (a test's fresh start).
  void ResetForTests() { _appConfig.reset(); }

 private:
  AppConfig() = default;
  // The built-in parts linked into one record; null (and a log line) when one is missing.
  static std::shared_ptr<AppConfigAsset> LoadBuiltinRecord();
  // The stored record; null (and a log line without the text) when it cannot be read.
  static std::shared_ptr<AppConfigAsset> ReadStoredRecord();

  std::shared_ptr<AppConfigAsset> _appConfig;
};

}  // namespace orvo::shell
