#pragma once
// The settings in memory: every value held as text, names kept in ordinal (UTF-16 code unit) order.
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "framework/serialization/GameFrameworkSerializer.h"

namespace OrvoFramework {

// Orders UTF-8 names as their UTF-16 code units compare.
struct OrdinalNameLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

class DefaultSetting {
 public:
  int Count() const { return static_cast<int>(m_Settings.size()); }
  std::vector<std::string> GetAllSettingNames() const;
  // A null list raises GameFrameworkException "Results is invalid.".
  void GetAllSettingNames(std::vector<std::string>* results) const;
  bool HasSetting(const std::string& settingName) const { return m_Settings.count(settingName) != 0; }
  bool RemoveSetting(const std::string& settingName) { return m_Settings.erase(settingName) != 0; }
  void RemoveAllSettings() { m_Settings.clear(); }

  // Reads log "Setting '{0}' is not exist." and give false, 0 or an empty text when the name is not set.
  // A text that is not the number asked for raises std::invalid_argument (std::out_of_range past the type).
  bool GetBool(const std::string& settingName) const;
  bool GetBool(const std::string& settingName, bool defaultValue) const;
  void SetBool(const std::string& settingName, bool value);
  int GetInt(const std::string& settingName) const;
  int GetInt(const std::string& settingName, int defaultValue) const;
  void SetInt(const std::string& settingName, int value);
  float GetFloat(const std::string& settingName) const;
  float GetFloat(const std::string& settingName, float defaultValue) const;
  void SetFloat(const std::string& settingName, float value);
  std::string GetString(const std::string& settingName) const;
  std::string GetString(const std::string& settingName, const std::string& defaultValue) const;
  void SetString(const std::string& settingName, const std::string& value);

  // The body of the settings file: the count, then each name and value text, in name order.
  void Serialize(std::ostream& stream) const;
  // Empties the map and reads the pairs in turn; a failure leaves the pairs read before it.
  void Deserialize(std::istream& stream);

 private:
  const std::string* Find(const std::string& settingName) const;

  std::map<std::string, std::string, OrdinalNameLess> m_Settings;
};

class DefaultSettingSerializer : public GameFrameworkSerializer<DefaultSetting> {
 public:
  static constexpr std::uint8_t Header[3] = {0x47, 0x46, 0x53};

 protected:
  const std::uint8_t* GetHeader() const override { return Header; }
};

}  // namespace OrvoFramework
