/*
 * Stateless text, colour and height helpers, plus one shared height setting. SetTerminalHeight
 * picks the next height and raises a flag, while CalculateHeight does the pixel steps one call at
 * a time. The text helpers build new strings and leave their input unchanged.
 */
#include "services/terminal/CommandHelper.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace Dox44::Terminal {

void CommandHelper::SetTerminalHeight() {
  IsCanFlexible = true;
  switch (flexibleType) {
    case FlexibleType::Short: flexibleType = FlexibleType::Middle; break;
    case FlexibleType::Middle: flexibleType = FlexibleType::Long; break;
    default: flexibleType = FlexibleType::Short; break;
  }
}

// The last step is cut to the distance left, so the target is never overshot. From 100 to 107 at
// speed 5, the first call gives 105 and the second 107, which clears isOver; until then isOver is
// left as it was.
int CommandHelper::CalculateHeight(int& start, int target, float speed, bool& isOver) {
  const float distance = static_cast<float>(target - start);
  const float step = std::fabs(distance) <= speed ? distance : std::copysign(speed, distance);
  start = static_cast<int>(static_cast<float>(start) + step);
  if (start == target) isOver = false;
  return start;
}

engine::Color CommandHelper::GetLogColor(TerminalLogType type) {
  switch (type) {
    case TerminalLogType::Message: return {1, 1, 1, 1};
    case TerminalLogType::Warning: return {1, 0.92156863f, 0.015686275f, 1};
    case TerminalLogType::Error:
    case TerminalLogType::Exception: return {1, 0, 0, 1};
    case TerminalLogType::Input: return {0, 0, 1, 1};
    case TerminalLogType::ShellMessage: return {0, 1, 0, 1};
    // Assert has no case of its own and gets this black.
    default: return {0, 0, 0, 1};
  }
}

std::string CommandHelper::RemoveRichText(const std::string& content) {
  std::string out;
  out.reserve(content.size());
  size_t i = 0;
  while (i < content.size()) {
    if (content[i] == '<') {
      // The search starts two past the '<', so a tag needs at least one character inside: "a<b>c"
      // becomes "ac", while a lone "<>" stays.
      size_t j = i + 2;
      while (j < content.size() && content[j] != '>' && content[j] != '\n') ++j;
      if (i + 1 < content.size() && content[i + 1] != '\n' && j < content.size() && content[j] == '>') {
        i = j + 1;
        continue;
      }
    }
    out += content[i++];
  }
  return out;
}

std::string CommandHelper::Format(const char* format, const std::vector<std::string>* args) {
  if (!format) throw std::invalid_argument("Format is invalid.");
  if (!args) throw std::invalid_argument("Args is invalid.");
  std::string out;
  const std::string f(format);
  for (size_t i = 0; i < f.size(); ++i) {
    // Doubled braces are tested before placeholders, so "{{0}}" gives the text "{0}" and uses no
    // argument.
    if (f[i] == '{' && i + 1 < f.size() && f[i + 1] == '{') {
      out += '{';
      ++i;
    } else if (f[i] == '}' && i + 1 < f.size() && f[i + 1] == '}') {
      out += '}';
      ++i;
    } else if (f[i] == '{') {
      const size_t close = f.find('}', i);
      size_t index = 0;
      bool number = close != std::string::npos && close > i + 1;
      for (size_t k = i + 1; number && k < close; ++k) {
        if (f[k] < '0' || f[k] > '9') number = false;
        else index = index * 10 + static_cast<size_t>(f[k] - '0');
      }
      // With two arguments "{1}" is filled, while "{2}", "{}" and "{0:x}" throw. An unclosed '{'
      // throws too.
      if (!number || index >= args->size()) throw std::invalid_argument("Format is invalid.");
      out += (*args)[index];
      i = close;
    } else {
      out += f[i];
    }
  }
  return out;
}

std::string CommandHelper::GetByteLengthString(uint64_t byteLength) {
  if (byteLength < 1024) return std::to_string(byteLength) + " Bytes";
  static const char* const kUnits[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
  double value = static_cast<double>(byteLength);
  // Starts below the table because the first division already means KB: 1536 becomes 1.5 with unit
  // 0, "1.50 KB". The largest 64-bit size ends at 16 EB, so the index stays inside the table.
  int unit = -1;
  while (value >= 1024.0 && unit < 5) {
    value /= 1024.0;
    ++unit;
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f %s", value, kUnits[unit]);
  return buffer;
}

}  // namespace Dox44::Terminal
