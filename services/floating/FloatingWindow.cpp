/*
 * Each tip sets its text, slides the panel in and starts a single timed routine that hides it
 * again, with the stay taken from the call or from _waitTime.
 */
#include "services/floating/FloatingWindow.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "foundation/runtime/Yielders.h"

namespace orvo::services {

void FloatingWindow::Show(const std::string& text) {
  _isUseSetTime = false;
  ShowTip(text);
}

void FloatingWindow::Show(const std::string& text, float duration) {
  _isUseSetTime = true;
  _setWaitTime = duration;
  ShowTip(text);
}

void FloatingWindow::ShowTip(const std::string& text) {
  if (_textTip) _textTip->text = text;
  if (_display) _display->Show();
  // An earlier wait left running would hide the new tip too soon. The new stay counts from here,
  // slide-in included.
  if (_wait.IsRunning()) StopRoutine(_wait);
  _wait = StartRoutine(WaitAndHide());
}

engine::Routine FloatingWindow::WaitAndHide() {
  co_await Dox44::Utils::Yielders::Get(_isUseSetTime ? _setWaitTime : _waitTime);
  if (_display) _display->Hide([] {});
}

}  // namespace orvo::services

ENGINE_REGISTER_TYPE(orvo::services::FloatingWindow, "FloatingWindow") {
  using orvo::services::FloatingWindow;
  t.Base<engine::Behaviour>();
  t.Field("_waitTime", &FloatingWindow::_waitTime);
  t.Field("_textTip", &FloatingWindow::_textTip);
  t.Field("_display", &FloatingWindow::_display);
}
