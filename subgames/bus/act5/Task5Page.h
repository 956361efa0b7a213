#pragma once
// Act 5, assembling the bus: the child drags the bus's parts from the tray onto their places on its
// outline; the seventh right drop ends the act with praise and an end animation.
#include <vector>

#include "engine/core/Routine.h"
#include "subgames/bus/act5/Task5Items.h"
#include "subgames/bus/shell/BusTaskPage.h"

namespace orvo::bus {

class Task5Page : public BusTaskPage {
 public:
  static constexpr int kPartsToPlace = 7;
  static constexpr float kEndSeconds = 6.0f;

  Task5Page() : BusTaskPage(5) {}

  std::vector<engine::Ref<Task5ResponseItem>> ResponseItems;
  std::vector<engine::Ref<Taskt5DragItem>> DragItems;
  int CurrentCount = 0;

  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnTask5DragResponseEvent(OrvoFramework::EventHandlerBase& event);

 private:
  engine::Routine Intro();
  engine::Routine AudioClipWaitEnd(float waitTime, bool right);
};

}  // namespace orvo::bus
