/*
 * Stores settings as text in a sorted map and converts them on the way in and out. Setters write
 * the text form; getters go through Find and parse what they get, so a value set as one type can
 * be read as another if its text fits. Serialize writes a count and then the pairs, and
 * Deserialize relies on that same layout.
 */
#include "framework/settings/DefaultSetting.h"

#include <charconv>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "engine/ui/Unicode.h"
#include "framework/kernel/GameFrameworkException.h"
#include "framework/kernel/Log.h"
#include "framework/serialization/BinaryExtension.h"

namespace OrvoFramework {

namespace {

// The UTF-16 code units of a UTF-8 text.
std::u16string Utf16Units(const std::string& text) {
  std::u16string units;
  for (const char32_t cp : engine::ui::DecodeUtf8(text)) {
    if (cp >= 0x10000) {
      // Code points past 0xFFFF become a surrogate pair. For 0x1F600 the offset is 0xF600: its
      // upper bits, 0x3D, give 0xD83D and its low ten bits, 0x200, give 0xDE00.
      units.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(cp));
    }
  }
  return units;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A whole number or a float written as plain text, with blanks around it and an optional "+".
template <class Number>
Number ParseNumber(const std::string& text) {
  std::string_view s = Trimmed(text);
  // std::from_chars accepts a leading minus but not a plus, so the plus is taken off here.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  Number value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Tested before the format check, which would otherwise report it as bad format: "3000000000"
  // read as an int is well formed but too large.
  if (error == std::errc::result_out_of_range) throw std::out_of_range("Value was either too large or too small.");
  // The end test refuses leftovers: "12x" parses as 12 and stops at the x, and "1.5" read as an
  // int stops at the point.
  if (s.empty() || error != std::errc() || end != s.data() + s.size()) {
    throw std::invalid_argument("Input string was not in a correct format.");
  }
  return value;
}

// Shortest text that reads back as the same float, with a point and no grouping whatever the locale.
std::string FloatText(float value) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  // std::to_chars writes no terminating zero, so the text is built from the range; 0.1f gives
  // "0.1".
  return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace

// Differs from plain byte order above 0xFFFF: U+1F600 starts with unit 0xD83D and sorts before
// U+FF01, though its UTF-8 bytes sort after. The map's key equality and the order of names in the
// file both follow from this. Both names are decoded on each comparison.
bool OrdinalNameLess::operator()(const std::string& a, const std::string& b) const {
  return Utf16Units(a) < Utf16Units(b);
}

std::vector<std::string> DefaultSetting::GetAllSettingNames() const {
  std::vector<std::string> names;
  names.reserve(m_Settings.size());
  for (const auto& entry : m_Settings) names.push_back(entry.first);
  return names;
}

void DefaultSetting::GetAllSettingNames(std::vector<std::string>* results) const {
  if (results == nullptr) throw GameFrameworkException("Results is invalid.");
  results->clear();
  for (const auto& entry : m_Settings) results->push_back(entry.first);
}

const std::string* DefaultSetting::Find(const std::string& settingName) const {
  auto it = m_Settings.find(settingName);
  // Points into the map, so it is valid until that entry is removed or the map is cleared; adding
  // other names does not disturb it.
  return it == m_Settings.end() ? nullptr : &it->second;
}

bool DefaultSetting::GetBool(const std::string& settingName) const {
  const std::string* value = Find(settingName);
  if (value == nullptr) {
    Log::Warning("Setting '{0}' is not exist.", settingName);
    return false;
  }
  // Bools are parsed as whole numbers: "0" is false, "1" and "2" are true, and the word "true"
  // raises std::invalid_argument.
  return ParseNumber<int>(*value) != 0;
}
bool DefaultSetting::GetBool(const std::string& settingName, bool defaultValue) const {
  const std::string* value = Find(settingName);
  // The default covers a missing name, not a bad value: text that does not parse still raises. The
  // int and float overloads behave alike.
  return value == nullptr ? defaultValue : ParseNumber<int>(*value) != 0;
}
void DefaultSetting::SetBool(const std::string& settingName, bool value) { m_Settings[settingName] = value ? "1" : "0"; }

int DefaultSetting::GetInt(const std::string& settingName) const {
  const std::string* value = Find(settingName);
  if (value == nullptr) {
    Log::Warning("Setting '{0}' is not exist.", settingName);
    return 0;
  }
  return ParseNumber<int>(*value);
}
int DefaultSetting::GetInt(const std::string& settingName, int defaultValue) const {
  const std::string* value = Find(settingName);
  return value == nullptr ? defaultValue : ParseNumber<int>(*value);
}
void DefaultSetting::SetInt(const std::string& settingName, int value) { m_Settings[settingName] = std::to_string(value); }

float DefaultSetting::GetFloat(const std::string& settingName) const {
  const std::string* value = Find(settingName);
  if (value == nullptr) {
    Log::Warning("Setting '{0}' is not exist.", settingName);
    return 0;
  }
  return ParseNumber<float>(*value);
}
float DefaultSetting::GetFloat(const std::string& settingName, float defaultValue) const {
  const std::string* value = Find(settingName);
  return value == nullptr ? defaultValue : ParseNumber<float>(*value);
}
void DefaultSetting::SetFloat(const std::string& settingName, float value) { m_Settings[settingName] = FloatText(value); }

std::string DefaultSetting::GetString(const std::string& settingName) const {
  const std::string* value = Find(settingName);
  if (value == nullptr) {
    Log::Warning("Setting '{0}' is not exist.", settingName);
    return {};
  }
  return *value;
}
std::string DefaultSetting::GetString(const std::string& settingName, const std::string& defaultValue) const {
  const std::string* value = Find(settingName);
  return value == nullptr ? defaultValue : *value;
}
void DefaultSetting::SetString(const std::string& settingName, const std::string& value) { m_Settings[settingName] = value; }

void DefaultSetting::Serialize(std::ostream& stream) const {
  BinaryWriter writer(stream);
  // The count goes first because Deserialize uses it to know how many pairs to read.
  BinaryExtension::Write7BitEncodedInt32(writer, Count());
  for (const auto& [name, value] : m_Settings) {
    writer.Write(std::string_view(name));
    writer.Write(std::string_view(value));
  }
}

void DefaultSetting::Deserialize(std::istream& stream) {
  m_Settings.clear();
  BinaryReader reader(stream);
  const int count = BinaryExtension::Read7BitEncodedInt32(reader);
  // Without this check a negative count would skip the loop and pass as an empty set.
  if (count < 0) throw std::runtime_error("Setting count is invalid.");
  for (int i = 0; i < count; ++i) {
    // Read in two statements to fix the order; as two arguments of one call, name and value could
    // be read in either order.
    std::string name = reader.ReadString();
    std::string value = reader.ReadString();
    // emplace does not overwrite, so a repeated name is detected here and ends the read.
    if (!m_Settings.emplace(std::move(name), std::move(value)).second) {
      throw std::runtime_error("An item with the same key has already been added.");
    }
  }
}

}  // namespace OrvoFramework
