/*
 * Lets code set and drop timers without holding a reference to the module. Calls go through one
 * private lookup that is repeated each time, so no component pointer is kept here between calls.
 * Arguments taken by value are moved on to the component.
 */
#pragma once
// Static facade of the timer module: each call looks the scene's TimerComponent up in the component
// registry and forwards. Without a timer component the call does nothing (Exists gives false).
#include <any>

#include "framework/kernel/GameComponentEntry.h"
#include "framework/timers/TimerComponent.h"

namespace OrvoFramework {

class Timer {
 public:
  static void Add(float interval, int repeat, TimerCallback callback, std::any callbackParam = {},
                  TimerOwner owner = {}) {
    // Without a component the callback and its parameter are simply discarded; nothing is kept for
    // a later one.
    if (auto* c = Component()) c->Add(interval, repeat, std::move(callback), std::move(callbackParam), std::move(owner));
  }
  static void AddOnce(float interval, TimerCallback callback, std::any callbackParam = {}, TimerOwner owner = {}) {
    if (auto* c = Component()) c->AddOnce(interval, std::move(callback), std::move(callbackParam), std::move(owner));
  }
  static void AddUpdate(TimerCallback callback, TimerOwner owner = {}) {
    if (auto* c = Component()) c->AddUpdate(std::move(callback), std::move(owner));
  }
  static void AddUpdate(TimerCallback callback, std::any callbackParam, TimerOwner owner = {}) {
    if (auto* c = Component()) c->AddUpdate(std::move(callback), std::move(callbackParam), std::move(owner));
  }
  static bool Exists(const TimerCallback& callback) {
    auto* c = Component();
    // False can thus mean either no such timer or no component.
    return c != nullptr && c->Exists(callback);
  }
  static void Remove(const TimerCallback& callback) {
    if (auto* c = Component()) c->Remove(callback);
  }

  // C is deduced from both the object and the method, so a method declared in a base class needs a
  // base pointer as well.
  template <class C>
  static void AddOnce(float interval, C* object, void (C::*method)(const std::any&), std::any callbackParam = {}) {
    if (auto* c = Component()) c->AddOnce(interval, object, method, std::move(callbackParam));
  }

 private:
  static TimerComponent* Component() { return GameComponentEntry::GetComponent<TimerComponent>(); }
};

}  // namespace OrvoFramework
