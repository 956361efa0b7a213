/*
 * Passes a scene component's timer calls on to a timer module that Awake looks up once and then
 * keeps as a shared pointer. Until that lookup has given a module, adds, removals and clears do
 * nothing, so a timer added before Awake is lost rather than queued.
 */
#include "framework/timers/TimerComponent.h"

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"

namespace OrvoFramework {

void TimerComponent::Awake() { _timerManager = AwakeService<ITimerManager>("Timer manager is invalid."); }

// Without a module (the Fatal line at creation said so) the operations have nothing to forward to.
void TimerComponent::Add(float interval, int repeat, TimerCallback callback, std::any callbackParam, TimerOwner owner) {
  // Callback, parameter and owner arrive by value and are moved on, so the extra hop copies none
  // of them.
  if (_timerManager) _timerManager->Add(interval, repeat, std::move(callback), std::move(callbackParam), std::move(owner));
}
void TimerComponent::AddOnce(float interval, TimerCallback callback, std::any callbackParam, TimerOwner owner) {
  if (_timerManager) _timerManager->AddOnce(interval, std::move(callback), std::move(callbackParam), std::move(owner));
}
void TimerComponent::AddUpdate(TimerCallback callback, TimerOwner owner) {
  if (_timerManager) _timerManager->AddUpdate(std::move(callback), std::move(owner));
}
void TimerComponent::AddUpdate(TimerCallback callback, std::any callbackParam, TimerOwner owner) {
  if (_timerManager) _timerManager->AddUpdate(std::move(callback), std::move(callbackParam), std::move(owner));
}
bool TimerComponent::Exists(const TimerCallback& callback) const {
  // The short circuit makes a missing module read as "no such timer", so callers need no check of
  // their own.
  return _timerManager && _timerManager->Exists(callback);
}
void TimerComponent::Remove(const TimerCallback& callback) {
  if (_timerManager) _timerManager->Remove(callback);
}
void TimerComponent::ClearAllTime() {
  if (_timerManager) _timerManager->ClearAllTime();
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::TimerComponent, "OrvoFramework.TimerComponent") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<OrvoFramework::GameFrameworkComponent>();
}
