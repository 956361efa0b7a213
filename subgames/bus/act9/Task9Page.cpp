/*
 * Leads act 9 through a press that starts the wipers, a second press that begins the dragging, and
 * three deliveries in order. _taskState ties the routines to Update: a routine sets a Start state
 * once its hint has been up for a while, and Update turns the next press into the following
 * routine. Deliveries run over events: Deliver unlocks an item and watches a flag that the result
 * handler sets.
 */
#include "subgames/bus/act9/Task9Page.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "framework/pages/UIType.h"
#include "subgames/bus/shell/BusConstants.h"
#include "subgames/bus/shell/BusEvents.h"

namespace orvo::bus {

using C = Constants;

void Task9Page::OnInit() {
  BusTaskPage::OnInit();
  LeftYuShua = engine::Ref<engine::anim::Animator>(GetVariableComponent<engine::anim::Animator>("mLeftYuShua"));
  RightYuShua = engine::Ref<engine::anim::Animator>(GetVariableComponent<engine::anim::Animator>("mRightYuShua"));
  // Logged without stopping; StartDoTask skips a wiper that is missing.
  if (!LeftYuShua || !RightYuShua) engine::Log::Error("[bus] act 9 lacks a wiper");
  _taskState = TaskState::ReadAudio;
}

void Task9Page::OnOpen(const OrvoFramework::UIArgs&) {
  BusTaskPage::OnOpen({});
  Listen<Task9DragResultEvent>(&Task9Page::OnTask9DragResultEvent);
  StartRoutine(InitTaskProcedure());
}

void Task9Page::Update() {
  BusTaskPage::Update();
  // A held finger counts once, since just its Began phase is taken.
  const bool touched = engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
  if (!engine::Input::GetMouseButtonDown(0) && !touched) return;
  if (_taskState == TaskState::GuideClickStart) {
    // The state moves on before the routine starts, so a further press finds an End state and is
    // ignored. Otherwise repeated presses would start the same routine several times.
    _taskState = TaskState::GuideClickEnd;
    StartRoutine(StartDoTask());
  } else if (_taskState == TaskState::GuideDragStart) {
    _taskState = TaskState::GuideDragEnd;
    StartRoutine(ContinueDoTask());
  }
}

void Task9Page::OnTask9DragResultEvent(OrvoFramework::EventHandlerBase& event) {
  auto* result = dynamic_cast<Task9DragResultEvent*>(&event);
  // A failed delivery leaves the flags alone, so Deliver goes on waiting and the child can try
  // again.
  if (result == nullptr || !result->IsSucc) return;
  switch (result->ID) {
    case 0:
      ID0Finish = true;
      break;
    case 1:
      ID1Finish = true;
      break;
    case 2:
      ID2Finish = true;
      break;
    default:
      break;
  }
}

engine::Routine Task9Page::InitTaskProcedure() {
  auto started = engine::Until([this] { return StartTask(); });
  co_await started;
  engine::Routine rain = PlayAndWaitAudioClip(C::Task9Rain);
  co_await rain;
  SetNodeActive("mHintClickBoyHand", true);
  co_await engine::Seconds(kHintSeconds);
  // Set last, so presses made during the sound or the hint's first moments do nothing.
  _taskState = TaskState::GuideClickStart;
}

engine::Routine Task9Page::StartDoTask() {
  SetNodeActive("mHintClickBoyHand", false);
  for (const auto& wiper : {LeftYuShua, RightYuShua}) {
    if (wiper) wiper->SetTrigger("Play");
  }
  co_await engine::Seconds(kWipeSeconds);
  SetNodeActive("mYu", false);
  SetNodeActive("mLine", true);
  engine::Routine clear = PlayAndWaitAudioClip(C::Task9Clear);
  co_await clear;
  SetNodeActive("mDragHand", true);
  co_await engine::Seconds(kDragHintSeconds);
  _taskState = TaskState::GuideDragStart;
}

// finished refers to one of the page's flags, which the event handler changes while this routine
// is suspended. A copy would keep the value from the call, and the wait would not end. The flag
// has to outlive the routine, as a member of the page does.
engine::Routine Task9Page::Deliver(int id, const bool& finished) {
  Publish(Task9DragIDBusyEvent::Create(true, id));
  auto delivered = engine::Until([&finished] { return finished; });
  co_await delivered;
}

engine::Routine Task9Page::ContinueDoTask() {
  SetNodeActive("mDragHand", false);
  // Each delivery is awaited before the next begins, so item 1 gets its unlocking event after item
  // 0 has arrived.
  engine::Routine first = Deliver(0, ID0Finish);
  co_await first;
  engine::Routine praise = PlayAndWaitAudioClip(C::Task9Praise);
  co_await praise;
  engine::Routine yellow = PlayAndWaitAudioClip(C::Task9Yellow);
  co_await yellow;
  engine::Routine second = Deliver(1, ID1Finish);
  co_await second;
  engine::Routine uncle = PlayAndWaitAudioClip(C::Task9Uncle);
  co_await uncle;
  engine::Routine third = Deliver(2, ID2Finish);
  co_await third;
  engine::Routine again = PlayAndWaitAudioClip(C::Task9PraiseAgain);
  co_await again;
  co_await engine::Seconds(kEndSeconds);
  AutoNextTask();
}

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::Task9Page, "Task9Page") {
  t.Base<orvo::bus::BusTaskPage>();
  OrvoFramework::UIResource::Register(
      t.info(), "Assets/ProjectSpace/Bus/BundlePacks/Templates/UI/MainTask/Task9Page.template",
      OrvoFramework::UIType::RootUILayer);
}
