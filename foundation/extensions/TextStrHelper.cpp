/*
 * Formats numbers for display, wraps text in colour tags and converts colours to and from hex. The
 * NumToColor overloads share one scanner that finds numbers and differ only in how the colour of a
 * match is chosen. Every tag is written by the string form of IncludeColor. The methods keep no
 * state, and bad hex input is logged and answered with white.
 */
#include "foundation/extensions/TextStrHelper.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/math/Math.h"

namespace Dox44::Utils {

namespace {

// "{0:F1}": one decimal, a midpoint rounded away from zero.
std::string FixedOne(float v) { return engine::FixedDecimals(static_cast<double>(v), 1); }

// A plain range test also works for negative char values, which bytes of Chinese UTF-8 text can
// be; std::isdigit is undefined for those.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The match of \+?\-?\*?([0-9]+\.[0-9]+%?|[0-9]+%?) starting at `i`, as its length, or 0.
size_t MatchNumberAt(const std::string& s, size_t i) {
  size_t p = i;
  if (p < s.size() && s[p] == '+') ++p;
  if (p < s.size() && s[p] == '-') ++p;
  if (p < s.size() && s[p] == '*') ++p;
  if (p >= s.size() || !IsDigit(s[p])) return 0;
  while (p < s.size() && IsDigit(s[p])) ++p;
  // The dot counts only with a digit after it, so "12." matches as "12" and the dot remains
  // ordinary text.
  if (p + 1 < s.size() && s[p] == '.' && IsDigit(s[p + 1])) {
    ++p;
    while (p < s.size() && IsDigit(s[p])) ++p;
  }
  if (p < s.size() && s[p] == '%') ++p;
  return p - i;
}

// Replaces the first `limit` matches; `colorOf` picks the tag colour of one match.
template <class Pick>
std::string ColourNumbers(const std::string& value, int limit, Pick colorOf) {
  std::string out;
  size_t i = 0;
  int done = 0;
  while (i < value.size()) {
    const size_t len = done < limit ? MatchNumberAt(value, i) : 0;
    // No number starts here, or the limit is used up, so one character is copied unchanged. In
    // "*+5" the "*" is copied first, because the signs are accepted only in the order + - *, and
    // then "+5" matches.
    if (len == 0) {
      out += value[i++];
      continue;
    }
    const std::string m = value.substr(i, len);
    out += TextStrHelper::IncludeColor(m, colorOf(m));
    i += len;
    ++done;
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string TextStrHelper::GetUnitChinese(uint64_t num) {
  if (num == 0) return "0";
  const size_t digits = std::to_string(num).size();
  const float value = static_cast<float>(num);
  if (digits <= 4) return std::to_string(num);
  if (digits <= 7) return FixedOne(value / 1e4f) + "万";
  if (digits <= 11) return FixedOne(value / 1e8f) + "亿";
  if (digits <= 15) return FixedOne(value / 1e12f) + "兆";
  return "???";
}

std::string TextStrHelper::GetDouString(uint64_t num) {
  const std::string digits = std::to_string(num);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    out += digits[i];
    // A comma follows when the digits still to come form whole groups of three: in 1234567 that is
    // after the 1 (6 left) and the 4 (3 left).
    const size_t left = digits.size() - 1 - i;
    if (left > 0 && left % 3 == 0) out += ',';
  }
  return out;
}

std::string TextStrHelper::NumToColor(const std::string& value, bool isGreen) {
  return ColourNumbers(value, 9, [isGreen](const std::string&) { return isGreen ? kGreen : kRed; });
}

std::string TextStrHelper::NumToColor(const std::string& value) {
  // One pass, so the digits of an inserted colour code are never coloured themselves.
  return ColourNumbers(value, 9, [](const std::string& m) {
    // A match can hold a minus only among its leading signs, so "-5" and "+-5" turn red, while "5"
    // and "+5" turn green.
    return m.find('-') != std::string::npos ? kRed : kGreen;
  });
}

std::string TextStrHelper::IncludeColor(const std::string& context, const std::string& colorCode) {
  return "<color=" + colorCode + ">" + context + "</color>";
}

std::string TextStrHelper::IncludeColor(const std::string& context, const engine::Color& color) {
  return IncludeColor(context, ToHex(color));
}

std::string TextStrHelper::IncludeColorAddGreenOrRed(const std::string& context, bool isAdd) {
  return IncludeColor(context, isAdd ? kGreen : kRed);
}

std::string TextStrHelper::ToHex(const engine::Color& color) {
  // Fractions are cut off, not rounded: 0.5 gives 127, or 7F. The mask holds each channel to two
  // digits, so the text is seven characters long. Alpha is dropped.
  auto channel = [](float c) { return static_cast<unsigned>(static_cast<int>(c * 255.0f)) & 0xFFu; };
  char buf[16];
  std::snprintf(buf, sizeof(buf), "#%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b));
  return buf;
}

// Reads three pairs of digits, with spaces allowed around a pair but not inside it: "FF 80 00"
// gives 1, 128/255 and 0. A leading "#" is refused, so the output of ToHex must lose its "#"
// before it is passed here.
engine::Color TextStrHelper::HexToColor(const std::string& hex) {
  float channels[3] = {1, 1, 1};
  size_t pos = 0;
  for (int pair = 0; pair < 3; ++pair) {
    while (pos < hex.size() && hex[pos] == ' ') ++pos;
    const int hi = pos < hex.size() ? HexDigit(hex[pos]) : -1;
    const int lo = pos + 1 < hex.size() ? HexDigit(hex[pos + 1]) : -1;
    if (hi < 0 || lo < 0) {
      engine::Log::Error("HexToColor: \"" + hex + "\" is not six hex digits");
      return engine::Color::White();
    }
    channels[pair] = static_cast<float>(hi * 16 + lo) / 255.0f;
    pos += 2;
    while (pos < hex.size() && hex[pos] == ' ') ++pos;
  }
  // Text left after the third pair, such as an alpha pair, makes the whole string invalid.
  if (pos != hex.size()) {
    engine::Log::Error("HexToColor: \"" + hex + "\" is not six hex digits");
    return engine::Color::White();
  }
  return {channels[0], channels[1], channels[2], 1.0f};
}

std::string TextStrHelper::RemoveFirstSpace(const std::string& value) {
  // Removes one space at most, so a text starting with two keeps the second.
  if (!value.empty() && value[0] == ' ') return value.substr(1);
  return value;
}

}  // namespace Dox44::Utils
