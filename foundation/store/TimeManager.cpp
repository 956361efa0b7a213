/*
 * Keeps each countdown in the store as a start timestamp and a length, so the seconds left are
 * worked out again on load rather than saved. While the program runs, the manager gathers frame
 * time into whole seconds, takes one from every counted item per second, fires the item's event
 * when it reaches zero and then drops it from the list.
 */
#include "foundation/store/TimeManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "foundation/store/DataFormater.h"
#include "foundation/store/Storage.h"

namespace Dox44::Utils::TimeTool {

using WXStorage::Storage;

std::shared_ptr<TimeItem> TimeItem::Create(const std::string& id, int maxTime) {
  auto item = std::make_shared<TimeItem>(id);
  item->MaxTime = item->RemainTime = maxTime;
  item->StartDate = DataFormater::NowTimeStamp();
  item->SaveState();
  if (auto* manager = TimeManager::Instance()) manager->Add(item);
  return item;
}

std::shared_ptr<TimeItem> TimeItem::Create(const std::string& id) {
  if (!Storage::Instance().GetBool(id + "_haveData", false)) return nullptr;
  auto item = std::make_shared<TimeItem>(id);
  item->ReadState();
  // An item that ran out while the program was closed is still returned, but it is not counted, so
  // its OnExpire does not fire; callers have to ask IsExpire.
  if (item->RemainTime > 0)
    if (auto* manager = TimeManager::Instance()) manager->Add(item);
  return item;
}

void TimeItem::ReadState() {
  auto& store = Storage::Instance();
  MaxTime = store.GetInt(ID + "_MaxTime", 0);
  StartDate = store.GetInt(ID + "_StartDate", 0);
  // With MaxTime 60 and StartDate 1000, a read at 1045 gives 15; at 1100 the sum is -40 and
  // becomes 0.
  RemainTime = std::max(0, MaxTime + StartDate - DataFormater::NowTimeStamp());
}

void TimeItem::SaveState() const {
  auto& store = Storage::Instance();
  store.SetBool(ID + "_haveData", true);
  store.SetInt(ID + "_StartDate", StartDate);
  store.SetInt(ID + "_MaxTime", MaxTime);
}

void TimeManager::Add(std::shared_ptr<TimeItem> item) {
  if (item) _items.push_back(std::move(item));
}

void TimeManager::HandleAwake() { _tick = 0; }

void TimeManager::Update() {
  _tick += engine::Time::deltaTime();
  // Whole seconds are counted and the rest carried, so low frame rates do not slow the countdowns.
  constexpr double kEpsilon = 1e-6;
  // Ten frames of 0.1 can add up to slightly less than 1.0; the epsilon still counts that second,
  // and the max keeps the carry from going negative.
  while (_tick + kEpsilon >= 1.0) {
    _tick = std::max(0.0, _tick - 1.0);
    CountOneSecond();
  }
}

void TimeManager::CountOneSecond() {
  // The loop runs over a copy, so a handler that adds a countdown cannot invalidate the iteration.
  const auto snapshot = _items;
  for (const auto& item : snapshot) {
    if (item->RemainTime <= 0) continue;
    --item->RemainTime;
    if (item->RemainTime <= 0) item->OnExpire.Invoke();
  }
  // Goes backward so that an erase does not shift the indexes still to be visited.
  for (size_t i = _items.size(); i-- > 0;)
    if (_items[i]->RemainTime <= 0) _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace Dox44::Utils::TimeTool

ENGINE_REGISTER_TYPE(Dox44::Utils::TimeTool::TimeManager, "Dox44.Utils.TimeTool.TimeManager") {
  t.Base<engine::Behaviour>();
}
