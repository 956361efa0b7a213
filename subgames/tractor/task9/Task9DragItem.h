#pragma once
// Task 9's direction arrows: the harvester's path to the truck is a set of targets, each needing an arrow
// of one direction. An arrow piece dropped on targets places the first free one of its own direction
// (its arrow shows with a short effect and the success sound); touching only other directions or
// placed targets plays the wrong-direction line; a drop on empty space is silent. A piece is never used
// up: it goes back to its start and can place every target of its direction, one per drop.
#include <cstdint>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "subgames/tractor/shell/TractorDragItem.h"
#include "subgames/tractor/shell/TractorEvents.h"

namespace orvo::tractor {

enum class EDirectionType : int32_t { Left = 0, Right = 1, Up = 2, Down = 3 };

// A target of the path; it holds an arrow once placed, until the page goes.
class Task9ResponseItem : public engine::Behaviour {
 public:
  static constexpr float kEffectSeconds = 0.5f;

  engine::Ref<engine::SceneObject> Icon;
  engine::Ref<engine::SceneObject> Effect;
  bool Succ = false;
  EDirectionType DirectionType = EDirectionType::Left;

  void Start() override;
  void ShowIcon();

 private:
  engine::Routine ShowEffect();
};

class Task9DragItem : public TractorDragItemOf<Task9GettingWheatBusyEvent>,
                      public engine::physics::ITriggerStay2D {
 public:
  std::vector<engine::Ref<Task9ResponseItem>> TriggrtObjs;
  EDirectionType DirectionType = EDirectionType::Left;

  // The first touched target of this piece's direction not placed yet; null when none.
  Task9ResponseItem* Choose() const;

  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;
  void OnTriggerStay2D(engine::physics::Collider2D* other) override;
  void OnTriggerExit2D(engine::physics::Collider2D* other) override;

 protected:
  void OnDropped() override;

 private:
  void Touch(engine::physics::Collider2D* other);
  engine::Routine Answer(bool right);
};

}  // namespace orvo::tractor
