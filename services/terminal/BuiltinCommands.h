#pragma once
// The terminal's own commands: close, clear and help.
#include <string>

namespace Dox44::Terminal {

class BuiltinCommands {
 public:
  static void CommandClose();
  static void CommandClear();
  // Without a name: every command with its help text; with one: that command's help and hint.
  static void CommandHelp(std::string cmdName);
};

}  // namespace Dox44::Terminal
