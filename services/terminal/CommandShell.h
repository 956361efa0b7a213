#pragma once
// The terminal's command registry, parser and runner. A command line is a name and blank-separated
// arguments; names are case-insensitive. Errors of a line become the shell's error text.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/terminal/CommandMethod.h"

namespace Dox44::Terminal {

struct CommandInfo {
  MethodInfo methodInfo;
  int MinArgCount = 0;
  std::optional<std::string> Help;
  std::optional<std::string> Hint;
};

class CommandShell {
 public:
  // The module whose command types every shell reads first.
  static constexpr const char* kTerminalModule = "Dox44.Terminal";
  // Further modules with commands, read when this program has them.
  static const std::vector<std::string>& ExtraCommandModules();

  // Registers the commands of the terminal's own module and of the further modules.
  CommandShell();

  std::optional<std::string> IssuedErrorMessage;

  void RunCommand(const std::string& line);
  void RunCommand(const std::string& commandName, const std::vector<std::string>& arguments);
  void AddCommand(const std::string& name, const MethodInfo& methodInfo, const std::optional<std::string>& help,
                  const std::optional<std::string>& hint);
  void RegisterCommands();
  void RegisterCommands(const CommandType& type);
  void IssueErrorMessage(const std::string& message) { IssuedErrorMessage = message; }
  // The text up to the first blank (or all of it); `text` keeps what follows that blank.
  static std::string EatArgument(std::string& text);

  // In registration order.
  const std::vector<std::pair<std::string, CommandInfo>>& GetCommandInfos() const { return _commandInfos; }
  const CommandInfo* Find(const std::string& key) const;
  std::map<std::string, std::string>& variables() { return _variables; }

 private:
  std::vector<std::pair<std::string, CommandInfo>> _commandInfos;
  std::map<std::string, std::string> _variables;
  std::vector<std::string> _arguments;
};

std::string ToLower(std::string text);

}  // namespace Dox44::Terminal
