/*
 * Each event carries one flag: Create takes an instance from the reference pool and sets the flag
 * before handing it out, so acquired events go through Create rather than being filled in by the
 * publisher.
 */
#pragma once
// Pooled events that the behaviour relay publishes on every focus and pause change.
#include "framework/kernel/EventHandlerBase.h"

namespace OrvoFramework {

class ApplicationFocusChangedEventHandler : public EventHandlerBase {
 public:
  bool IsFocus = false;
  static ApplicationFocusChangedEventHandler* Create(bool isFocus) {
    auto* e = ReferencePool::Acquire<ApplicationFocusChangedEventHandler>();
    e->IsFocus = isFocus;
    return e;
  }
  // Puts the flag back to its declared default, so no earlier focus state stays in the instance.
  void Clear() override { IsFocus = false; }
};

class ApplicationPauseChangedEventHandler : public EventHandlerBase {
 public:
  bool IsPause = false;
  static ApplicationPauseChangedEventHandler* Create(bool isPause) {
    auto* e = ReferencePool::Acquire<ApplicationPauseChangedEventHandler>();
    e->IsPause = isPause;
    return e;
  }
  void Clear() override { IsPause = false; }
};

}  // namespace OrvoFramework
