#include "subgames/bus/act7/ClockScenes.h"

namespace orvo::bus {

void ClockHintScene::StopRemind() {
  if (!reminded_) return;
  StopRoutine(RemindTime);
  HideLight();
}

void ClockHintScene::IERestartRemindTime() {
  // A hint that has already run still has its lights on: they go as well.
  StopRemind();
  reminded_ = true;
  RemindTime = StartRoutine(IERemind());
}

engine::Routine ClockHintScene::IERemind() {
  co_await engine::Seconds(kIdleHintSeconds);
  ShowLight();
}

}  // namespace orvo::bus
