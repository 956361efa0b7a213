/*
 * Attaches actions to an object's pointer events, grouped by event kind. Each registered kind has
 * one entry in the object's trigger and one list of actions; the two maps gain and lose a kind
 * together. Entries taken off the trigger go to a pool and are used again for later registrations.
 */
#include "subgames/excavator/story/ItmeEvent.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider2D.h"

namespace orvo::excavator {

using engine::ui::EventTrigger;

void ItmeEvent::Awake() {
  _collider2D = GetComponent<engine::physics::Collider2D>();
  // Any 2D collider already on the object serves; a box is added only when there is none.
  if (!_collider2D) _collider2D = object().AddComponent<engine::physics::BoxCollider2D>();
  _eventTrigger = GetComponent<EventTrigger>();
  if (!_eventTrigger) _eventTrigger = object().AddComponent<EventTrigger>();
}

void ItmeEvent::OnDestroy() { RemoveAllEvent(); }

std::shared_ptr<ItmeEvent::Entry> ItmeEvent::TakeEntry() {
  if (_entryPool.empty()) return std::make_shared<Entry>();
  auto entry = std::move(_entryPool.back());
  _entryPool.pop_back();
  return entry;
}

void ItmeEvent::ReturnEntry(std::shared_ptr<Entry> entry) {
  // Cleared before pooling, or the next user of the entry would also fire the old actions.
  entry->callback.RemoveAllListeners();
  _entryPool.push_back(std::move(entry));
}

void ItmeEvent::Untrigger(const std::shared_ptr<Entry>& entry) {
  // Entries are compared by pointer, so another entry of the same kind stays in the trigger.
  if (auto* trigger = _eventTrigger.get()) std::erase(trigger->triggers, entry);
}

void ItmeEvent::RegiestItemEvent(Action action, Kind triggerType) {
  if (auto found = _entriesDic.find(triggerType); found != _entriesDic.end()) {
    // The entry takes the action before the list moves it away. An action registered twice is
    // listed twice.
    found->second->callback.AddListener(action);
    _actionsDic[triggerType].push_back(std::move(action));
    return;
  }
  auto entry = TakeEntry();
  entry->eventID = triggerType;
  entry->callback.AddListener(action);
  if (auto* trigger = _eventTrigger.get()) trigger->triggers.push_back(entry);
  _entriesDic[triggerType] = std::move(entry);
  _actionsDic[triggerType] = {std::move(action)};
}

void ItmeEvent::RemoveSignalEvent(const Action& action, Kind triggerType) {
  auto actions = _actionsDic.find(triggerType);
  if (actions == _actionsDic.end()) return;
  auto& list = actions->second;
  // Found by equality, so the caller has to pass an action equal to the registered one; an unknown
  // one changes nothing.
  auto held = std::find(list.begin(), list.end(), action);
  if (held == list.end()) return;
  list.erase(held);
  if (auto entry = _entriesDic.find(triggerType); entry != _entriesDic.end()) entry->second->callback.RemoveListener(action);
  // Must come last, as it erases the map element that `list` refers to.
  if (list.empty()) RemoveTypeEvent(triggerType);
}

void ItmeEvent::RemoveTypeEvent(Kind triggerType) {
  auto found = _entriesDic.find(triggerType);
  if (found == _entriesDic.end()) return;
  // A copy of the pointer keeps the entry at hand while it leaves the trigger, enters the pool and
  // is erased from the map.
  auto entry = found->second;
  Untrigger(entry);
  ReturnEntry(std::move(entry));
  _entriesDic.erase(found);
  _actionsDic.erase(triggerType);
}

void ItmeEvent::RemoveAllEvent() {
  // The maps are cleared after the loop, since calling RemoveTypeEvent in it would erase the
  // element being visited.
  for (auto& [kind, entry] : _entriesDic) {
    engine::Log::Info("回收" + object().name() + "的事件注册");
    Untrigger(entry);
    ReturnEntry(entry);
  }
  _entriesDic.clear();
  _actionsDic.clear();
}

// The entry goes into the given object's trigger and is not recorded in the maps, so the removal
// methods here do not reach it. Each call adds an entry of its own, even for a kind already
// present.
void ItmeEvent::AddCustomEventListener(engine::SceneObject& control, Kind triggerType, Action action) {
  auto* trigger = control.GetComponent<EventTrigger>();
  if (trigger == nullptr) trigger = control.AddComponent<EventTrigger>();
  auto entry = TakeEntry();
  entry->eventID = triggerType;
  entry->callback.AddListener(std::move(action));
  trigger->triggers.push_back(std::move(entry));
}

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::ItmeEvent, "ItmeEvent") { t.Base<engine::Behaviour>(); }
