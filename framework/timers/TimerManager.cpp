/*
 * Counts time for callbacks and fires them from Update. A timer item is owned by one of three
 * lists: Add puts a new one in the pending list, Update moves it to the running list once its walk
 * is over, and a dropped one goes to the pool for reuse. _toRemove holds only raw pointers to
 * running items, which the sweep at the end of Update resolves. The callback is a timer's
 * identity, so adding the same callback again rewrites its timer instead of making a second one.
 */
#include "framework/timers/TimerManager.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"

namespace OrvoFramework {
namespace {

// An overshoot up to this carries into the next period; a larger one is dropped.
constexpr float kMaxCarry = 0.03f;
// The interval of an every-update timer.
constexpr float kUpdateInterval = 0.001f;
constexpr size_t kInitialPoolCapacity = 100;

// Gives the shortest text that reads back as the same float, so 0.5 becomes "0.5" and not
// "0.500000". to_chars writes no terminator, hence the explicit end pointer.
std::string PlainText(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

}  // namespace

bool TimerManager::CatchCallbackExceptions = false;

std::recursive_mutex& TimerManager::Locker() {
  // Allocated once and never freed, so the lock still works for code that runs during static
  // destruction at exit.
  static std::recursive_mutex* locker = new std::recursive_mutex();
  return *locker;
}

// Reserves room for the pointers only; the items themselves are made on demand by TakeFromPool.
TimerManager::TimerManager() { _pool.reserve(kInitialPoolCapacity); }

TimerManager::~TimerManager() = default;

// A linear search. The result points into the vector, so it is good only until that vector grows
// or shrinks.
TimerManager::ItemPtr* TimerManager::Find(std::vector<ItemPtr>& items, const TimerCallback& callback) {
  for (auto& item : items)
    if (item->Callback == callback) return &item;
  return nullptr;
}

const TimerManager::ItemPtr* TimerManager::Find(const std::vector<ItemPtr>& items, const TimerCallback& callback) {
  for (const auto& item : items)
    if (item->Callback == callback) return &item;
  return nullptr;
}

TimerManager::ItemPtr TimerManager::TakeFromPool() {
  if (_pool.empty()) return std::make_unique<TimerItem>();
  ItemPtr item = std::move(_pool.back());
  _pool.pop_back();
  // Two fields are enough here: ReturnToPool has emptied callback, parameter and owner, and Add
  // sets the interval and repeat count.
  item->Deleted = false;
  item->Elapsed = 0;
  return item;
}

void TimerManager::ReturnToPool(ItemPtr item) {
  // Emptying these releases what they hold now rather than at the next reuse. The empty callback
  // also tells the sweep in Update that the item is already pooled.
  item->Callback = TimerCallback();
  item->Param.reset();
  item->Owner.reset();
  _pool.push_back(std::move(item));
}

void TimerManager::Add(float interval, int repeat, TimerCallback callback, std::any callbackParam, TimerOwner owner) {
  std::lock_guard lock(Locker());
  if (!callback) {
    engine::Log::Warning("timer callback is null, " + PlainText(interval) + "," + std::to_string(repeat));
    return;
  }
  // A running item is rewritten in place and keeps its turn in the order. This also revives one
  // marked Deleted: clearing the mark makes the sweep pass over it, even if it is already queued
  // for removal.
  if (ItemPtr* running = Find(_items, callback)) {
    TimerItem& item = **running;
    item.Callback = std::move(callback);
    item.Interval = interval;
    item.Repeat = repeat;
    item.Param = std::move(callbackParam);
    item.Owner = std::move(owner);
    item.Elapsed = 0;
    item.Deleted = false;
    return;
  }
  // Elapsed needs no reset here, because a pending item has not been counted yet.
  if (ItemPtr* pending = Find(_toAdd, callback)) {
    TimerItem& item = **pending;
    item.Callback = std::move(callback);
    item.Interval = interval;
    item.Repeat = repeat;
    item.Param = std::move(callbackParam);
    item.Owner = std::move(owner);
    return;
  }
  ItemPtr item = TakeFromPool();
  item->Interval = interval;
  item->Callback = std::move(callback);
  item->Repeat = repeat;
  item->Param = std::move(callbackParam);
  item->Owner = std::move(owner);
  _toAdd.push_back(std::move(item));
}

void TimerManager::AddOnce(float interval, TimerCallback callback, std::any callbackParam, TimerOwner owner) {
  Add(interval, 1, std::move(callback), std::move(callbackParam), std::move(owner));
}

void TimerManager::AddUpdate(TimerCallback callback, TimerOwner owner) {
  // Repeat 0 means no limit, as Update counts down only positive values. An update of 0.016 s
  // passes the 0.001 s interval, so the timer fires.
  Add(kUpdateInterval, 0, std::move(callback), {}, std::move(owner));
}

void TimerManager::AddUpdate(TimerCallback callback, std::any callbackParam, TimerOwner owner) {
  Add(kUpdateInterval, 0, std::move(callback), std::move(callbackParam), std::move(owner));
}

bool TimerManager::Exists(const TimerCallback& callback) const {
  std::lock_guard lock(Locker());
  // A pending timer exists from the moment it is added, while a running one stops existing as soon
  // as it is marked.
  if (Find(_toAdd, callback) != nullptr) return true;
  if (const ItemPtr* running = Find(_items, callback)) return !(*running)->Deleted;
  return false;
}

float TimerManager::ElapsedOf(const TimerCallback& callback) const {
  std::lock_guard lock(Locker());
  const ItemPtr* running = Find(_items, callback);
  // A timer that is still pending also gives -1, since only the running list is searched.
  return running != nullptr ? (*running)->Elapsed : -1.0f;
}

void TimerManager::Remove(const TimerCallback& callback) {
  std::lock_guard lock(Locker());
  if (ItemPtr* pending = Find(_toAdd, callback)) {
    // The item is moved out first, so that erase destroys just an empty pointer and the item can
    // be pooled.
    ItemPtr item = std::move(*pending);
    _toAdd.erase(_toAdd.begin() + (pending - _toAdd.data()));
    ReturnToPool(std::move(item));
  }
  // Only marked, because Update may be inside this very item's callback and still hold a reference
  // to it. The next walk that meets the mark queues the item.
  if (ItemPtr* running = Find(_items, callback)) (*running)->Deleted = true;
}

void TimerManager::ClearAllTime() {
  std::lock_guard lock(Locker());
  for (auto& item : _items) {
    item->Deleted = true;
    // When a callback calls this, the walk in Update may queue the same item a second time; the
    // sweep copes with such duplicates.
    _toRemove.push_back(item.get());
  }
  std::vector<ItemPtr> pending;
  pending.swap(_toAdd);
  for (auto& item : pending) ReturnToPool(std::move(item));
}

void TimerManager::Fire(TimerItem& item) {
  if (!item.HasCallback()) return;
  // A copy: the callback may re-add itself, which rewrites the item's fields.
  const TimerCallback callback = item.Callback;
  const std::any param = item.Param;
  if (!CatchCallbackExceptions) {
    // An exception here passes straight through Update. Elapsed and Repeat were settled before the
    // call, so the same period is not fired again, and queued removals wait in _toRemove.
    callback(param);
    return;
  }
  try {
    callback(param);
  } catch (const std::exception& e) {
    item.Deleted = true;
    engine::Log::Warning("Timer\xEF\xBC\x9A timer(internal=" + PlainText(item.Interval) +
                         ", repeat=" + std::to_string(item.Repeat) + ") callback error > " + e.what());
  } catch (...) {
    item.Deleted = true;
    engine::Log::Warning("Timer\xEF\xBC\x9A timer(internal=" + PlainText(item.Interval) +
                         ", repeat=" + std::to_string(item.Repeat) + ") callback error > unknown error");
  }
}

void TimerManager::Update(float /*elapseSeconds*/, float realElapseSeconds) {
  std::lock_guard lock(Locker());
  // By index: callbacks only add to the pending list, so the running list keeps its size.
  for (size_t i = 0; i < _items.size(); ++i) {
    TimerItem& item = *_items[i];
    if (item.Deleted) {
      _toRemove.push_back(&item);
      continue;
    }
    if (item.Owner.WasSet() && !item.Owner) {
      // The object the callback belongs to is gone: drop the timer instead of calling into it.
      item.Deleted = true;
      _toRemove.push_back(&item);
      continue;
    }
    item.Elapsed += realElapseSeconds;
    if (item.Elapsed < item.Interval) continue;
    const float overshoot = item.Elapsed - item.Interval;
    // With an interval of 1, reaching 1.02 carries 0.02 over, so the next period needs 0.98 s
    // more. Reaching 1.5 starts again from 0, so a long stall gives one call and not a burst.
    item.Elapsed = overshoot >= 0.0f && overshoot <= kMaxCarry ? overshoot : 0.0f;
    if (item.Repeat > 0) {
      item.Repeat -= 1;
      if (item.Repeat == 0) {
        // Marked before Fire, not after: a callback that adds itself again on its last run clears
        // the mark and so stays alive.
        item.Deleted = true;
        _toRemove.push_back(&item);
      }
    }
    Fire(item);
  }

  for (TimerItem* removed : _toRemove) {
    // Skips items revived since they were queued, and duplicates whose first entry has already
    // sent the item to the pool. The pointer stays valid in both cases, as the pool keeps the item
    // alive.
    if (!removed->Deleted || !removed->HasCallback()) continue;
    auto it = std::find_if(_items.begin(), _items.end(), [removed](const ItemPtr& p) { return p.get() == removed; });
    if (it == _items.end()) continue;
    ItemPtr item = std::move(*it);
    _items.erase(it);
    ReturnToPool(std::move(item));
  }
  _toRemove.clear();

  if (!_toAdd.empty()) {
    // Admitted after the walk, so a new timer counts no time from the current update.
    for (auto& item : _toAdd) _items.push_back(std::move(item));
    _toAdd.clear();
  }
}

// Running items are only marked here; they stay in the list until another Update or the
// destructor.
void TimerManager::Shutdown() { ClearAllTime(); }

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::ITimerManager, "OrvoFramework.ITimerManager") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  OrvoFramework::FrameworkType::MarkInterface(t.info());
}

ENGINE_REGISTER_TYPE(OrvoFramework::TimerManager, "OrvoFramework.TimerManager") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<OrvoFramework::GameFrameworkModule>();
  t.Interface<OrvoFramework::ITimerManager>();
}
