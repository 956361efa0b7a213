#pragma once
// The unlock grid of the developer terminal: the screen is cut into 3 x 3 cells numbered from the
// bottom-left (bottom row 1 2 3, middle 4 5 6, top 7 8 9); tapping the cells of the code, each tap within
// 3 s of the previous release, opens the terminal. A press held over 3 s, a pause over 3 s or a digit
// beyond the code's length starts the entry over.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace Dox44::Terminal {

class TerminalVerify : public engine::Behaviour {
 public:
  static constexpr float kTapWindow = 3.0f;

  TerminalVerify();
  // The unlock code (scene data may set another); its default is a setting of the build.
  int TerminalPassword;

  const std::optional<std::string>& inputPassword() const { return _inputPassword; }
  // The cell under a pointer position, or 0 on a border or off the screen.
  int CellAt(engine::Vec2 position) const;

  void Start() override;
  void Update() override;

 private:
  float _pressedTimer = 0, _timer = 0, _height = 0, _width = 0;
  std::optional<std::string> _inputPassword;
};

}  // namespace Dox44::Terminal
