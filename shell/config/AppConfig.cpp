/*
 * Keeps one configuration record in memory and answers questions about it. LoadConfig fills it
 * from the store, or from the built-in assets when the store has no usable record, and writes that
 * copy back. The getters read the record directly and give fixed defaults before a load or after a
 * failed one, so LoadConfig or InitConfig has to run first. A change to the record is followed by
 * SaveConfig, which rewrites the whole of it.
 */
#include "shell/config/AppConfig.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveGameStore.h"
#include "services/cipher/CryptoUtil.h"

namespace orvo::shell {

namespace storage = engine::storage;

AppConfig& AppConfig::Instance() {
  static AppConfig instance;
  return instance;
}

engine::Routine AppConfig::InitConfig() {
  // Loading is complete before the wait, so code resumed afterwards can already use the getters.
  LoadConfig();
  co_await engine::NextFrame();
}

// Deciphering, parsing and filling all report failure by exception, and the one handler below
// turns each into null. LoadConfig takes null as a damaged record, so a half-filled one never gets
// out.
std::shared_ptr<AppConfigAsset> AppConfig::ReadStoredRecord() {
  try {
    const std::string plain = services::CryptoUtil::DecryptString(storage::SaveGameStore::GetText(StoreKey));
    // Parse errors would quote the text they stopped at; only the position is kept.
    nlohmann::json json = nlohmann::json::parse(plain, nullptr, false);
    if (json.is_discarded()) throw ConfigFormatError("the deciphered text is not valid JSON");
    // Every record this app writes has both sections; one without them would leave the server address
    // and the salt empty on every start.
    for (const char* section : {"appHostConfig", "appLogConfig"}) {
      if (!json.is_object() || !json.contains(section) || !json[section].is_object())
        throw ConfigFormatError(std::string("the record has no ") + section + " section");
    }
    auto record = AppConfigAsset::CreateEmpty();
    // Absent plain fields keep their defaults: a record without "appId" still loads, with 0.
    record->FromJson(json);
    return record;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Read ConfigFile Failed, Error=") + e.what());
    return nullptr;
  }
}

std::shared_ptr<AppConfigAsset> AppConfig::LoadBuiltinRecord() {
  auto& system = engine::assets::AssetSystem::Current();
  std::string error;
  // Each load runs only if the one before it succeeded. A null `log` therefore stands for a
  // failure of any of the three, and `error` is left by the step that failed.
  auto record = system.LoadBuiltin<AppConfigAsset>(std::string(AppConfigAssetPath) + ".asset", &error);
  auto host = record ? system.LoadBuiltin<AppHostConfigAsset>(std::string(AppHostConfigAssetPath) + ".asset", &error) : nullptr;
  auto log = host ? system.LoadBuiltin<AppLogConfigAsset>(std::string(AppLogConfigAssetPath) + ".asset", &error) : nullptr;
  if (!log) {
    engine::Log::Error("appConfig built-in configuration missing: " + error);
    return nullptr;
  }
  // A copy: the built-in assets stay as shipped whatever the app changes in its record.
  auto copy = std::make_shared<AppConfigAsset>(*record);
  // Copying the record copies only its shared pointers, so each part needs a copy of its own to
  // stay apart from the built-in asset.
  copy->appHostConfig = std::make_shared<AppHostConfigAsset>(*host);
  copy->appLogConfig = std::make_shared<AppLogConfigAsset>(*log);
  return copy;
}

void AppConfig::LoadConfig() {
  engine::Log::Info("appConfig配置加载 Bundle 初始化");
  if (storage::SaveGameStore::DefaultFileExists() && storage::SaveGameStore::HasKey(StoreKey)) {
    if (auto stored = ReadStoredRecord()) {
      _appConfig = std::move(stored);
      return;
    }
    // A damaged record would stop every later start too: the built-in configuration replaces it.
    engine::Log::Warning("appConfig: the stored configuration is replaced by the built-in one");
  }
  auto builtin = LoadBuiltinRecord();
  // Without built-in assets nothing is stored and a record already in memory stays in use.
  if (!builtin) return;
  _appConfig = std::move(builtin);
  // From here on the stored copy wins: changed built-in assets have no effect on an install whose
  // stored record still reads.
  SaveConfig(*_appConfig);
}

void AppConfig::SaveConfig(const AppConfigAsset& record) {
  storage::SaveGameStore::SetText(StoreKey, services::CryptoUtil::EncryptString(record.ToJson().dump()));
  storage::SaveGameStore::Save();
}

void AppConfig::ChangeAppOrientation() {
  if (!_appConfig) return;
  // Anything other than Landscape becomes Landscape, including a stored number that has no name in
  // the enum.
  _appConfig->appOrientation = _appConfig->appOrientation == shell::AppOrientation::Landscape ? shell::AppOrientation::Portrait
                                                                                       : shell::AppOrientation::Landscape;
  SaveConfig(*_appConfig);
}

// 0 can also be a loaded record's value; HasConfig tells the two cases apart.
int AppConfig::AppId() const { return _appConfig ? _appConfig->appId : 0; }
RuntimePlatformType AppConfig::PlatformType() const {
  return _appConfig ? _appConfig->RuntimePlatformType : shell::RuntimePlatformType::Unknown;
}
// The method shares its type's name, which hides the enum inside the class; `shell::` reaches the
// enum. The same holds for AppOrientation and LanguageType below.
ChannelType AppConfig::ChannelType() const { return _appConfig ? _appConfig->ChannelType : shell::ChannelType::ORVO; }
std::string AppConfig::VersionName() const { return _appConfig ? _appConfig->versionName : std::string(); }
std::string AppConfig::ServerEnvName() const {
  return _appConfig && _appConfig->appHostConfig ? _appConfig->appHostConfig->serverEnvName : std::string();
}
std::string AppConfig::ServerUrl() const {
  if (!_appConfig || !_appConfig->appHostConfig) return {};
  // isProServer defaults to false, so a record that lacks the key uses the development host.
  return _appConfig->isProServer ? _appConfig->appHostConfig->gameServerHttpHost_pro
                                 : _appConfig->appHostConfig->gameServerHttpHost_dev;
}
std::string AppConfig::salt() const {
  return _appConfig && _appConfig->appHostConfig ? _appConfig->appHostConfig->salt : std::string();
}
bool AppConfig::DebugLogEnable() const { return _appConfig && _appConfig->debugLogEnable; }
AppOrientation AppConfig::AppOrientation() const {
  return _appConfig ? _appConfig->appOrientation : shell::AppOrientation::Landscape;
}
LanguageType AppConfig::LanguageType() const { return _appConfig ? _appConfig->languageType : shell::LanguageType::ZH; }

}  // namespace orvo::shell
