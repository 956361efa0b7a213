#pragma once
// The timer module. Running timers are visited in the order they were admitted; a timer fires at most
// once per update. New timers wait in a pending list until the end of the next update, removed ones are
// only marked and dropped at the next update, so callbacks may add, remove and clear timers freely.
// Every operation holds one process-wide re-entrant lock, also while callbacks run.
#include <any>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/kernel/GameFrameworkModule.h"
#include "framework/timers/ITimerManager.h"

namespace OrvoFramework {

class TimerManager : public GameFrameworkModule, public ITimerManager {
 public:
  // A timer. Items are reused through the module's pool.
  struct TimerItem {
    float Interval = 0;
    int Repeat = 0;
    TimerCallback Callback;
    std::any Param;
    float Elapsed = 0;
    bool Deleted = false;
    TimerOwner Owner;
    bool HasCallback() const { return static_cast<bool>(Callback); }
  };

  // The lock of every timer module of the process.
  static std::recursive_mutex& Locker();
  // When set, a failing callback is caught, logged and its timer stopped; otherwise the failure leaves
  // the update at once and the rest of it waits for the next update.
  static bool CatchCallbackExceptions;

  TimerManager();
  ~TimerManager() override;

  void Update(float elapseSeconds, float realElapseSeconds) override;
  void Shutdown() override;

  void Add(float interval, int repeat, TimerCallback callback, std::any callbackParam = {},
           TimerOwner owner = {}) override;
  void AddOnce(float interval, TimerCallback callback, std::any callbackParam = {}, TimerOwner owner = {}) override;
  void AddUpdate(TimerCallback callback, TimerOwner owner = {}) override;
  void AddUpdate(TimerCallback callback, std::any callbackParam, TimerOwner owner = {}) override;
  bool Exists(const TimerCallback& callback) const override;
  void Remove(const TimerCallback& callback) override;
  void ClearAllTime() override;

  // For tests and diagnostics: seconds counted by the callback's running timer (-1 without one).
  float ElapsedOf(const TimerCallback& callback) const;
  size_t RunningCount() const { return _items.size(); }
  size_t PendingCount() const { return _toAdd.size(); }
  size_t PoolCount() const { return _pool.size(); }

 private:
  using ItemPtr = std::unique_ptr<TimerItem>;
  static ItemPtr* Find(std::vector<ItemPtr>& items, const TimerCallback& callback);
  static const ItemPtr* Find(const std::vector<ItemPtr>& items, const TimerCallback& callback);
  ItemPtr TakeFromPool();
  void ReturnToPool(ItemPtr item);
  void Fire(TimerItem& item);

  std::vector<ItemPtr> _items;
  std::vector<ItemPtr> _toAdd;
  std::vector<TimerItem*> _toRemove;
  std::vector<ItemPtr> _pool;
};

}  // namespace OrvoFramework
