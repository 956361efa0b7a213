/*
 * Runs a board of cars that asks two spoken questions in turn and waits for a tap on the car each
 * one describes. StartGame launches one long routine that plays a round per question; the round
 * wires the taps, and a tap branches into a right or a wrong answer. The routines talk through
 * flags: CanClick gates taps and replays, IsRoundLoopEnd tells the outer routine that the round is
 * over, and GameEnd tells the page that the board is done. State picks the clip and the right ID,
 * so it has to change before the next round starts.
 */
#include "subgames/bus/act4/Task4Items.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "framework/assets/GameUtility.h"
#include "subgames/bus/shell/BusConstants.h"
#include "subgames/kit/glue/TimeToolkit.h"

namespace orvo::bus {

using C = Constants;
using OrvoFramework::GameUtility;
using State = Task4CarControlState;

// ---------------------------------------------------------------- car

void Task4Car::Awake() {
  BusCar::Awake();
  error_ = Child("Error");
}

void Task4Car::Start() {
  BusCar::Start();
  ShowError(false);
}

// Does nothing when the car has no "Error" child to show.
void Task4Car::ShowError(bool shown) {
  if (auto* error = error_.get()) error->SetActive(shown);
}

void Task4Car::Highlight() { ShowAlpha(true); }

// Lights the car for kLightSeconds, which is 3 seconds, whatever the name says. The callback tests
// its Ref because the car may be gone when the timer fires.
void Task4Car::Highlight3Min() {
  ShowAlpha(true);
  engine::Ref<Task4Car> self(this);
  kit::TimeToolkit::SetTimeout(
      kLightSeconds,
      [self] {
        if (self) self->ShowAlpha(false);
      },
      engine::Ref<engine::Object>(this));
}

void Task4Car::HighlightError3Min() {
  ShowError(true);
  engine::Ref<Task4Car> self(this);
  kit::TimeToolkit::SetTimeout(
      kLightSeconds,
      [self] {
        if (self) self->ShowError(false);
      },
      engine::Ref<engine::Object>(this));
}

// ClearAllTimer is not limited to this car, so a timed light that should survive has to be started
// after this call. OnCarClicked therefore clears all its cars first and lights the tapped one
// last.
void Task4Car::HideAllHighlight() {
  ShowAlpha(false);
  ShowError(false);
  kit::TimeToolkit::ClearAllTimer();
}

// ---------------------------------------------------------------- board

void Task4ClickCarControl::Start() {
  // This only logs. The board still runs, but a question whose ID matches no car cannot be
  // answered, because a round ends only through RightAnswer.
  if (CarByID(Cars, OneStateCorrectID) == nullptr || CarByID(Cars, TwoStateCorrectID) == nullptr)
    engine::Log::Error("[bus] act 4 board " + sceneObject()->name() + " answers with a car it does not have");
}

void Task4ClickCarControl::StartGame() { RunGame = StartRoutine(IEStartGame()); }

// Once the outer routine is stopped, a round that still finishes can neither start the second
// question nor set GameEnd.
void Task4ClickCarControl::OnClose() { StopRoutine(RunGame); }

const std::string& Task4ClickCarControl::QuestionClip() const {
  return State == State::ONE ? OneStateHintClickClip : TwoStateHintClickClip;
}
const std::string& Task4ClickCarControl::EndClip() const {
  return State == State::ONE ? OneEndHintClip : TwoEndHintClip;
}
int Task4ClickCarControl::CorrectID() const { return State == State::ONE ? OneStateCorrectID : TwoStateCorrectID; }

// Replays the question only while the board is waiting for a tap; during the question itself or
// the reaction to a tap, CanClick is false and the request is dropped.
void Task4ClickCarControl::ResetPlayCurTaskAudio() {
  if (!CanClick || IsRoundLoopEnd) return;
  StartRoutine(GameUtility::PlaySingleSoundAudioClip(QuestionClip()));
}

engine::Routine Task4ClickCarControl::IEStartGame() {
  StartRoutine(IERunGame());
  auto first = engine::Until([this] { return IsRoundLoopEnd; });
  co_await first;
  // The flag has to be lowered before the second wait, which would otherwise pass at once on the
  // first round's result.
  IsRoundLoopEnd = false;
  State = State::TWO;
  // The second question starts with a fresh count of wrong taps, so its help does not come early.
  ErrorCount = 0;
  StartRoutine(IERunGame());
  auto second = engine::Until([this] { return IsRoundLoopEnd; });
  co_await second;
  GameEnd = true;
}

engine::Routine Task4ClickCarControl::IERunGame() {
  // The question is being asked: no taps, and no replay over it.
  CanClick = false;
  // Taps wired for the first question are taken off here, before the same cars are wired again
  // below.
  RemoveCarsClickedEvent();
  engine::Log::Info("[bus] act 4 question " + std::to_string(static_cast<int>(State) + 1) + " on " +
                    sceneObject()->name());
  engine::Routine question = GameUtility::PlayAndWaitAudioClip(QuestionClip());
  co_await question;
  CanClick = true;
  // The hint's wait runs beside the round: the cars light for 3 seconds now, and the hint may
  // light them again at 10 seconds.
  StartRoutine(IECarHighLit());
  for (const auto& car : Cars) {
    if (car) car->Highlight3Min();
  }
  AddCarsClickedEvent();
}

engine::Routine Task4ClickCarControl::IECarHighLit() {
  co_await engine::Seconds(kIdleHintSeconds);
  // A tap sets FirstOp, which cancels the hint. Otherwise the cars are lit with no timer and stay
  // lit until the next tap hides them.
  if (FirstOp) co_return;
  for (const auto& car : Cars) {
    if (car) car->Highlight();
  }
}

void Task4ClickCarControl::OnCarClicked(Task4Car* car) {
  if (!CanClick) return;
  // Closed at once so that a second tap cannot start another answer; RightAnswer or WrongAnswer
  // opens it again when it is done.
  CanClick = false;
  for (const auto& each : Cars) {
    if (each) each->HideAllHighlight();
  }
  car->Highlight3Min();
  FirstOp = true;
  engine::Ref<Task4Car> tapped(car);
  if (car->CarID == CorrectID()) {
    engine::Log::Info("[bus] act 4 right car " + std::to_string(car->CarID));
    StartRoutine(RightAnswer(tapped));
  } else {
    engine::Log::Info("[bus] act 4 wrong car " + std::to_string(car->CarID));
    StartRoutine(WrongAnswer(tapped));
  }
}

engine::Routine Task4ClickCarControl::RightAnswer(engine::Ref<Task4Car> car) {
  engine::Routine first = GameUtility::PlayMultipleAndWaitAudioClip(C::CommonSucc);
  if (car) car->PlaySkeleton();
  co_await first;
  engine::Routine second = GameUtility::PlayMultipleAndWaitAudioClip(C::CommonSucc);
  co_await second;
  // The closing clip is read while State still names this question, since raising IsRoundLoopEnd
  // lets the outer routine move State on. An empty clip skips the closing line.
  const std::string closing = EndClip();
  if (!closing.empty()) {
    engine::Routine end = GameUtility::PlayAndWaitAudioClip(closing);
    co_await end;
  }
  IsRoundLoopEnd = true;
  CanClick = true;
}

engine::Routine Task4ClickCarControl::WrongAnswer(engine::Ref<Task4Car> car) {
  if (car) car->HighlightError3Min();
  // ErrorCount is tested before it grows, so the first three wrong taps see 0, 1 and 2 and get no
  // help; the fourth sees 3, and the right car lights up as well.
  if (ErrorCount > kShowAnswerAfter) {
    if (auto* right = GetCarByID(CorrectID())) right->Highlight3Min();
  }
  ++ErrorCount;
  engine::Routine error = GameUtility::PlayMultipleAndWaitAudioClip(C::CommonError);
  if (car) car->PlayErrorAnim();
  co_await error;
  co_await engine::Seconds(kThinkAgainDelaySeconds);
  // The prompt is started but not awaited. Taps open again 1.2 seconds later, which is 2.2 seconds
  // after the error sound ends, even if the prompt is still playing.
  StartRoutine(GameUtility::PlayMultipleSoundAudioClip(C::CommonZaiXCiangXiangBa));
  co_await engine::Seconds(kFreeAgainSeconds);
  CanClick = true;
}

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::Task4Car, "Task4Car") { t.Base<orvo::bus::BusCar>(); }

ENGINE_REGISTER_TYPE(orvo::bus::Task4ClickCarControl, "Task4ClickCarControl") {
  using T = orvo::bus::Task4ClickCarControl;
  t.Base<engine::Behaviour>();
  t.Field("OneStateHintClickClip", &T::OneStateHintClickClip);
  t.Field("TwoStateHintClickClip", &T::TwoStateHintClickClip);
  t.Field("OneEndHintClip", &T::OneEndHintClip);
  t.Field("TwoEndHintClip", &T::TwoEndHintClip);
  t.Field("OneStateCorrectID", &T::OneStateCorrectID);
  t.Field("TwoStateCorrectID", &T::TwoStateCorrectID);
  t.Field("Cars", &T::Cars);
}
