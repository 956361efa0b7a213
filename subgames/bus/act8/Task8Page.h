#pragma once
// Act 8, the queue at the bus stop: the queue is counted from left to right, the child drags three people
// into the queue and confirms, then completes three sums by dragging number cards into their gaps.
#include "engine/core/Routine.h"
#include "subgames/bus/act8/Task8Items.h"
#include "subgames/bus/shell/BusTaskPage.h"

namespace orvo::bus {

class Task8Page : public BusTaskPage {
 public:
  static constexpr int kCounted = 5;
  static constexpr float kDirSeconds = 2.0f;
  static constexpr float kBeforeGameTwoSeconds = 1.2f;

  Task8Page() : BusTaskPage(8) {}

  Task8Game1Panel* Game1Panel = nullptr;
  Task8Game2Panel* Game2Panel = nullptr;
  engine::Ref<Task8PagePlayerCtrl> PlayerCtrl;

  void OnInit() override;
  void OnOpen(const OrvoFramework::UIArgs& args) override;

  // "Assets/.../MainTask/Task8/08_{i + 2}  {i + 1}.wav": the number i + 1 of the counting.
  static std::string CountingClip(int i);

 private:
  engine::Routine InitTaskProcedure();
  engine::Routine PlayAnim();
};

}  // namespace orvo::bus
