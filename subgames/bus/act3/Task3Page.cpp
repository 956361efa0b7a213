/*
 * Leads the child through the three boards of act 3 against one shared countdown.
 * InitTaskProcedure plays the opening clips, starts the clock and awaits the boards in order,
 * recording the present one in curTaskProgress. The restart button uses that phase to find its
 * board, and the time-over handler uses it to tell whether the act is already won. Running out of
 * time has its own routine, which shows the sign and moves on to the next task.
 */
#include "subgames/bus/act3/Task3Page.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "framework/pages/UIType.h"
#include "subgames/bus/shell/BusConstants.h"
#include "subgames/bus/shell/BusEvents.h"

namespace orvo::bus {

using C = Constants;

void Task3Page::OnInit() {
  BusTaskPage::OnInit();
  Car4Control = GetVariableComponent<CarConntrol>("mCarParent4");
  Car6Control = GetVariableComponent<CarConntrol>("mCarParent6");
  Car9Control = GetVariableComponent<CarConntrol>("mCarParent9");
  TimeControl = GetVariableComponent<Task3TimeControl>("mTimeSlider");
  // Only logged: a missing board is skipped by PlayBoard, and without the clock the boards are
  // played with no countdown.
  if (Car4Control == nullptr || Car6Control == nullptr || Car9Control == nullptr || TimeControl == nullptr)
    engine::Log::Error("[bus] act 3 lacks a board or its clock");
}

void Task3Page::OnOpen(const OrvoFramework::UIArgs&) {
  BusTaskPage::OnOpen({});
  AddButtonClick("mBtnRestartGame", Action::Bind(this, &Task3Page::HandlerClickResetBtn));
  Listen<Task3TimeEvent>(&Task3Page::OnTask3TimeEvent);
  StartRoutine(InitTaskProcedure());
}

void Task3Page::OnClose() {
  for (CarConntrol* board : {Car4Control, Car6Control, Car9Control}) {
    if (board != nullptr) board->OnClose();
  }
  BusTaskPage::OnClose();
}

// Null before the first board and after the last one, which makes the restart button do nothing in
// those phases.
CarConntrol* Task3Page::CurrentBoard() const {
  switch (curTaskProgress) {
    case CurTaskProgress::StartCar4:
      return Car4Control;
    case CurTaskProgress::StartCar6:
      return Car6Control;
    case CurTaskProgress::StartCar9:
      return Car9Control;
    case CurTaskProgress::Init:
    case CurTaskProgress::End:
      break;
  }
  return nullptr;
}

void Task3Page::HandlerClickResetBtn() {
  CarConntrol* board = CurrentBoard();
  // The board refuses while it is showing its sequence and once the turn is complete, so a replay
  // can start only while taps are awaited.
  if (board == nullptr || !board->IsCanRest()) return;
  StartRoutine(board->ResetCurTask());
}

engine::Routine Task3Page::PlayBoard(CarConntrol* board) {
  if (board == nullptr) co_return;
  engine::Ref<CarConntrol> held(board);
  board->StartGame();
  // Ends when the board reports its game over, or when the board itself is gone, so the page does
  // not wait on a lost object.
  auto done = engine::Until([held] { return !held || held->IsGameEnd(); });
  co_await done;
}

engine::Routine Task3Page::InitTaskProcedure() {
  auto started = engine::Until([this] { return StartTask(); });
  co_await started;
  engine::Routine intro = PlayAndWaitAudioClip(C::Task3JinTian);
  co_await intro;
  engine::Routine go = PlayAndWaitAudioClip(C::Task3KaiShiLo);
  co_await go;

  SetNodeActive("mCarParent4", true);
  if (TimeControl != nullptr) TimeControl->StartCounting();
  curTaskProgress = CurTaskProgress::StartCar4;
  engine::Routine board4 = PlayBoard(Car4Control);
  co_await board4;

  // The phase moves on before the clip plays. A restart press during the clip then finds the new
  // board, which has not started and so refuses a replay.
  curTaskProgress = CurTaskProgress::StartCar6;
  SetNodeActive("mCarParent4", false);
  SetNodeActive("mCarParent6", true);
  // Five seconds are given back for the finished board. The clock is not paused, so the clip that
  // follows uses up some of them.
  if (TimeControl != nullptr) TimeControl->AddTime();
  engine::Routine more6 = PlayAndWaitAudioClip(C::Task3JiXuTiaoZhan);
  co_await more6;
  engine::Routine board6 = PlayBoard(Car6Control);
  co_await board6;

  curTaskProgress = CurTaskProgress::StartCar9;
  SetNodeActive("mCarParent6", false);
  SetNodeActive("mCarParent9", true);
  if (TimeControl != nullptr) TimeControl->AddTime();
  engine::Routine more9 = PlayAndWaitAudioClip(C::Task3JiXuTiaoZhan);
  co_await more9;
  engine::Routine board9 = PlayBoard(Car9Control);
  co_await board9;

  // Set before the pause and the praise, because the clock may still run out during them;
  // OnTask3TimeEvent then ignores it.
  curTaskProgress = CurTaskProgress::End;
  co_await engine::Seconds(kPraiseDelaySeconds);
  engine::Routine praise = PlayAndWaitAudioClip(C::CommonTaiBangLa);
  co_await praise;
  AutoNextTask();
}

void Task3Page::OnTask3TimeEvent(OrvoFramework::EventHandlerBase& event) {
  auto* time = dynamic_cast<Task3TimeEvent*>(&event);
  if (time == nullptr || !time->IsTimeOver || curTaskProgress == CurTaskProgress::End) return;
  StartRoutine(TimeIsOver());
}

// The sign stays up for the error clip and a further kTimeUpSeconds before the next task is
// called.
engine::Routine Task3Page::TimeIsOver() {
  SetNodeActive("mTimeUp", true);
  engine::Routine sign = PlayAndWaitAudioClip(C::CommonError);
  co_await sign;
  co_await engine::Seconds(kTimeUpSeconds);
  AutoNextTask();
}

}  // namespace orvo::bus

// No fields are registered here, since OnInit finds the boards and the clock by their variable
// names; those names must match the template.
ENGINE_REGISTER_TYPE(orvo::bus::Task3Page, "Task3Page") {
  t.Base<orvo::bus::BusTaskPage>();
  OrvoFramework::UIResource::Register(
      t.info(), "Assets/ProjectSpace/Bus/BundlePacks/Templates/UI/MainTask/Task3Page.template",
      OrvoFramework::UIType::RootUILayer);
}
