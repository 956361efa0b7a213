/*
 * Reads the progress model on each update and passes the loading bar a target and a speed. The bar
 * first catches up with the previous target at Fast, then heads for the current one at the model's
 * speed.
 */
#include "shell/loading/GameLoadingProgressControl.h"

#include "engine/core/TypeBuilder.h"
#include "shell/loading/GameLoadingUI.h"

namespace orvo::shell {

void GameLoadingProgressControl::HandleUpdate() {
  if (!_context || !_context->Model || !_context->ventGameUI) return;
  LoadingMProgressBar* bar = _context->ventGameUI->MProgressBar();
  if (!bar) return;
  const GameLoadingModel& model = *_context->Model;
  if (model.LoadProgress <= 0.0f) {
    bar->Reset(0.0f);
    return;
  }
  float candidate = model.LoadProgress;
  ProgressSpeed speed = model.Speed;
  // With PreviousProgress 0.3, LoadProgress 0.5 and the bar at 0.2, the target is 0.3 at Fast;
  // once the bar reaches 0.3, it is 0.5 at the model's speed.
  if (bar->CurrentPercentage() < model.PreviousProgress) {
    candidate = model.PreviousProgress;
    speed = ProgressSpeed::Fast;
  }
  bar->UpdateProgress(candidate, speed);
}

void GameLoadingProgressControl::Test() {
  if (!_context || !_context->Model) return;
  _context->Model->SetLoadProgress(0.0f, ProgressSpeed::Middle);
  if (_context->ventGameUI) _context->ventGameUI->ResetProgress();
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::GameLoadingProgressControl, "GameLoadingProgressControl") {
  t.Base<engine::Behaviour>();
}
