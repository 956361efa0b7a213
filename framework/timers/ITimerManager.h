#pragma once
// The timer module's interface. A timer is its callback: two callbacks made from the same object and
// member function are the same timer, and adding a callback that already has a timer updates it.
// Timers count unscaled seconds, so a paused or slowed game clock does not hold them back.
#include <any>

#include "engine/core/Object.h"
#include "framework/kernel/EventHandlerRef.h"

namespace OrvoFramework {

using TimerCallback = Delegate<void(const std::any&)>;
// The object a timer's callback belongs to. A timer whose owner is destroyed never fires again and is
// dropped at the next update.
using TimerOwner = engine::Ref<engine::Object>;

class ITimerManager {
 public:
  virtual ~ITimerManager() = default;

  // `repeat` firings, 0 or less without end.
  virtual void Add(float interval, int repeat, TimerCallback callback, std::any callbackParam = {},
                   TimerOwner owner = {}) = 0;
  virtual void AddOnce(float interval, TimerCallback callback, std::any callbackParam = {},
                       TimerOwner owner = {}) = 0;
  // Fires on every update until removed.
  virtual void AddUpdate(TimerCallback callback, TimerOwner owner = {}) = 0;
  virtual void AddUpdate(TimerCallback callback, std::any callbackParam, TimerOwner owner = {}) = 0;
  // A pending timer, or a running one that is not deleted.
  virtual bool Exists(const TimerCallback& callback) const = 0;
  virtual void Remove(const TimerCallback& callback) = 0;
  virtual void ClearAllTime() = 0;
};

}  // namespace OrvoFramework
