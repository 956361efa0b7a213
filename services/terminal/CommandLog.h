#pragma once
// The terminal's bounded message buffer: the oldest message goes once it holds more than its limit, and
// the per-kind counters keep counting regardless.
#include <deque>
#include <string>
#include <vector>

#include "services/terminal/TerminalTypes.h"

namespace Dox44::Terminal {

class CommandLog {
 public:
  explicit CommandLog(int maxItems) : _maxItems(maxItems) {}

  int LogNumber = 0;
  int WarnNumber = 0;
  int ErrorNumber = 0;

  // The kinds shown by every terminal.
  static std::vector<TerminalLogType> ShowLogTypes;

  // Stores "- " + the message without its line feeds.
  void HandleLog(const std::string& message, TerminalLogType type, const std::string& stackTrace);
  void Clear();
  static void SetShowLogType(bool isShow, TerminalLogType type);
  static bool Contains(TerminalLogType type);
  const std::deque<LogItem>& GetLogItems() const { return _logItems; }
  int maxItems() const { return _maxItems; }

 private:
  std::deque<LogItem> _logItems;
  int _maxItems;
};

}  // namespace Dox44::Terminal
