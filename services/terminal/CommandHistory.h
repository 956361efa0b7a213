#pragma once
// The lines typed into the terminal, walked back and forth by the previous and next buttons.
#include <string>
#include <vector>

namespace Dox44::Terminal {

class CommandHistory {
 public:
  void Push(const std::string& command);
  std::string Next();
  std::string Previous();
  void Clear();

 private:
  std::vector<std::string> _history;
  int _position = 0;
};

}  // namespace Dox44::Terminal
