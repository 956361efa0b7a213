/*
 * Stores terminal messages as single-line items, drops the oldest beyond the limit and counts
 * three of the kinds. The list of shown kinds is static, so it is shared by all logs and does not
 * filter what HandleLog stores.
 */
#include "services/terminal/CommandLog.h"

#include <algorithm>

namespace Dox44::Terminal {

// Message, Warning and Error are absent at the start; SetShowLogType adds them.
std::vector<TerminalLogType> CommandLog::ShowLogTypes = {TerminalLogType::Assert, TerminalLogType::Exception,
                                                         TerminalLogType::Input, TerminalLogType::ShellMessage};

void CommandLog::HandleLog(const std::string& message, TerminalLogType type, const std::string& stackTrace) {
  std::string text = "- ";
  text.reserve(message.size() + 2);
  for (char c : message)
    if (c != '\n') text += c;
  // Counters follow arrivals, not stored items, so dropping old items does not lower them; only
  // Clear resets them.
  switch (type) {
    case TerminalLogType::Message: ++LogNumber; break;
    case TerminalLogType::Warning: ++WarnNumber; break;
    case TerminalLogType::Error: ++ErrorNumber; break;
    default: break;
  }
  _logItems.push_back(LogItem{type, std::move(text), stackTrace});
  while (static_cast<int>(_logItems.size()) > _maxItems) _logItems.pop_front();
}

void CommandLog::Clear() {
  _logItems.clear();
  LogNumber = WarnNumber = ErrorNumber = 0;
}

bool CommandLog::Contains(TerminalLogType type) {
  return std::find(ShowLogTypes.begin(), ShowLogTypes.end(), type) != ShowLogTypes.end();
}

void CommandLog::SetShowLogType(bool isShow, TerminalLogType type) {
  // Checking first keeps each kind at most once in the list, so a single erase is enough to hide
  // it.
  const bool present = Contains(type);
  if (isShow && !present) ShowLogTypes.push_back(type);
  if (!isShow && present) ShowLogTypes.erase(std::find(ShowLogTypes.begin(), ShowLogTypes.end(), type));
}

}  // namespace Dox44::Terminal
