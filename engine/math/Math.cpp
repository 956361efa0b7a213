/*
 * Converts between Euler angles and quaternions, compares and steps floats, and turns colours and
 * doubles into text. The two rotation functions must agree on one order of axes: EulerFromQuat
 * reads matrix entries that have their meaning only for the y * x * z product QuatFromEuler
 * builds. The functions keep no state, so they depend on nothing but their arguments.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace engine {

Quat QuatFromEuler(const Vec3& d) {
  const Quat qx = glm::angleAxis(d.x * kDeg2Rad, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(d.y * kDeg2Rad, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(d.z * kDeg2Rad, Vec3(0, 0, 1));
  return qy * qx * qz;
}

float WrapDegrees(float degrees) {
  // fmod keeps the sign of its input: -30 stays -30 and becomes 330 below, while 750 gives 30.
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  // fmod of a tiny negative number can round to 360 exactly.
  if (r >= 360.0f) r -= 360.0f;
  // Values within rounding of a full turn read back as 0, as a child would expect of "no rotation".
  if (360.0f - r < 1e-4f) r = 0.0f;
  return r;
}

Vec3 EulerFromQuat(const Quat& q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm is column-major: m[col][row].
  auto at = [&](int row, int col) { return m[col][row]; };
  // In the y * x * z matrix this entry is -sin(x). Rounding can push it slightly past 1, where
  // asin would return NaN.
  const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
  // asin yields -90 to 90 only, so a pitch of 100 reads back as the equal rotation (80, 180, 180).
  const float x = std::asin(sx);
  float y, z;
  if (std::cos(x) > 1e-6f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    // With x at 90 or -90 the y and z axes line up and only their combined turn is known. It all
    // goes to y: (90, 30, 10) reads back as (90, 20, 0).
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0.0f;
  }
  return {WrapDegrees(x * kRad2Deg), WrapDegrees(y * kRad2Deg), WrapDegrees(z * kRad2Deg)};
}

bool Approximately(float a, float b) {
  // The tolerance grows with the larger magnitude, about 0.001 at 1000, and has a floor near
  // 9.5e-7 so that values around zero can still match.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8.0f);
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float InverseLerp(float a, float b, float value) {
  // Avoids a division by zero; a reversed range works, as 7.5 between 10 and 0 gives 0.25.
  if (a == b) return 0.0f;
  return std::clamp((value - a) / (b - a), 0.0f, 1.0f);
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

std::optional<Color> Color::FromHex(const std::string& text) {
  std::string s = text;
  if (!s.empty() && s[0] == '#') s.erase(0, 1);
  if (s.size() != 6 && s.size() != 8) return std::nullopt;
  // Alpha stays 255, opaque, when only six digits are given.
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < s.size() / 2; ++i) {
    unsigned byte = 0;
    for (int k = 0; k < 2; ++k) {
      const char c = s[i * 2 + k];
      unsigned d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return std::nullopt;
      byte = byte * 16 + d;
    }
    v[i] = byte;
  }
  return Color(v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f);
}

std::string Color::ToHexRGB() const {
  // Clamping keeps each channel to two digits, so the text and its terminator fit the buffer; 0.5
  // becomes 128, "80".
  auto byte = [](float f) { return static_cast<unsigned>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", byte(r), byte(g), byte(b));
  return buf;
}

}  // namespace engine

namespace engine {

std::string FixedDecimals(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  char buffer[512];
  // The 25 extra digits let the rounding below look at the digit after the cut, instead of leaving
  // the midpoint rule to to_chars.
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), std::fabs(value), std::chars_format::fixed, decimals + 25);
  if (result.ec != std::errc()) {
    // Only very large values overflow the buffer; their scientific form is final.
    result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific, decimals + 25);
    return std::string(buffer, result.ptr);
  }
  std::string digits(buffer, result.ptr);
  const size_t point = digits.find('.');
  if (point == std::string::npos) return (value < 0 ? "-" : "") + digits;  // inf or nan never get here
  const bool roundUp = digits[point + 1 + static_cast<size_t>(decimals)] >= '5';
  digits.resize(decimals > 0 ? point + 1 + static_cast<size_t>(decimals) : point);
  if (roundUp) {
    size_t i = digits.size();
    bool carry = true;
    while (carry && i > 0) {
      // Carries leftwards through nines: 99.96 with one decimal is cut to "99.9", turns into
      // "00.0", then gains a leading 1 as "100.0".
      --i;
      if (digits[i] == '.') continue;
      if (digits[i] == '9') {
        digits[i] = '0';
      } else {
        ++digits[i];
        carry = false;
      }
    }
    if (carry) digits.insert(digits.begin(), '1');
  }
  // The sign returns only if a nonzero digit is left, so -0.04 with one decimal gives "0.0".
  if (value < 0 && digits.find_first_not_of("0.") != std::string::npos) digits.insert(digits.begin(), '-');
  return digits;
}

}  // namespace engine
