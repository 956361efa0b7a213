#pragma once
// Act 13, colouring the cars and steering to school: the child paints the two cars, turns the wheel left
// at the fork, and the car drives off to the school.
#include "engine/core/Routine.h"
#include "subgames/bus/act13/Task13Items.h"
#include "subgames/bus/shell/BusTaskPage.h"

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

namespace orvo::bus {

class Task13Page : public BusTaskPage {
 public:
  static constexpr float kDriveDistance = -1200.0f;
  static constexpr float kDriveSeconds = 3.0f;
  static constexpr float kAfterDriveSeconds = 3.5f;

  Task13Page() : BusTaskPage(13) {}

  Task13Game1* Game1 = nullptr;
  Task13Game2* Game2 = nullptr;
  engine::Ref<engine::ui::RectTransform> LeftCar;

  void OnInit() override;
  void OnOpen(const OrvoFramework::UIArgs& args) override;

 private:
  engine::Routine InitTaskProcedure();
};

}  // namespace orvo::bus
