/*
 * Sets the contract for a settings store. Implementations supply the typed reads and writes; the
 * object templates are built on HasSetting, GetString and SetString, so they work with any
 * implementation without further code.
 */
#pragma once
// Named values that outlive the scene: booleans, integers, floats, texts, and objects kept as JSON text.
#include <string>
#include <vector>

#include "framework/utility/UtilityJson.h"

namespace OrvoFramework {

class ISettingHelper {
 public:
  virtual ~ISettingHelper() = default;

  // Counts stored names, so a setting saved as an object adds one like any other.
  virtual int Count() const = 0;
  // DefaultSettingHelper reports failure through the result here and in Save, and returns true
  // from Load when the file does not exist.
  virtual bool Load() = 0;
  virtual bool Save() = 0;
  virtual std::vector<std::string> GetAllSettingNames() = 0;
  // A null list raises GameFrameworkException "Results is invalid.".
  virtual void GetAllSettingNames(std::vector<std::string>* results) = 0;
  virtual bool HasSetting(const std::string& settingName) = 0;
  virtual bool RemoveSetting(const std::string& settingName) = 0;
  virtual void RemoveAllSettings() = 0;
  virtual bool GetBool(const std::string& settingName) = 0;
  virtual bool GetBool(const std::string& settingName, bool defaultValue) = 0;
  virtual void SetBool(const std::string& settingName, bool value) = 0;
  virtual int GetInt(const std::string& settingName) = 0;
  virtual int GetInt(const std::string& settingName, int defaultValue) = 0;
  virtual void SetInt(const std::string& settingName, int value) = 0;
  virtual float GetFloat(const std::string& settingName) = 0;
  virtual float GetFloat(const std::string& settingName, float defaultValue) = 0;
  virtual void SetFloat(const std::string& settingName, float value) = 0;
  virtual std::string GetString(const std::string& settingName) = 0;
  virtual std::string GetString(const std::string& settingName, const std::string& defaultValue) = 0;
  virtual void SetString(const std::string& settingName, const std::string& value) = 0;

  // Objects travel as their JSON text (Utility::Json).
  template <class T>
  T GetObject(const std::string& settingName) {
    // A missing name is not caught here: whatever GetString returns for it goes to the JSON
    // parser.
    return Utility::Json::ToObject<T>(GetString(settingName));
  }
  template <class T>
  T GetObject(const std::string& settingName, const T& defaultObj) {
    // Checked first so that the default is returned as given, without passing through JSON.
    if (!HasSetting(settingName)) return defaultObj;
    return Utility::Json::ToObject<T>(GetString(settingName, std::string()));
  }
  template <class T>
  void SetObject(const std::string& settingName, const T& obj) {
    // Stored as an ordinary text under the same names, so GetString returns the JSON.
    SetString(settingName, Utility::Json::ToJson(obj));
  }
};

}  // namespace OrvoFramework
