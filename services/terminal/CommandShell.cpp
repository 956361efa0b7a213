/*
 * Builds the command table from the registered types and runs typed lines against it. A line is
 * cut into pieces, variables are replaced, the first piece names the command, and the rest are
 * converted to its parameter types before it is invoked. Failures are reported through
 * IssueErrorMessage, and the command is then not run. Keys are lower case throughout, so names
 * match in any case.
 */
#include "services/terminal/CommandShell.h"

#include <algorithm>
#include <cctype>

#include "services/terminal/CommandHelper.h"

namespace Dox44::Terminal {

std::string ToLower(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // bytes of non-ASCII text can be where char is signed.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

namespace {

// The function's name without its first "COMMAND", in any case.
std::string NameWithoutCommand(const std::string& name) {
  const std::string lower = ToLower(name);
  // Searched in the lower-case copy but cut from the original, so "CommandHelp" gives "Help". The
  // 7 is the length of "command".
  const size_t at = lower.find("command");
  if (at == std::string::npos) return name;
  return name.substr(0, at) + name.substr(at + 7);
}

}  // namespace

const std::vector<std::string>& CommandShell::ExtraCommandModules() {
  static const std::vector<std::string> modules{"Dox44.Terminal.GameCommands"};
  return modules;
}

CommandShell::CommandShell() { RegisterCommands(); }

// The terminal's own types go first, so on a name clash their command stays and the later one is
// refused by AddCommand.
void CommandShell::RegisterCommands() {
  for (const auto& type : CommandTypes::InModule(kTerminalModule)) RegisterCommands(type);
  // A module this program does not hold is skipped.
  for (const auto& module : ExtraCommandModules())
    for (const auto& type : CommandTypes::InModule(module)) RegisterCommands(type);
}

void CommandShell::RegisterCommands(const CommandType& type) {
  if (!type.Functions) return;
  for (const auto& f : type.Functions()) {
    const std::string name = f.Attribute.Name ? *f.Attribute.Name : NameWithoutCommand(f.Function.Name);
    AddCommand(name, f.Function, f.Attribute.Help, f.Attribute.Hint);
  }
}

// A linear search over entries kept in registration order, which is also the order the help list
// prints. The pointer refers into the table, so don't hold it across a change to the registry.
const CommandInfo* CommandShell::Find(const std::string& key) const {
  for (const auto& [k, info] : _commandInfos)
    if (k == key) return &info;
  return nullptr;
}

void CommandShell::AddCommand(const std::string& name, const MethodInfo& methodInfo,
                              const std::optional<std::string>& help, const std::optional<std::string>& hint) {
  const std::string key = ToLower(name);
  if (Find(key)) {
    IssueErrorMessage(CommandHelper::Format("命令 {0} 已经存在了", key));
    return;
  }
  CommandInfo info;
  info.methodInfo = methodInfo;
  info.Help = help;
  info.Hint = hint;
  int optional = 0;
  if (!methodInfo.Parameters.empty()) {
    // The hint is extended with an example line of parameter types. For help, which has one
    // optional text and no hint of its own, it becomes a tab, "例:help " and "（可选参数）String".
    std::string extended = hint.value_or("") + "\t例:" + key + " ";
    for (const auto& p : methodInfo.Parameters) {
      if (p.IsOptional()) ++optional;
      extended += CommandHelper::Format(p.IsOptional() ? "（可选参数）{0}" : "{0}", ParameterTypeName(p.Type));
    }
    info.Hint = extended;
  }
  // Help has one parameter and it is optional, so its minimum is 0.
  info.MinArgCount = static_cast<int>(methodInfo.Parameters.size()) - optional;
  _commandInfos.emplace_back(key, std::move(info));
}

std::string CommandShell::EatArgument(std::string& text) {
  const size_t blank = text.find(' ');
  std::string piece;
  if (blank == std::string::npos) {
    piece = text;
    text.clear();
  } else {
    piece = text.substr(0, blank);
    // The blank itself is dropped. Two blanks in a row therefore leave an empty piece next, which
    // RunCommand skips.
    text = text.substr(blank + 1);
  }
  return piece;
}

void CommandShell::RunCommand(const std::string& line) {
  // Cleared for each line, so a message present afterwards belongs to this line.
  IssuedErrorMessage.reset();
  _arguments.clear();
  std::string rest = line;
  while (!rest.empty()) {
    std::string piece = EatArgument(rest);
    if (piece.empty()) continue;
    if (piece.size() > 1) {
      // The lookup drops the piece's first character: "$hp" finds the variable "hp". An unknown
      // name leaves the piece as typed, and a replaced value is not split again, so it may contain
      // blanks.
      auto it = _variables.find(piece.substr(1));
      if (it != _variables.end()) piece = it->second;
    }
    _arguments.push_back(std::move(piece));
  }
  if (_arguments.empty()) return;
  const std::string name = ToLower(_arguments.front());
  _arguments.erase(_arguments.begin());
  if (!Find(name)) {
    IssueErrorMessage(CommandHelper::Format("命令 {0} 没找到", name));
    return;
  }
  // Passing a copy keeps the arguments apart from _arguments, which another line run from inside a
  // command would clear.
  const std::vector<std::string> arguments = _arguments;
  RunCommand(name, arguments);
}

// Can be called directly with a ready name and arguments, hence its own lookup; unlike the line
// form it does not clear an earlier error message.
void CommandShell::RunCommand(const std::string& commandName, const std::vector<std::string>& arguments) {
  const CommandInfo* info = Find(ToLower(commandName));
  if (!info) {
    IssueErrorMessage(CommandHelper::Format("命令 {0} 没找到", ToLower(commandName)));
    return;
  }
  if (static_cast<int>(arguments.size()) < info->MinArgCount) {
    std::string message =
        CommandHelper::Format("此函数至少包含{0}个非可选参数，请使用help命令检查核对一下", std::to_string(info->MinArgCount));
    if (info->Hint) message += "\n    -> 提示:" + *info->Hint;
    IssueErrorMessage(message);
    return;
  }
  std::vector<CommandValue> values;
  const auto& parameters = info->methodInfo.Parameters;
  // Walks the parameters, not the arguments, so surplus arguments are ignored.
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (i >= arguments.size()) {
      // The minimum count alone does not cover a required parameter placed after an optional one.
      // With one of each in that order the minimum is 1, so a single argument passes the first
      // check and stops here, reporting 2.
      if (!parameters[i].DefaultValue) {
        IssueErrorMessage(CommandHelper::Format("此函数至少包含{0}个非可选参数，请使用help命令检查核对一下",
                                                std::to_string(i + 1)));
        return;
      }
      values.push_back(*parameters[i].DefaultValue);
      continue;
    }
    auto value = ConvertArgument(arguments[i], parameters[i].Type);
    if (!value) {
      IssueErrorMessage(CommandHelper::Format("不能将类型 {0} 转换为 {1}", arguments[i], ParameterTypeName(parameters[i].Type)));
      return;
    }
    values.push_back(std::move(*value));
  }
  // Copied: a command may change the registry while it runs.
  const auto invoke = info->methodInfo.Invoke;
  // Reached only once every parameter has a value, so a bad later argument never leaves a command
  // half run.
  invoke(values);
}

}  // namespace Dox44::Terminal
