/*
 * Plays act 4 as one sequence: wait for the task to start, run the six-car board, hide it, run the
 * nine-car board, pause briefly and move on. Each board runs its own questions, and the page
 * merely polls IsGameEnd to learn when to continue. The restart button does not rewind anything;
 * it asks the current board to repeat its question.
 */
#include "subgames/bus/act4/Task4Page.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "framework/pages/UIType.h"

namespace orvo::bus {

void Task4Page::OnInit() {
  BusTaskPage::OnInit();
  Car6Control = GetVariableComponent<Task4ClickCarControl>("mCar6Control");
  Car9Control = GetVariableComponent<Task4ClickCarControl>("mCar9Control");
  // A missing board is logged and then skipped by the null checks in the other methods, so the act
  // can still reach its end.
  if (Car6Control == nullptr || Car9Control == nullptr) engine::Log::Error("[bus] act 4 lacks a board");
}

void Task4Page::OnOpen(const OrvoFramework::UIArgs&) {
  BusTaskPage::OnOpen({});
  AddButtonClick("mBtnRestartGame", Action::Bind(this, &Task4Page::HandlerClickResetBtn));
  StartRoutine(InitTaskProcedure());
}

void Task4Page::OnClose() {
  // The boards' own routines are stopped before the base page closes.
  for (Task4ClickCarControl* board : {Car6Control, Car9Control}) {
    if (board != nullptr) board->OnClose();
  }
  BusTaskPage::OnClose();
}

// Goes by GameEnd and not by what is visible. Before the act starts it already returns the six-car
// board, whose CanClick is still false, so a press on the button has no effect then.
Task4ClickCarControl* Task4Page::CurrentBoard() const {
  for (Task4ClickCarControl* board : {Car6Control, Car9Control}) {
    if (board != nullptr && !board->IsGameEnd()) return board;
  }
  return nullptr;
}

void Task4Page::HandlerClickResetBtn() {
  if (auto* board = CurrentBoard()) board->ResetPlayCurTaskAudio();
}

engine::Routine Task4Page::PlayBoard(const char* node, Task4ClickCarControl* board) {
  SetNodeActive(node, true);
  // A null board counts as finished at once, and the sequence goes on to the next step.
  if (board == nullptr) co_return;
  engine::Ref<Task4ClickCarControl> held(board);
  board->StartGame();
  // The Ref lets the wait end if the board is destroyed midway, instead of reading a dead pointer.
  auto done = engine::Until([held] { return !held || held->IsGameEnd(); });
  co_await done;
}

engine::Routine Task4Page::InitTaskProcedure() {
  auto started = engine::Until([this] { return StartTask(); });
  co_await started;
  engine::Routine six = PlayBoard("mCar6Control", Car6Control);
  co_await six;
  // The first board is hidden before the second is shown; the second stays visible through the
  // final pause.
  SetNodeActive("mCar6Control", false);
  engine::Routine nine = PlayBoard("mCar9Control", Car9Control);
  co_await nine;
  co_await engine::Seconds(kEndSeconds);
  AutoNextTask();
}

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::Task4Page, "Task4Page") {
  t.Base<orvo::bus::BusTaskPage>();
  OrvoFramework::UIResource::Register(
      t.info(), "Assets/ProjectSpace/Bus/BundlePacks/Templates/UI/MainTask/Task4Page.template",
      OrvoFramework::UIType::RootUILayer);
}
