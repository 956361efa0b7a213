/*
 * Gives the terminal its close, clear and help commands and lists them under the shell's own
 * module. Each function acts on the current TerminalModule instance and does nothing when there is
 * none. Registration runs during static initialisation, and a CommandShell picks the functions up
 * when its constructor reads the registry.
 */
#include "services/terminal/BuiltinCommands.h"

#include "services/terminal/CommandMethod.h"
#include "services/terminal/CommandShell.h"
#include "services/terminal/TerminalModule.h"

namespace Dox44::Terminal {

void BuiltinCommands::CommandClose() {
  if (TerminalModule* terminal = TerminalModule::Instance()) terminal->terminalState = TerminalState::Hide;
}

void BuiltinCommands::CommandClear() {
  if (TerminalModule* terminal = TerminalModule::Instance()) terminal->Buffer->Clear();
}

void BuiltinCommands::CommandHelp(std::string cmdName) {
  TerminalModule* terminal = TerminalModule::Instance();
  if (!terminal) return;
  CommandShell& shell = *terminal->Shell;
  if (cmdName.empty()) {
    for (const auto& [name, info] : shell.GetCommandInfos()) TerminalModule::Log("{0}:\t{1}", name, info.Help.value_or(""));
    return;
  }
  // Commands are stored under lower-case keys, so "Help" and "HELP" both find "help".
  const std::string key = ToLower(cmdName);
  const CommandInfo* info = shell.Find(key);
  if (!info) {
    shell.IssueErrorMessage(CommandHelper::Format("命令 {0} 没找到", key));
  } else if (!info->Help) {
    TerminalModule::Log("没有关于 {0} 的帮助信息", key);
  } else if (!info->Hint) {
    // AddCommand builds a hint for every command with parameters, so this branch serves
    // parameterless ones registered without a hint.
    TerminalModule::Log("{0}", *info->Help);
  } else {
    TerminalModule::Log("{0}\n使用: {1}", *info->Help, *info->Hint);
  }
}

namespace {

// The names are null, so the shell derives "close", "clear" and "help" from the function names
// given here.
[[maybe_unused]] const int kRegistered = CommandTypes::Register(CommandType{
    CommandShell::kTerminalModule, "Dox44.Terminal.BuiltinCommands", [] {
      return std::vector<CommandFunction>{
          {{std::nullopt, "关闭控制台", std::nullopt}, Method("CommandClose", &BuiltinCommands::CommandClose)},
          {{std::nullopt, "清空控制台", std::nullopt}, Method("CommandClear", &BuiltinCommands::CommandClear)},
          {{std::nullopt, "显示命令帮助信息", std::nullopt},
           Method("CommandHelp", &BuiltinCommands::CommandHelp, {ParameterSpec{"cmdName", CommandValue(std::string())}})},
      };
    }});

}  // namespace

}  // namespace Dox44::Terminal
