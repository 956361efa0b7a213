/*
 * Keeps entered lines in order with a cursor that Previous and Next move; the cursor may rest one
 * past the newest line.
 */
#include "services/terminal/CommandHistory.h"

#include <algorithm>

namespace Dox44::Terminal {

void CommandHistory::Push(const std::string& command) {
  if (command.empty()) return;
  _history.push_back(command);
  // One past the end, so the next Previous returns the line just pushed.
  _position = static_cast<int>(_history.size());
}

std::string CommandHistory::Next() {
  ++_position;
  if (_position >= 0 && _position < static_cast<int>(_history.size())) return _history[static_cast<size_t>(_position)];
  _position = static_cast<int>(_history.size());
  return "";
}

std::string CommandHistory::Previous() {
  if (_history.empty()) return "";
  // Stops at the oldest line, which repeated calls keep returning.
  _position = std::max(0, _position - 1);
  return _history[static_cast<size_t>(_position)];
}

void CommandHistory::Clear() {
  _history.clear();
  _position = 0;
}

}  // namespace Dox44::Terminal
