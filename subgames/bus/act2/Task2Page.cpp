/*
 * Runs the pancake act from its opening clips to the accepted answer. OnOpen subscribes to the
 * act's events and starts InitTaskProcedure, which hooks up the lever and the restart button once
 * the tutorial is over. Each lever press then becomes one frying turn in IEStartClick, and CurTime
 * counts those turns as minutes. The pancakes' own states decide whether the act is stuck or
 * finished, and a finished pan opens the answer frame. Keypad input arrives as an event and leads
 * either to the error routine or to the closing clips. The idle timer is shared by the input
 * check, the frying turn and the spoken hint loop.
 */
#include "subgames/bus/act2/Task2Page.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenSystem.h"
#include "framework/pages/UIType.h"
#include "subgames/bus/act2/Task2Items.h"
#include "subgames/bus/shell/BusConstants.h"
#include "subgames/bus/shell/BusEvents.h"
#include "subgames/kit/animation/SkeletonControl.h"
#include "subgames/kit/glue/TimeToolkit.h"

namespace orvo::bus {

using C = Constants;

void Task2Page::OnInit() {
  BusTaskPage::OnInit();
  PotItem = GetVariableComponent<Task2ResponseItem>("mPot");
  Skeleton1Ctrl = GetVariableComponent<kit::SkeletonControl>("mSkeleton1Control");
  Skeleton2Ctrl = GetVariableComponent<kit::SkeletonControl>("mSkeleton2Control");
}

void Task2Page::ShowSkeleton(kit::SkeletonControl* skeleton, bool shown) {
  if (skeleton != nullptr) skeleton->sceneObject()->SetActive(shown);
}

void Task2Page::OnOpen(const OrvoFramework::UIArgs&) {
  BusTaskPage::OnOpen({});
  ShowSkeleton(Skeleton1Ctrl, false);
  ShowSkeleton(Skeleton2Ctrl, false);
  Listen<Task2ResponseEvent>(&Task2Page::OnResponse);
  Listen<EventTask2DragItemReset>(&Task2Page::OnItemReset);
  Listen<EventBtnStartHandAnimation>(&Task2Page::OnStartHand);
  Listen<EventTask2RestartTGame>(&Task2Page::OnRestart);
  Listen<EventTask2NumericKeypad>(&Task2Page::OnKeypad);
  StartRoutine(InitTaskProcedure());
  AddButtonClick("mBtnInput", Action::Bind(this, &Task2Page::OnmBtnInputClicked));
}

// Each step waits for the one before it. The two skeleton animations are given fixed times, 5 and
// 10 seconds, that are not tied to their real length, so a longer animation needs a larger
// constant or it is hidden before it ends.
engine::Routine Task2Page::InitTaskProcedure() {
  // Awaited things are named first: GCC 12 destroys a temporary made inside a co_await expression twice.
  auto started = engine::Until([this] { return StartTask(); });
  co_await started;
  SetNodeActive("mBtnRestartGame", false);
  engine::Routine cooking = PlaySingleSoundAudioClip(C::Task2ZuoZaoFan);
  co_await cooking;
  ShowSkeleton(Skeleton1Ctrl, true);
  co_await engine::NextFrame();
  if (Skeleton1Ctrl != nullptr) Skeleton1Ctrl->SkeletonPlay(0, "mmdazhaohu", false);
  co_await engine::Seconds(kGreetSeconds);
  ShowSkeleton(Skeleton1Ctrl, false);
  ShowSkeleton(Skeleton2Ctrl, true);
  co_await engine::NextFrame();
  if (Skeleton2Ctrl != nullptr) Skeleton2Ctrl->SkeletonPlay(0, "jiaocheng", false);
  co_await engine::Seconds(kTutorialSeconds);
  ShowSkeleton(Skeleton2Ctrl, false);
  SetNodeActive("mSkeletonBG", false);
  engine::Routine tutorial = PlayAndWaitAudioClip(C::Task2JiaoCheng);
  co_await tutorial;
  // The lever and the restart button get their actions only here, so neither reaches this page
  // during the opening.
  AddButtonClick("mBtnStart", Action::Bind(this, &Task2Page::OnBtnStartClicked));
  AddButtonClick("mBtnRestartGame", Action::Bind(this, &Task2Page::BtnRestartGameClicked));
  StartHints();
  Publish(EventTask2DragBusy::Create(false));
}

// Called after the opening and after every restart. Pancakes light up briefly at once; if nobody
// drags one, IeFlatbreadHighLit lights them again after 10 seconds, this time until a drag begins.
// The old routines are stopped first so that two hint loops can't share one timer.
void Task2Page::StartHints() {
  for (const auto& pancake : Flatbreads) {
    if (pancake) pancake->HightLit3Min();
  }
  StopRoutine(FlatbreadHighLit);
  StopRoutine(AudioLoopHint);
  FlatbreadHighLit = StartRoutine(IeFlatbreadHighLit());
  AudioLoopHint = StartRoutine(IeAudioLoopHint());
}

engine::Routine Task2Page::IeFlatbreadHighLit() {
  co_await engine::Seconds(kHintSeconds);
  // FirstOp is read after the wait, so a drag begun at any moment in those 10 seconds cancels the
  // second highlight.
  if (FirstOp) co_return;
  for (const auto& pancake : Flatbreads) {
    if (pancake) pancake->HightLit();
  }
}

engine::Routine Task2Page::IeAudioLoopHint() {
  while (true) {
    co_await engine::NextFrame();
    timer += engine::Time::deltaTime();
    if (timer >= kHintSeconds && !FlatbreadGameEnd()) {
      timer = 0.0f;
      // The timer does not advance while the loop awaits the clip, so the next hint comes 10
      // seconds after this one has ended, not 10 seconds after it began.
      engine::Routine hint = PlayAndWaitAudioClip(C::Task2JiXuLaoBing);
      co_await hint;
    }
  }
}

void Task2Page::OnUpdate() {
  if (engine::Input::GetMouseButtonDown(0)) timer = 0.0f;
  // The button is set again on every update from the pancakes' states, so showing or hiding it
  // elsewhere lasts only until the next update.
  SetNodeActive("mBtnRestartGame", !FlatbreadEnd && GameError());
}

// Example: frying pancakes 1 and 2 together twice gives two Ripe and one UnRipe, so the count is 2
// and the restart is offered. Frying 1+2, 1+3 and 2+3 ends with three Ripe, which is not an error.
bool Task2Page::GameError() const {
  return std::count_if(Flatbreads.begin(), Flatbreads.end(), [](const engine::Ref<Task2DragItem>& p) {
           return p && p->State() == FlatbreadState::Ripe;
         }) == 2;
}

bool Task2Page::FlatbreadGameEnd() const {
  // all_of is true for an empty list, so without this test a page with no pancakes would count as
  // finished.
  return !Flatbreads.empty() &&
         std::all_of(Flatbreads.begin(), Flatbreads.end(), [](const engine::Ref<Task2DragItem>& p) {
           return p && p->State() == FlatbreadState::Ripe;
         });
}

void Task2Page::OnBtnStartClicked() {
  // One turn at a time: a second press while the pan fries would count a minute twice.
  if (frying_ || FlatbreadEnd) return;
  // Set before the routine starts, so a second press is refused from this point on; each way out
  // of IEStartClick has to clear it again.
  frying_ = true;
  StartRoutine(IEStartClick());
}

engine::Routine Task2Page::IEStartClick() {
  // A missing pan is handled like one that is not full: the hint plays, no minute is counted and
  // the lever is released.
  if (PotItem == nullptr || PotItem->GetPlaceCount() != 2) {
    engine::Routine two = PlayAndWaitAudioClip(C::Task2LiangZhangBing);
    co_await two;
    frying_ = false;
    co_return;
  }
  Publish(EventBtnStartHandAnimation::Create(false));
  timer = 0.0f;
  // Counted before the pan fires, because the pancakes going home report through OnItemReset,
  // which uses CurTime to choose the mark for this minute.
  ++CurTime;
  engine::Routine fire = PotItem->OpenFire();
  co_await fire;
  timer = 0.0f;
  if (FlatbreadGameEnd()) {
    engine::Routine done = PlayAndWaitAudioClip(C::Task2QuanBuShuLe);
    co_await done;
    SetNodeActive("mInputFrame", true);
    SetNodeActive("mBtnRestartGame", false);
    FlatbreadEnd = true;
  }
  frying_ = false;
}

void Task2Page::OnResponse(OrvoFramework::EventHandlerBase& event) {
  auto* response = dynamic_cast<Task2ResponseEvent*>(&event);
  // Only the start of a drag counts as the child's first action; other response types leave the
  // highlights alone.
  if (response == nullptr || response->DragType != Task2DragType::StartDrag) return;
  FirstOp = true;
  for (const auto& pancake : Flatbreads) {
    if (pancake) pancake->UnHightLit();
  }
}

void Task2Page::OnItemReset(OrvoFramework::EventHandlerBase& event) {
  auto* reset = dynamic_cast<EventTask2DragItemReset*>(&event);
  if (reset == nullptr || !reset->DragItem) return;
  // The node name is built from pancake and minute: pancake 2 fried in the first turn shows
  // "mFlatbread2Time1". The template must keep this naming.
  SetNodeActive(
      "mFlatbread" + std::to_string(reset->DragItem->FlatbreadID) + "Time" + std::to_string(CurTime), true);
}

void Task2Page::OnStartHand(OrvoFramework::EventHandlerBase& event) {
  if (auto* hand = dynamic_cast<EventBtnStartHandAnimation*>(&event))
    SetNodeActive("mBtnStartHand", hand->PlayAni);
}

void Task2Page::BtnRestartGameClicked() { Publish(EventTask2RestartTGame::Create()); }

// Undoes a running turn as well as its results. StopAllRoutines also ends IEStartClick before it
// can clear frying_, so the flag is cleared by hand or the lever would stay locked. The hint
// routines are stopped too, which is why StartHints has to come after it.
void Task2Page::OnRestart(OrvoFramework::EventHandlerBase&) {
  engine::tween::KillAllTweens();
  timer = 0.0f;
  CurTime = 0;
  StopAllRoutines();
  frying_ = false;
  kit::TimeToolkit::ClearAllTimer();
  if (auto* audio = OrvoFramework::GameMain::Audio()) {
    audio->StopSingleSound();
    audio->StopAllMultipleSound();
  }
  FirstOp = false;
  for (const auto& mark : TanbleGroup) {
    if (mark) mark->SetActive(false);
  }
  // The pan is emptied by the restart, so the hand at the lever goes too.
  SetNodeActive("mBtnStartHand", false);
  StartHints();
  Publish(EventTask2DragBusy::Create(false));
}

void Task2Page::OnmBtnInputClicked() {
  if (answered_) return;
  SetNodeActive("mNumericKeypad", true);
  SetNodeActive("mInputLight", true);
  SetNodeActive("mErrorTextInput", false);
  SetLabelText("mErrorTextInput", "");
}

void Task2Page::OnKeypad(OrvoFramework::EventHandlerBase& event) {
  if (auto* key = dynamic_cast<EventTask2NumericKeypad*>(&event)) NumInpit(key->InputNum);
}

void Task2Page::NumInpit(const std::string& text) {
  // Once the answer is accepted the closing clips run; another key would end the act twice.
  if (answered_) return;
  // The entry is shown whether right or wrong; a wrong one is cleared later by IEInputError.
  SetLabelText("mTextInput", text);
  SetNodeActive("mNumericKeypad", false);
  SetNodeActive("mInputLight", false);
  if (text == kAnswer) {
    answered_ = true;
    // An error routine still waiting from an earlier wrong answer would otherwise blank the
    // accepted "3" when it finishes.
    StopRoutine(InputError);
    StartRoutine(ProcedureEnd());
    return;
  }
  StopRoutine(InputError);
  InputError = StartRoutine(IEInputError());
}

engine::Routine Task2Page::IEInputError() {
  co_await engine::NextFrame();
  ++InputErrorCount;
  // The first two wrong answers only get the spoken prompt; from the third on the right answer is
  // shown as well. It stays until the input button is pressed again.
  if (InputErrorCount >= kAnswerShownFrom) {
    SetNodeActive("mErrorTextInput", true);
    SetLabelText("mErrorTextInput", kAnswer);
  }
  co_await engine::Seconds(kErrorPauseSeconds);
  engine::Routine again = PlayMultipleAndWaitAudioClip(C::CommonZaiXCiangXiangBa);
  co_await again;
  SetLabelText("mTextInput", "");
}

engine::Routine Task2Page::ProcedureEnd() {
  engine::Routine praise = PlayAndWaitAudioClip(C::CommonTaiBangLa);
  co_await praise;
  engine::Routine eat = PlayAndWaitAudioClip(C::Task2ChiZaoFan);
  co_await eat;
  AutoNextTask();
}

}  // namespace orvo::bus

// Only the two lists are registered as fields. The pan and the skeletons are looked up by variable
// name in OnInit.
ENGINE_REGISTER_TYPE(orvo::bus::Task2Page, "Task2Page") {
  using P = orvo::bus::Task2Page;
  t.Base<orvo::bus::BusTaskPage>();
  t.Field("Flatbreads", &P::Flatbreads);
  t.Field("TanbleGroup", &P::TanbleGroup);
  OrvoFramework::UIResource::Register(
      t.info(), "Assets/ProjectSpace/Bus/BundlePacks/Templates/UI/MainTask/Task2Page.template",
      OrvoFramework::UIType::RootUILayer);
}
