/*
 * Collects taps as a string of cell digits and opens the terminal once the string equals the code.
 * Update does nothing until a terminal exists or while it is not closed. Start fixes the cell
 * size, so it has to run before CellAt can give anything but 0.
 */
#include "services/terminal/TerminalVerify.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "services/terminal/CommandHelper.h"
#include "services/terminal/TerminalModule.h"

#ifndef ORVO_TERMINAL_PASSWORD
#error "ORVO_TERMINAL_PASSWORD must be set by the build"
#endif

namespace Dox44::Terminal {

TerminalVerify::TerminalVerify() : TerminalPassword(ORVO_TERMINAL_PASSWORD) {}

void TerminalVerify::Start() {
  const auto screen = engine::platform::Platform::Screen();
  _width = static_cast<float>(screen.width) / 3.0f;
  _height = static_cast<float>(screen.height) / 3.0f;
}

// On a 300 by 300 screen the point (150, 50) gives column 1.5 and row 0.5, so 0 * 3 + 1 + 1 = cell
// 2.
int TerminalVerify::CellAt(engine::Vec2 p) const {
  if (_width <= 0 || _height <= 0) return 0;
  if (p.x <= 0 || p.y <= 0 || p.x >= _width * 3 || p.y >= _height * 3) return 0;
  const float column = p.x / _width, row = p.y / _height;
  if (column == std::floor(column) || row == std::floor(row)) return 0;
  return static_cast<int>(row) * 3 + static_cast<int>(column) + 1;
}

void TerminalVerify::Update() {
  if (!TerminalModule::IsInited()) return;
  TerminalModule* terminal = TerminalModule::Instance();
  if (!terminal || terminal->terminalState != TerminalState::Close) return;
  const std::string code = std::to_string(TerminalPassword);
  const float dt = engine::Time::deltaTime();

  if (engine::Input::GetMouseButtonUp(0)) {
    // A tap on a border still adds a digit, 0. An entry that grows longer than the code is dropped
    // whole, including the tap that exceeded it.
    _inputPassword = _inputPassword.value_or("") + std::to_string(CellAt(engine::Input::mousePosition()));
    if (_inputPassword->size() > code.size()) _inputPassword.reset();
    _pressedTimer = 0;
    _timer = 0;
  }
  if (engine::Input::GetMouseButton(0)) {
    _pressedTimer += dt;
    if (_pressedTimer > kTapWindow) _inputPassword.reset();
  }
  _timer += dt;
  if (_inputPassword && _timer > kTapWindow) {
    _inputPassword.reset();
    _timer = 0;
  }
  // An empty optional never equals the string, so no entry means no match.
  if (_inputPassword == code) {
    _inputPassword.reset();
    terminal->terminalState = TerminalState::Open;
    CommandHelper::SetTerminalHeight();
    terminal->Shell->RunCommand("help");
  }
}

}  // namespace Dox44::Terminal

ENGINE_REGISTER_TYPE(Dox44::Terminal::TerminalVerify, "Dox44.Terminal.TerminalVerify") {
  t.Base<engine::Behaviour>();
  t.Field("TerminalPassword", &Dox44::Terminal::TerminalVerify::TerminalPassword);
}
