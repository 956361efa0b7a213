#pragma once
// Routes pointer events of one clickable scene object to actions by kind, through the object's event
// trigger. Trigger entries are recycled through one pool shared by every such object for the life of the
// process.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/ui/EventTrigger.h"

namespace engine::physics {
class Collider2D;
}

namespace orvo::excavator {

class ItmeEvent : public engine::Behaviour {
 public:
  using Kind = engine::ui::EventTriggerType;
  using Action = engine::Delegate<void(engine::ui::PointerEventData&)>;
  using Entry = engine::ui::EventTrigger::Entry;

  engine::Ref<engine::physics::Collider2D> _collider2D;
  engine::Ref<engine::ui::EventTrigger> _eventTrigger;
  std::map<Kind, std::shared_ptr<Entry>> _entriesDic;
  std::map<Kind, std::vector<Action>> _actionsDic;

  void Awake() override;
  void OnDestroy() override;

  void RegiestItemEvent(Action action, Kind triggerType);
  void RemoveSignalEvent(const Action& action, Kind triggerType);
  void RemoveTypeEvent(Kind triggerType);
  void RemoveAllEvent();
  // An untracked entry on any control: it never goes back to the pool.
  static void AddCustomEventListener(engine::SceneObject& control, Kind triggerType, Action action);

  // Spare entries waiting in the pool.
  static size_t PooledEntries() { return _entryPool.size(); }

 private:
  static std::shared_ptr<Entry> TakeEntry();
  static void ReturnEntry(std::shared_ptr<Entry> entry);
  void Untrigger(const std::shared_ptr<Entry>& entry);

  static inline std::vector<std::shared_ptr<Entry>> _entryPool;
};

}  // namespace orvo::excavator
