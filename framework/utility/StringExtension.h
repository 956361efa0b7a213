#pragma once
// Text helpers of the framework's utility library. A missing text is an empty optional; texts are UTF-8.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/kernel/UtilityText.h"

namespace OrvoFramework {

class StringExtension {
 public:
  // Both missing: true; one missing or different lengths: false; else compared from the last character.
  static bool EqualsFast(std::optional<std::string_view> self, std::optional<std::string_view> target);
  // True when self ends with target; an empty target gives true, a longer one false.
  static bool EndsWithFast(std::string_view self, std::string_view target);
  static bool StartsWithFast(std::string_view self, std::string_view target);
  // The text's bytes; the default encoding is UTF-8, so all three give the same bytes.
  static std::vector<uint8_t> ToBytes(std::string_view self) { return {self.begin(), self.end()}; }
  static std::vector<uint8_t> ToByteArray(std::string_view self) { return ToBytes(self); }
  static std::vector<uint8_t> ToUtf8(std::string_view self) { return ToBytes(self); }
  // Two characters per byte. An odd length raises std::invalid_argument "The binary key cannot have an
  // odd number of digits: {0}"; a character that is no hex digit raises std::invalid_argument too.
  static std::vector<uint8_t> HexToBytes(std::string_view hexString);
  // Missing, empty, only white space, or exactly "null".
  static bool IsNullOrWhiteSpace(std::optional<std::string_view> self);
  static bool IsNotNullOrWhiteSpace(std::optional<std::string_view> self) {
    return !IsNullOrWhiteSpace(self);
  }
  static bool IsNullOrEmpty(std::optional<std::string_view> self) { return !self || self->empty(); }
  static bool IsNotNullOrEmpty(std::optional<std::string_view> self) { return !IsNullOrEmpty(self); }
  template <class... Args>
  static std::string Format(FormatString text, const Args&... args) {
    return Utility::Text::Format(text, args...);
  }
  // Removes every line feed, space, tab and carriage return.
  static std::string TrimEmpty(std::string_view self);
  // Removes every character from U+4E00 to U+9FA5.
  static std::string TrimZhCn(std::string_view self);
  // One number per part, empty parts kept; a part that is no decimal whole number gives 0. Missing or
  // empty text: no numbers.
  static std::vector<int> SplitToIntArray(std::optional<std::string_view> str, char sep);
  static std::vector<std::vector<int>> SplitTo2IntArray(std::optional<std::string_view> str, char sep1,
                                                        char sep2);
  // Creates the folder (the path's folder part when isFile) and its missing ancestors.
  static void CreateAsDirectory(const std::string& path, bool isFile);
  // The next non-empty line from position on, moving position past its line break; nothing at the end.
  static std::optional<std::string> ReadLine(std::string_view rawString, int& position);
};

}  // namespace OrvoFramework
