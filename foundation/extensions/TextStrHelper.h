#pragma once
// Rich-text colour tags, hex colours and number texts.
#include <cstdint>
#include <string>

#include "engine/math/Math.h"

namespace Dox44::Utils {

class TextStrHelper {
 public:
  static constexpr const char* kGreen = "#8DFF4C";
  static constexpr const char* kRed = "#FF0000";

  // "0"; up to four digits plain; then one decimal with 万 (10^4), 亿 (10^8), 兆 (10^12); "???" from 16 digits.
  static std::string GetUnitChinese(uint64_t num);
  // Thousands separated by ",".
  static std::string GetDouString(uint64_t num);
  // Colours the first nine numbers (with optional "+", "-", "*" before and "%" after).
  static std::string NumToColor(const std::string& value, bool isGreen);
  // Numbers with a leading "-" red, every other number green; at most nine numbers in all.
  static std::string NumToColor(const std::string& value);
  static std::string GetSuccessString(bool b) { return b ? "Success" : "Failed"; }
  static std::string IncludeColor(const std::string& context, const std::string& colorCode);
  static std::string IncludeColor(const std::string& context, const engine::Color& color);
  static std::string IncludeColorAddGreenOrRed(const std::string& context, bool isAdd);
  // "#RRGGBB", each channel × 255 truncated; alpha ignored.
  static std::string ToHex(const engine::Color& color);
  // Six hex digits without "#" (spaces around a pair allowed); alpha 1. Malformed text logs an error
  // and gives white.
  static engine::Color HexToColor(const std::string& hex);
  static std::string RemoveFirstSpace(const std::string& value);
};

}  // namespace Dox44::Utils
