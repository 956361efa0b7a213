#pragma once
// Act 14, nine o'clock at school: the bus arrives on time, the clock lights up at nine and the cab's
// clock goes dark, and the child completes a row of clock faces.
#include "engine/core/Routine.h"
#include "subgames/bus/act14/Task14Items.h"
#include "subgames/bus/shell/BusTaskPage.h"

namespace orvo::bus {

class Task14Page : public BusTaskPage {
 public:
  static constexpr float kBetweenSeconds = 0.5f;
  static constexpr float kEndSeconds = 1.5f;

  Task14Page() : BusTaskPage(14) {}

  Task14Game1* Game1 = nullptr;
  Task14Game2* Game2 = nullptr;

  void OnInit() override;
  void OnOpen(const OrvoFramework::UIArgs& args) override;

 private:
  engine::Routine InitTaskProcedure();
};

}  // namespace orvo::bus
