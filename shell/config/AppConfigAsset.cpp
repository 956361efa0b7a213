/*
 * Maps the configuration record to and from JSON and registers its three types with the engine.
 * ToJson writes each field, while FromJson changes only those the JSON names and throws at the
 * first of a wrong kind. Fields read before the throw stay changed, so a caller should fill a
 * fresh record and drop it on failure, as AppConfig does. A new field needs a line in ToJson, in
 * FromJson and in its type's registration, with the same key in each.
 */
#include "shell/config/AppConfigAsset.h"

#include "engine/core/TypeBuilder.h"

namespace orvo::shell {

namespace {

using Json = nlohmann::json;

// Reads `key` into `field` when present; a value of another kind throws.
template <class T>
void Read(const Json& json, const char* key, T& field) {
  auto it = json.find(key);
  // An absent key keeps the field's current value. A null is not absent: it fails the kind checks
  // below and throws.
  if (it == json.end()) return;
  // The kind is checked by hand because the library's own conversion is looser: it would turn true
  // into 1 or 1.5 into 1 for an integer field.
  if constexpr (std::is_same_v<T, bool>) {
    if (!it->is_boolean()) throw ConfigFormatError(std::string("'") + key + "' must be a boolean");
    field = it->template get<bool>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!it->is_string()) throw ConfigFormatError(std::string("'") + key + "' must be a string");
    field = it->template get<std::string>();
  } else if constexpr (std::is_enum_v<T>) {
    if (!it->is_number_integer()) throw ConfigFormatError(std::string("'") + key + "' must be an integer");
    // The number is not matched against the enum's names, so a value such as 99 is kept as it is.
    field = static_cast<T>(it->template get<int32_t>());
  } else {
    if (!it->is_number_integer()) throw ConfigFormatError(std::string("'") + key + "' must be an integer");
    field = it->template get<T>();
  }
}

// Finds a nested section; here null counts as absent, unlike in Read. The pointer leads into
// `json` and is valid only while that object lives unchanged.
const Json* Nested(const Json& json, const char* key) {
  auto it = json.find(key);
  if (it == json.end() || it->is_null()) return nullptr;
  if (!it->is_object()) throw ConfigFormatError(std::string("'") + key + "' must be an object");
  return &*it;
}

}  // namespace

// Each call makes new parts, so two records from here share nothing.
std::shared_ptr<AppConfigAsset> AppConfigAsset::CreateEmpty() {
  auto record = std::make_shared<AppConfigAsset>();
  record->appHostConfig = std::make_shared<AppHostConfigAsset>();
  record->appLogConfig = std::make_shared<AppLogConfigAsset>();
  return record;
}

// The ordered type keeps insertion order, so the order of these statements is the order of the
// stored text.
nlohmann::ordered_json AppConfigAsset::ToJson() const {
  nlohmann::ordered_json json;
  // Inside the class this name means the field, not the enum. Enums are stored as numbers
  // (Portrait as 1), so renumbering one changes the meaning of records already stored.
  json["RuntimePlatformType"] = static_cast<int32_t>(RuntimePlatformType);
  json["ChannelType"] = static_cast<int32_t>(ChannelType);
  json["isProServer"] = isProServer;
  json["appId"] = appId;
  json["UmAppId"] = UmAppId;
  json["versionName"] = versionName;
  json["debugLogEnable"] = debugLogEnable;
  json["appOrientation"] = static_cast<int32_t>(appOrientation);
  json["languageType"] = static_cast<int32_t>(languageType);
  // Starting from an empty object makes a missing part come out as {} and not null. AppConfig
  // refuses a stored record whose section is not an object.
  nlohmann::ordered_json host = nlohmann::ordered_json::object();
  if (appHostConfig) {
    host["serverEnvName"] = appHostConfig->serverEnvName;
    host["salt"] = appHostConfig->salt;
    host["gameServerHttpHost_dev"] = appHostConfig->gameServerHttpHost_dev;
    host["gameServerHttpHost_pro"] = appHostConfig->gameServerHttpHost_pro;
    host["gmTokenPath"] = appHostConfig->gmTokenPath;
    host["codeTokenPath"] = appHostConfig->codeTokenPath;
    host["noticePath"] = appHostConfig->noticePath;
  }
  json["appHostConfig"] = host;
  nlohmann::ordered_json log = nlohmann::ordered_json::object();
  if (appLogConfig) {
    log["redirect"] = appLogConfig->redirect;
    log["console"] = appLogConfig->console;
    log["file"] = appLogConfig->file;
    log["encrypt"] = appLogConfig->encrypt;
  }
  json["appLogConfig"] = log;
  return json;
}

