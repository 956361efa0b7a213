#pragma once
// Act 13's games: colouring two cars with paint pots, and turning the steering wheel towards the school.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/EventInterfaces.h"
#include "subgames/bus/shell/BusDragItem.h"
#include "subgames/bus/shell/BusEvents.h"
#include "subgames/bus/shell/EventListeners.h"
#include "subgames/bus/shell/TaskNodeBase.h"

namespace orvo::bus {

// A car to colour, with one layer per colour (none shown until its first colour).
class Task13Game1ResponseItem : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> Blue1;
  engine::Ref<engine::SceneObject> Green2;
  engine::Ref<engine::SceneObject> Red3;
  engine::Ref<engine::SceneObject> Yellow4;

  bool Finished() const { return finished_; }
  // Shows the layer of colour 1 (blue), 2 (green), 3 (red) or 4 (yellow) alone; any other id leaves the
  // look as it is. The car counts as coloured either way.
  void AddColor(int colorId);
  void HideCarColor();

 private:
  bool finished_ = false;
};

// A paint pot: dropped on a car of its list it colours the one of them it touched last.
class Task13Game1DragItem : public BusDragItem<Task13Game1ResponseItem, Task13Game1BusyEvent> {
 public:
  int ColorID = 0;
  std::vector<engine::Ref<Task13Game1ResponseItem>> Posobjs;

  // The car entered last among those of Posobjs the pot still touches, or null.
  Task13Game1ResponseItem* CheckEquals() const;

 protected:
  bool PlaysSelectClip() const override { return false; }
  void OnDropped() override;
};

class Task13Game1 : public TaskNodeBase {
 public:
  static constexpr float kAfterBothSeconds = 1.5f;
  static constexpr float kEndSeconds = 2.0f;

  engine::Ref<engine::SceneObject> DragItems;
  engine::Ref<Task13Game1ResponseItem> Car1;
  engine::Ref<Task13Game1ResponseItem> Car2;
  std::vector<engine::Ref<engine::SceneObject>> colorEffItems;

  void Awake() override;
  void OnDestroy() override { listeners_.RemoveAll(); }
  void StartGame() override;

  void StartDragColorItem(OrvoFramework::EventHandlerBase& event);
  void HideDragColor();
  engine::Routine SetGameEnd();

 private:
  engine::Routine IEStart();
  EventListeners listeners_;
};

// The wheel of the cab: it turns with the finger around its centre, and a drag released left of where
// it was pressed is a turn to the left.
class Task12SteeringWheelDrag : public engine::Behaviour,
                                public engine::ui::IBeginDragHandler,
                                public engine::ui::IDragHandler,
                                public engine::ui::IEndDragHandler {
 public:
  static constexpr float kBackSeconds = 1.0f;

  bool CanDrag = false;

  void Awake() override;
  void OnDestroy() override { listeners_.RemoveAll(); }

  void OnBeginDrag(engine::ui::PointerEventData&) override {}
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;
  void SetDraggedRotation(const engine::ui::PointerEventData& eventData);

 private:
  void OnBusy(OrvoFramework::EventHandlerBase& event);
  EventListeners listeners_;
};

class Task13Game2 : public TaskNodeBase {
 public:
  static constexpr float kEndSeconds = 2.0f;

  void Awake() override;
  void OnDestroy() override { listeners_.RemoveAll(); }
  void StartGame() override;

  void OnTask13Game2DragResultEvent(OrvoFramework::EventHandlerBase& event);
  engine::Routine SetGameEnd();

 private:
  engine::Routine IEStart();
  EventListeners listeners_;
};

}  // namespace orvo::bus
