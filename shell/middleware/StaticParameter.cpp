/*
 * Turns analytics values into text and scene or level enums into branch identifiers. A parameter
 * is built from one typed value, and its Type later tells GetString which field to read. Doubles
 * are formatted by hand so that the text does not depend on the locale.
 */
#include "shell/middleware/StaticParameter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Dox44::PMiddleWare {

// Each constructor fills one value field and sets the Type that goes with it; the two must stay in
// step.
StaticParameter::StaticParameter(std::string name, std::string value)
    : Name(std::move(name)), StringValue(std::move(value)), Type(StaticParameterType::String) {}
StaticParameter::StaticParameter(std::string name, int32_t value)
    : Name(std::move(name)), IntValue(value), Type(StaticParameterType::Int) {}
StaticParameter::StaticParameter(std::string name, double value)
    : Name(std::move(name)), DoubleValue(value), Type(StaticParameterType::Double) {}

namespace {
// The invariant culture's default text of a double: the shortest digits that read back to the same
// value, written plainly for decimal exponents -5 to 14 and as "d.dddE+XX" outside them.
std::string InvariantText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Negative zero equals zero, so only the sign bit tells them apart.
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  std::array<char, 64> buffer{};
  // Without a precision, to_chars writes the shortest digits that read back exactly. The longest
  // such text, as in -2.2250738585072014e-308, has 24 characters, so the buffer cannot overflow.
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
  std::string text(buffer.data(), result.ptr);
  const size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  // atoi reads the sign too: "e-07" gives -7.
  const int exponent = std::atoi(text.c_str() + e + 1);
  std::string sign;
  if (mantissa[0] == '-') {
    sign = "-";
    mantissa.erase(0, 1);
  }
  std::string digits;
  for (char c : mantissa)
    if (c != '.') digits += c;
  // For 1.5e-7 the digits are "15" and the exponent is -7, which gives "1.5E-07"; the exponent has
  // at least two digits.
  if (exponent >= 15 || exponent < -5) {
    std::string out = sign + digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    const int magnitude = std::abs(exponent);
    out += exponent < 0 ? "E-" : "E+";
    if (magnitude < 10) out += "0";
    return out + std::to_string(magnitude);
  }
  // 0.00012 has digits "12" and exponent -4, so three zeros follow the point.
  if (exponent < 0) return sign + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  const size_t whole = static_cast<size_t>(exponent) + 1;
  // 1500 has digits "15" and whole 4, so two zeros are appended; 12.5 has "125" and whole 2, so
  // the point goes after "12".
  if (digits.size() <= whole) return sign + digits + std::string(whole - digits.size(), '0');
  return sign + digits.substr(0, whole) + "." + digits.substr(whole);
}

// Every identifier shares its first 20 characters; the last two number it.
constexpr const char* kBranchPrefix = "orvolandBranchId0000";
std::string BranchId(int number) {
  std::string id = kBranchPrefix;
  // Pads to two digits, so 7 ends in "07" and the length stays the same for numbers up to 99.
  if (number < 10) id += '0';
  return id + std::to_string(number);
}
}  // namespace

std::string StaticParameter::GetString() const {
  switch (Type) {
    case StaticParameterType::String:
      return StringValue;
    case StaticParameterType::Int:
      return std::to_string(IntValue);
    case StaticParameterType::Double:
      return InvariantText(DoubleValue);
  }
  // Reached only if Type holds a value outside the enumerators.
  return StringValue;
}

std::string WXSceneStatic::GetBranchIdBySceneName(StaticSceneName name) {
  const int index = static_cast<int>(name);
  // Scenes use numbers 0 to 15; any other value gives an empty string.
  return index >= 0 && index <= 15 ? BranchId(index) : std::string();
}

std::string WXSceneStatic::GetBranchIdByBigLevelMotion(BigLevelMotion motion) {
  const int index = static_cast<int>(motion);
  // Motions continue after the scenes, so 0 becomes 16 and 6 becomes 22, and the two ranges never
  // overlap.
  return index >= 0 && index <= 6 ? BranchId(16 + index) : std::string();
}

}  // namespace Dox44::PMiddleWare
