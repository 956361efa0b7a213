#pragma once
// Act 12, paying 12 yuan and cutting a watermelon: the father gets off the bus, the child pays for his
// oranges in two ways, cuts a watermelon and hands him three pieces, and he waves goodbye.
#include "engine/core/Routine.h"
#include "subgames/bus/act12/Task12Items.h"
#include "subgames/bus/shell/BusTaskPage.h"

namespace orvo::bus {

class Task12Page : public BusTaskPage {
 public:
  static constexpr float kStartSeconds = 1.0f;

  Task12Page() : BusTaskPage(12) {}

  Task12GameScene1* GameScene1 = nullptr;
  Task12GameScene2* GameScene2 = nullptr;

  void OnInit() override;
  void OnOpen(const OrvoFramework::UIArgs& args) override;
  // Also closes the message box of game 1, whose buttons would act on a game no longer there.
  void OnClose() override;

 private:
  engine::Routine InitTaskProcedure();
};

}  // namespace orvo::bus
