#pragma once
// The scene component of the timer module; every operation forwards to the module its `componentType`
// names. The member-function forms make the callback from the object and record the object as the
// timer's owner when it is an engine object.
#include <any>
#include <memory>
#include <type_traits>

#include "framework/kernel/GameFrameworkComponent.h"
#include "framework/timers/ITimerManager.h"

namespace OrvoFramework {

template <class C>
TimerOwner TimerOwnerOf(C* object) {
  if constexpr (std::is_base_of_v<engine::Object, C>) return TimerOwner(object);
  else return TimerOwner();
}

class TimerComponent : public GameFrameworkComponent {
 public:
  void Add(float interval, int repeat, TimerCallback callback, std::any callbackParam = {}, TimerOwner owner = {});
  void AddOnce(float interval, TimerCallback callback, std::any callbackParam = {}, TimerOwner owner = {});
  void AddUpdate(TimerCallback callback, TimerOwner owner = {});
  void AddUpdate(TimerCallback callback, std::any callbackParam, TimerOwner owner = {});
  bool Exists(const TimerCallback& callback) const;
  void Remove(const TimerCallback& callback);
  void ClearAllTime();

  template <class C>
  void Add(float interval, int repeat, C* object, void (C::*method)(const std::any&), std::any callbackParam = {}) {
    Add(interval, repeat, TimerCallback(object, method), std::move(callbackParam), TimerOwnerOf(object));
  }
  template <class C>
  void AddOnce(float interval, C* object, void (C::*method)(const std::any&), std::any callbackParam = {}) {
    AddOnce(interval, TimerCallback(object, method), std::move(callbackParam), TimerOwnerOf(object));
  }

  ITimerManager* Manager() const { return _timerManager.get(); }

 protected:
  void Awake() override;

 private:
  std::shared_ptr<ITimerManager> _timerManager;
};

}  // namespace OrvoFramework