void AppConfigAsset::FromJson(const nlohmann::json& json) {
  // Checked before any field is touched, so this failure leaves the record as it was.
  if (!json.is_object()) throw ConfigFormatError("the configuration must be an object");
  Read(json, "RuntimePlatformType", RuntimePlatformType);
  Read(json, "ChannelType", ChannelType);
  Read(json, "isProServer", isProServer);
  Read(json, "appId", appId);
  Read(json, "UmAppId", UmAppId);
  Read(json, "versionName", versionName);
  Read(json, "debugLogEnable", debugLogEnable);
  Read(json, "appOrientation", appOrientation);
  Read(json, "languageType", languageType);
  if (const Json* host = Nested(json, "appHostConfig")) {
    // Made only when the section is present; otherwise a null part stays null. An existing part is
    // filled in place, so others holding the same pointer see the new values.
    if (!appHostConfig) appHostConfig = std::make_shared<AppHostConfigAsset>();
    Read(*host, "serverEnvName", appHostConfig->serverEnvName);
    Read(*host, "salt", appHostConfig->salt);
    Read(*host, "gameServerHttpHost_dev", appHostConfig->gameServerHttpHost_dev);
    Read(*host, "gameServerHttpHost_pro", appHostConfig->gameServerHttpHost_pro);
    Read(*host, "gmTokenPath", appHostConfig->gmTokenPath);
    Read(*host, "codeTokenPath", appHostConfig->codeTokenPath);
    Read(*host, "noticePath", appHostConfig->noticePath);
  }
  // Read last: a wrong kind in here throws after the plain fields and the host part have been
  // updated.
  if (const Json* log = Nested(json, "appLogConfig")) {
    if (!appLogConfig) appLogConfig = std::make_shared<AppLogConfigAsset>();
    Read(*log, "redirect", appLogConfig->redirect);
    Read(*log, "console", appLogConfig->console);
    Read(*log, "file", appLogConfig->file);
    Read(*log, "encrypt", appLogConfig->encrypt);
  }
}

}  // namespace orvo::shell

// The names given to Field are spelled like the JSON keys of the "appHostConfig" section.
ENGINE_REGISTER_TYPE(orvo::shell::AppHostConfigAsset, "AppHostConfigAsset") {
  using orvo::shell::AppHostConfigAsset;
  t.Base<engine::ConfigAsset>();
  t.Field("serverEnvName", &AppHostConfigAsset::serverEnvName);
  t.Field("salt", &AppHostConfigAsset::salt);
  t.Field("gameServerHttpHost_dev", &AppHostConfigAsset::gameServerHttpHost_dev);
  t.Field("gameServerHttpHost_pro", &AppHostConfigAsset::gameServerHttpHost_pro);
  t.Field("gmTokenPath", &AppHostConfigAsset::gmTokenPath);
  t.Field("codeTokenPath", &AppHostConfigAsset::codeTokenPath);
  t.Field("noticePath", &AppHostConfigAsset::noticePath);
}

// These four switches match the keys of the "appLogConfig" section.
ENGINE_REGISTER_TYPE(orvo::shell::AppLogConfigAsset, "AppLogConfigAsset") {
  using orvo::shell::AppLogConfigAsset;
  t.Base<engine::ConfigAsset>();
  t.Field("redirect", &AppLogConfigAsset::redirect);
  t.Field("console", &AppLogConfigAsset::console);
  t.Field("file", &AppLogConfigAsset::file);
  t.Field("encrypt", &AppLogConfigAsset::encrypt);
}

// The two parts are separate assets, linked in by the loader.
ENGINE_REGISTER_TYPE(orvo::shell::AppConfigAsset, "AppConfigAsset") {
  using orvo::shell::AppConfigAsset;
  t.Base<engine::ConfigAsset>();
  // The member pointer names the field, although an enum has the same name. Only plain values and
  // enums are listed here.
  t.Field("RuntimePlatformType", &AppConfigAsset::RuntimePlatformType);
  t.Field("ChannelType", &AppConfigAsset::ChannelType);
  t.Field("isProServer", &AppConfigAsset::isProServer);
  t.Field("appId", &AppConfigAsset::appId);
  t.Field("UmAppId", &AppConfigAsset::UmAppId);
  t.Field("versionName", &AppConfigAsset::versionName);
  t.Field("debugLogEnable", &AppConfigAsset::debugLogEnable);
  t.Field("appOrientation", &AppConfigAsset::appOrientation);
  t.Field("languageType", &AppConfigAsset::languageType);
}
