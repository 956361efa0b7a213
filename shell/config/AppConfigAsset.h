#pragma once
// The app configuration record: build-level settings with the web-service hosts and the log switches.
// The three parts are built-in configuration assets ("AppConfig/..."); the record's JSON form (keys are
// the field names, enumerations as numbers, the two parts as nested objects) is what the app stores.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "shell/language/LanguageType.h"

namespace orvo::shell {

enum class RuntimePlatformType { Unknown = 0, Android_China = 1, Android_Overseas = 2, IOS_China = 3, IOS_Overseas = 4 };

// The distribution channel.
enum class ChannelType {
  ORVO = 0,
  巨量 = 1,
  OPPO = 2,
  荣耀 = 3,
  应用宝 = 4,
  小米 = 5,
  VIVO = 6,
  华为 = 7,
  魅族 = 8,
  小红书 = 9,
  B站 = 10,
  GOOGLE = 11,
  APPLE = 12,
};

enum class AppOrientation { Landscape = 0, Portrait = 1 };
// LanguageType (ZH 0, EN 1) is the hub language of shell/language.

// A stored record whose JSON does not have the record's shape. The message names keys, never values.
class ConfigFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AppHostConfigAsset : public engine::ConfigAsset {
 public:
  std::string serverEnvName;
  std::string salt;  // signs the SMS-code request
  std::string gameServerHttpHost_dev;
  std::string gameServerHttpHost_pro;
  std::string gmTokenPath;
  std::string codeTokenPath;
  std::string noticePath;
};

class AppLogConfigAsset : public engine::ConfigAsset {
 public:
  bool redirect = false;
  bool console = false;
  bool file = false;
  bool encrypt = false;
};

class AppConfigAsset : public engine::ConfigAsset {
 public:
  shell::RuntimePlatformType RuntimePlatformType = shell::RuntimePlatformType::Unknown;
  shell::ChannelType ChannelType = shell::ChannelType::ORVO;
  bool isProServer = false;
  int32_t appId = 0;
  int32_t UmAppId = 0;
  std::string versionName;
  bool debugLogEnable = false;
  AppOrientation appOrientation = AppOrientation::Landscape;
  LanguageType languageType = LanguageType::ZH;
  std::shared_ptr<AppHostConfigAsset> appHostConfig;
  std::shared_ptr<AppLogConfigAsset> appLogConfig;

  // An empty record with empty parts linked in.
  static std::shared_ptr<AppConfigAsset> CreateEmpty();

  // The stored JSON form, keys in field order.
  nlohmann::ordered_json ToJson() const;
  // Fills the fields the JSON names (nested objects fill the linked parts, made when missing); a key of
  // the wrong kind or a JSON that is not an object throws ConfigFormatError.
  void FromJson(const nlohmann::json& json);
};

}  // namespace orvo::shell
