#pragma once
// Small helpers of the terminal: the colour of each kind of line, the steps of the window height, and
// text helpers (placeholders, rich-text removal, byte sizes).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "services/terminal/TerminalTypes.h"

namespace Dox44::Terminal {

class CommandHelper {
 public:
  static inline FlexibleType flexibleType = FlexibleType::Short;
  // A height change is in progress.
  static inline bool IsCanFlexible = false;

  // Starts a change to the next height: a third, two thirds, all of the screen, then a third again.
  static void SetTerminalHeight();
  // Moves `start` towards `target` by at most `speed`, truncated to a whole pixel; ends the change
  // (`isOver` false) once it is reached.
  static int CalculateHeight(int& start, int target, float speed, bool& isOver);

  static engine::Color GetLogColor(TerminalLogType type);
  // Removes every "<...>" (at least one character between the brackets, on one line).
  static std::string RemoveRichText(const std::string& content);
  // Fills "{0}", "{1}", ... with the arguments ("{{" and "}}" stand for braces). Throws
  // std::invalid_argument "Format is invalid." for a null format and "Args is invalid." for null
  // arguments.
  static std::string Format(const char* format, const std::vector<std::string>* args);
  template <class... A>
  static std::string Format(const char* format, const A&... args) {
    const std::vector<std::string> list{std::string(args)...};
    return Format(format, &list);
  }
  // "512 Bytes", "1.50 KB", ... "EB".
  static std::string GetByteLengthString(uint64_t byteLength);
};

}  // namespace Dox44::Terminal
