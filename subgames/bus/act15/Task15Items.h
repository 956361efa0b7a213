#pragma once
// Act 15's fuel flow: a circle leaves the pump every second and runs along the hose to the bus.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {
class LineRenderer;
class RectTransform;
}  // namespace engine::ui

namespace orvo::bus {

class Task15GunControl : public engine::Behaviour {
 public:
  static constexpr float kPathSeconds = 5.0f;
  static constexpr float kEverySeconds = 1.0f;
  static constexpr int kStepsPerSegment = 10;

  engine::RoutineHandle GasC;
  // Every circle made so far; one that finished its path is gone and reads empty.
  std::vector<engine::Ref<engine::SceneObject>> CricleTemplates;
  engine::Ref<engine::SceneObject> CricelTemplate;
  engine::Ref<engine::ui::RectTransform> StartPos;
  engine::Ref<engine::ui::LineRenderer> LineRenderer;
  engine::Ref<engine::SceneObject> GunHand;

  void StartMove();
  // Stops the flow and removes the circles still on their way, the newest first.
  void EndMove();

 private:
  engine::Routine Gas();
  void SendCircle();
};

}  // namespace orvo::bus
