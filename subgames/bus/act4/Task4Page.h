#pragma once
// Act 4, listening and finding the car: a board of six cars, then one of nine, each asking two spoken
// questions; the child taps the car each one describes.
#include "engine/core/Routine.h"
#include "subgames/bus/act4/Task4Items.h"
#include "subgames/bus/shell/BusTaskPage.h"

namespace orvo::bus {

class Task4Page : public BusTaskPage {
 public:
  static constexpr float kEndSeconds = 1.0f;

  Task4Page() : BusTaskPage(4) {}

  Task4ClickCarControl* Car6Control = nullptr;
  Task4ClickCarControl* Car9Control = nullptr;

  void OnInit() override;
  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClose() override;

  void HandlerClickResetBtn();
  // The first board not done, or null when both are.
  Task4ClickCarControl* CurrentBoard() const;

 private:
  engine::Routine InitTaskProcedure();
  engine::Routine PlayBoard(const char* node, Task4ClickCarControl* board);
};

}  // namespace orvo::bus
