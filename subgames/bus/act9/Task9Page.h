#pragma once
// Act 9, rain and helping out: a tap starts the wipers, a further tap begins the deliveries, and three
// items are dragged one after the other onto the characters they belong to.
#include "engine/anim/Animator.h"
#include "engine/core/Routine.h"
#include "subgames/bus/act9/Task9Items.h"
#include "subgames/bus/shell/BusTaskPage.h"

namespace orvo::bus {

enum class TaskState : int { ReadAudio = 0, GuideClickStart = 1, GuideClickEnd = 2, GuideDragStart = 3, GuideDragEnd = 4 };

class Task9Page : public BusTaskPage {
 public:
  static constexpr float kHintSeconds = 0.5f;
  static constexpr float kWipeSeconds = 2.0f;
  static constexpr float kDragHintSeconds = 1.0f;
  static constexpr float kEndSeconds = 1.0f;

  Task9Page() : BusTaskPage(9) {}

  engine::Ref<engine::anim::Animator> LeftYuShua;
  engine::Ref<engine::anim::Animator> RightYuShua;
  bool ID0Finish = false;
  bool ID1Finish = false;
  bool ID2Finish = false;

  void OnInit() override;
  void OnOpen(const OrvoFramework::UIArgs& args) override;
  // The page's own press check: a press anywhere, in the two states that wait for one.
  void Update() override;

  TaskState State() const { return _taskState; }
  void OnTask9DragResultEvent(OrvoFramework::EventHandlerBase& event);

 private:
  engine::Routine InitTaskProcedure();
  engine::Routine StartDoTask();
  engine::Routine ContinueDoTask();
  engine::Routine Deliver(int id, const bool& finished);

  TaskState _taskState = TaskState::ReadAudio;
};

}  // namespace orvo::bus
