#pragma once
// Act 3, remembering the cars against the clock: three boards of 4, 6 and 9 cars, each showing two
// sequences of cars that the child taps back in order, while a 60-second countdown runs (5 s given back
// as the second and the third board begin). The act ends when the last board is done or the time is up.
#include "engine/core/Routine.h"
#include "subgames/bus/act3/Task3Items.h"
#include "subgames/bus/shell/BusTaskPage.h"

namespace orvo::bus {

class Task3Page : public BusTaskPage {
 public:
  static constexpr float kPraiseDelaySeconds = 0.8f;
  static constexpr float kTimeUpSeconds = 1.0f;

  Task3Page() : BusTaskPage(3) {}

  CarConntrol* Car4Control = nullptr;
  CarConntrol* Car6Control = nullptr;
  CarConntrol* Car9Control = nullptr;
  Task3TimeControl* TimeControl = nullptr;
  CurTaskProgress curTaskProgress = CurTaskProgress::Init;

  void OnInit() override;
  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClose() override;

  void HandlerClickResetBtn();
  void OnTask3TimeEvent(OrvoFramework::EventHandlerBase& event);

  // The board of the current phase, or null before the first board and after the last.
  CarConntrol* CurrentBoard() const;

 private:
  engine::Routine InitTaskProcedure();
  engine::Routine PlayBoard(CarConntrol* board);
  engine::Routine TimeIsOver();
};

}  // namespace orvo::bus
