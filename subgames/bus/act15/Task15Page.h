#pragma once
// Act 15, refuelling: back at the bus station the child taps the fuel cap, the gun is put in and the fuel
// runs for ten seconds; the act is the last, its end closes the visit.
#include "engine/core/Routine.h"
#include "subgames/bus/act15/Task15Items.h"
#include "subgames/bus/shell/BusTaskPage.h"

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

namespace orvo::bus {

class Task15Page : public BusTaskPage {
 public:
  static constexpr float kGunSeconds = 1.0f;
  static constexpr float kFuelSeconds = 10.0f;

  Task15Page() : BusTaskPage(15) {}

  engine::Ref<Task15GunControl> GunControl;
  engine::Ref<engine::ui::RectTransform> TyreRect;
  bool Clicked = false;

  void OnInit() override;
  void OnOpen(const OrvoFramework::UIArgs& args) override;

  void BtnTyreClicked();

 private:
  engine::Routine InitTaskProcedure();
  engine::Routine AirInflation();
};

}  // namespace orvo::bus
