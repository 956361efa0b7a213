#pragma once
// The kinds, states and records shared by the developer terminal's parts.
#include <string>

namespace Dox44::Terminal {

enum class TerminalLogType {
  Null = 0,
  Message = 256,
  Warning = 512,
  Error = 768,
  Assert = 1024,
  Exception = 1280,
  Input = 1536,
  ShellMessage = 1792,
  All = 2048,
};

enum class TerminalState { Close = 0, Open = 1, Hide = 2 };

enum class FlexibleType { Null = 0, Short = 1, Middle = 2, Long = 3 };

struct LogItem {
  TerminalLogType LogType = TerminalLogType::Null;
  std::string Message;
  std::string StackTrace;
};

}  // namespace Dox44::Terminal
