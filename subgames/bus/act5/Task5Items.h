#pragma once
// Act 5's pieces: a place on the bus outline that shows its finished part with a sparkle, a part in the
// tray that is dragged onto the places bearing its name, and the part's child that carries its collider
// and passes its contacts on.
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Collision2D.h"
#include "subgames/bus/shell/BusDragItem.h"
#include "subgames/bus/shell/BusEvents.h"

namespace engine::ui {
class CanvasGroup;
}  // namespace engine::ui

namespace orvo::bus {

class Task5ResponseItem : public engine::Behaviour {
 public:
  static constexpr float kSparkleSeconds = 2.0f;

  engine::Ref<engine::SceneObject> Icon;
  engine::Ref<engine::SceneObject> patSysObj;

  void Awake() override;
  void Start() override;
  void ShowItem();
  void HideItem();
  bool Shown() const;
};

class Taskt5DragItem : public BusDragItem<Task5ResponseItem, Task5DragBusyEvent> {
 public:
  engine::Ref<engine::ui::CanvasGroup> Group;
  engine::Ref<engine::SceneObject> Selected;
  engine::Ref<engine::SceneObject> SelectIcon;
  engine::Ref<engine::SceneObject> DefaultIcon;

  void Awake() override;
  void SetCanvasGroupAlpha(float alpha);
  // The place that counts as hit: the last touched one bearing this part's name, or null.
  Task5ResponseItem* CheckEquals() const;

 protected:
  void OnPicked() override;
  void OnMoved() override;
  void OnDropped() override;

 private:
  void ShowMoving(bool moving);
};

class Task5SelectIcon : public engine::Behaviour,
                        public engine::physics::ITriggerEnter2D,
                        public engine::physics::ITriggerStay2D,
                        public engine::physics::ITriggerExit2D {
 public:
  engine::Ref<Taskt5DragItem> DragItem;

  void Start() override;
  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;
  void OnTriggerStay2D(engine::physics::Collider2D* other) override;
  void OnTriggerExit2D(engine::physics::Collider2D* other) override;
};

}  // namespace orvo::bus
