/*
 * Plays the memory game on the boards and keeps its clock. A board draws a sequence of car ids,
 * highlights those cars one after another, then accepts taps and compares each with the next id.
 * Its loop routine and its tap handler meet through IsRoundLoopEnd: the handler sets it after the
 * last right tap and the loop waits for it before the next turn. mIsCanRest tells the page when a
 * replay is allowed. The countdown runs on its own in Update and reports its end by an event.
 */
#include "subgames/bus/act3/Task3Items.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/UtilityText.h"
#include "framework/sound/Sound.h"
#include "subgames/bus/shell/BusConstants.h"
#include "subgames/bus/shell/BusEvents.h"
#include "subgames/bus/shell/BusTaskPage.h"
#include "subgames/kit/glue/TimeToolkit.h"

namespace orvo::bus {

using C = Constants;
using OrvoFramework::GameUtility;

// ---------------------------------------------------------------- car

engine::SceneObject* Task3Car::ShownFace() const {
  // The list is expected to have at most one active face, since RandomExpressionList hides them
  // all before it shows one; the first active one is returned.
  for (const auto& face : ExpressionList) {
    if (face && face->activeSelf()) return face.get();
  }
  return nullptr;
}

void Task3Car::HideFaces() {
  for (const auto& face : ExpressionList) {
    if (face) face->SetActive(false);
  }
}

void Task3Car::RandomExpressionList() {
  HideFaces();
  if (ExpressionList.empty()) return;
  // The pick indexes the list directly, so this relies on Range leaving out its upper bound: three
  // faces give 0, 1 or 2.
  const int pick = engine::Random::Range(0, static_cast<int>(ExpressionList.size()));
  if (auto* face = ExpressionList[static_cast<size_t>(pick)].get()) face->SetActive(true);
}

void Task3Car::ShowHighLit() {
  ShowAlpha(true);
  RandomExpressionList();
  // Set before the clip is requested, because the callback checks it to see whether the highlight
  // is still on.
  highlighted_ = true;
  if (!HighLightClip.empty()) {
    engine::Ref<Task3Car> self(this);
    StartRoutine(GameUtility::GetAudioClipByResources(HighLightClip, [self](GameUtility::AudioClipPtr clip) {
      // The highlight may be over before the clip has loaded: then it stays silent.
      if (!self || !self->highlighted_ || !clip) return;
      // Kept so that HideHighLit can stop this same clip.
      self->clip_ = clip;
      OrvoFramework::Sound::PlayMultipleSound(clip, true);
    }));
  }
  engine::tween::ShakePosition(transform(), kShakeSeconds, engine::Vec3(10, 10, 0), 10, 90.0f, false, true);
  engine::Log::Info(std::to_string(CarID) + " 高亮");
}

void Task3Car::HideHighLit() {
  ShowAlpha(false);
  engine::Log::Info(std::to_string(CarID) + " 隐藏高亮");
  // A clip that finishes loading after this finds the flag false and is not played.
  highlighted_ = false;
  if (clip_) OrvoFramework::Sound::StopMultipleSound(clip_);
  clip_.reset();
  HideFaces();
}

// Lasts 0.3 seconds, whatever the name says, and switches only the alpha highlight: no face, clip
// or shake, and highlighted_ stays as it was.
void Task3Car::ShowHighLit1S() {
  ShowAlpha(true);
  engine::Ref<Task3Car> self(this);
  kit::TimeToolkit::SetTimeout(
      kFlashSeconds,
      [self] {
        if (self) self->ShowAlpha(false);
      },
      engine::Ref<engine::Object>(this));
}

// ---------------------------------------------------------------- board

void CarConntrol::StartGame() { LoopRunGame = StartRoutine(IeLoopRunGame()); }

void CarConntrol::OnClose() { StopRoutine(LoopRunGame); }

bool CarConntrol::SetRandomCarIDs() {
  RandomCarIDs.clear();
  std::vector<int> ids;
  for (const auto& car : Cars) {
    if (car) ids.push_back(car->CarID);
  }
  // Drawn on the ids, so a board whose cars repeat an id has too few to draw from as well.
  auto drawn = GameUtility::GetRandomElement(ids, RandomNumCount);
  // RandomCarIDs is already empty at this point, so after a failed draw OnCarClicked ignores every
  // tap.
  if (!drawn) return false;
  RandomCarIDs = *drawn;
  std::string line = "[bus] act 3 sequence:";
  for (int id : RandomCarIDs) line += " " + std::to_string(id);
  engine::Log::Info(line);
  return true;
}

Task3Car* CarConntrol::GetCarByID(int id) const { return CarByID(Cars, id); }

void CarConntrol::AddCarsClickedEvent() { AddCarTaps(this, Cars); }

void CarConntrol::RemoveCarsClickedEvent() { RemoveCarTaps(Cars); }

// The number of right taps so far is also the position of the next expected id. With the sequence
// 3, 1, 4 and one right tap, the expected id is 1; tapping 4 plays the error and leaves the list
// alone, so 1 is still expected. Taps after the full sequence return at the first line.
void CarConntrol::OnCarClicked(Task3Car* car) {
  if (ClickedCarIDs.size() >= RandomCarIDs.size()) return;
  const int expected = RandomCarIDs[ClickedCarIDs.size()];
  if (car->CarID != expected) {
    StartRoutine(GameUtility::PlayMultipleSoundAudioClip(C::CommonError));
    car->PlayErrorAnimator();
    engine::Ref<CarConntrol> self(this);
    kit::TimeToolkit::SetTimeout(
        kThinkAgainSeconds,
        [self] {
          if (self) self->StartRoutine(GameUtility::PlayMultipleSoundAudioClip(C::CommonZaiXCiangXiangBa));
        },
        engine::Ref<engine::Object>(this));
    return;
  }
  ClickedCarIDs.push_back(car->CarID);
  car->ShowHighLit1S();
  StartRoutine(GameUtility::PlayMultipleSoundAudioClip(C::CommonSucc));
  car->PlaySkeleton();
  if (ClickedCarIDs.size() < RandomCarIDs.size()) return;
  // The turn is complete: showing it again now would overlap the next turn's start.
  mIsCanRest = false;
  engine::Ref<CarConntrol> self(this);
  // The turn is held open for another 2.7 seconds, after which the flag releases the wait in
  // IeLoopRunGame.
  kit::TimeToolkit::SetTimeout(
      kTurnEndSeconds,
      [self] {
        if (self) self->IsRoundLoopEnd = true;
      },
      engine::Ref<engine::Object>(this));
}

// Callers take the tap actions off first, and they return only after the last car and the spoken
// prompt, so no tap counts during the showing. Three cars take about three seconds. An id without
// a car still uses up its second.
engine::Routine CarConntrol::ShowSequence() {
  const std::vector<int> ids = RandomCarIDs;
  for (int id : ids) {
    engine::Ref<Task3Car> car(GetCarByID(id));
    if (car) car->ShowHighLit();
    co_await engine::Seconds(kShowSeconds);
    if (car) car->HideHighLit();
  }
  engine::Routine yourTurn = GameUtility::PlayMultipleAndWaitAudioClip(C::Task3GaiNiLa);
  co_await yourTurn;
  mIsCanRest = true;
  AddCarsClickedEvent();
}

engine::Routine CarConntrol::IeLoopRunGame() {
  while (CurrentLoopSelectNumberOfTimes < LoopSelectNumberOfTimes) {
    co_await engine::NextFrame();
    mIsCanRest = false;
    // Must be cleared before the wait below, or the true left by the previous turn would end this
    // one at once.
    IsRoundLoopEnd = false;
    RemoveCarsClickedEvent();
    ClickedCarIDs.clear();
    ++CurrentLoopSelectNumberOfTimes;
    // A board that cannot draw a sequence would wait for taps that cannot come: it ends instead.
    if (!SetRandomCarIDs()) break;
    engine::Routine shown = ShowSequence();
    co_await shown;
    auto turnDone = engine::Until([this] { return IsRoundLoopEnd; });
    co_await turnDone;
  }
  RemoveCarsClickedEvent();
  // Reached after the last turn and after a failed draw alike, so whoever waits on IsGameEnd is
  // released in both cases.
  GameEnd = true;
}

// The board's loop keeps waiting for IsRoundLoopEnd meanwhile. With mIsCanRest false, further
// replay requests are refused until ShowSequence sets it again.
engine::Routine CarConntrol::ResetCurTask() {
  RemoveCarsClickedEvent();
  mIsCanRest = false;
  engine::Routine shown = ShowSequence();
  co_await shown;
}

// ---------------------------------------------------------------- countdown

void Task3TimeControl::StartCounting() {
  CurTime = 0.0f;
  TotalTime = kTotalSeconds;
  StartC = true;
  // No elapsed second equals -1 at the start, so the SetUIElement call below logs second 0.
  loggedSecond_ = -1;
  SetUIElement();
}

// Gives time back by lowering the elapsed time, while TotalTime stays 60. At 20 seconds elapsed it
// goes to 15, and the display jumps from 40 to 45 left.
void Task3TimeControl::AddTime() { CurTime -= kGiveBackSeconds; }

void Task3TimeControl::Update() {
  if (!StartC) return;
  CurTime += static_cast<float>(engine::Time::deltaTime());
  SetUIElement();
  if (CurTime >= TotalTime) {
    BusTaskPage::Publish(Task3TimeEvent::Create(true));
    CurTime = 0.0f;
    // Stops the counting, so the end is published once per StartCounting.
    StartC = false;
  }
}

void Task3TimeControl::SetUIElement() {
  const float remaining = TotalTime - CurTime;
  const float share = 1.0f - CurTime / TotalTime;
  const std::string shown = OrvoFramework::Utility::Text::Format("{0:F0}S", remaining);
  engine::Color color = engine::Color::White();
  // The lower limit is tested first because a share under 0.5 is also under 0.8. Of 60 seconds, 15
  // elapsed give 0.75 and CenterColor; 36 elapsed give 0.4 and EndColor.
  if (share < 0.5f) {
    color = EndColor;
  } else if (share < 0.8f) {
    color = CenterColor;
  }
  if (auto* text = ProgressTxt.get()) {
    text->text = shown;
    text->color = color;
  }
  if (auto* image = ProgressImage.get()) image->SetFillAmount(share);
  const int second = static_cast<int>(std::floor(CurTime));
  // Update comes here every frame; this keeps the log to one line for each new whole second.
  if (second != loggedSecond_) {
    loggedSecond_ = second;
    engine::Log::Debug("[bus] act 3 countdown " + shown);
  }
}

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::Task3Car, "Task3Car") {
  using T = orvo::bus::Task3Car;
  t.Base<orvo::bus::BusCar>();
  t.Field("ExpressionList", &T::ExpressionList);
  t.Field("HighLightClip", &T::HighLightClip);
}

// The number of turns and the sequence length are fields, so each board can be given its own
// difficulty.
ENGINE_REGISTER_TYPE(orvo::bus::CarConntrol, "CarConntrol") {
  using T = orvo::bus::CarConntrol;
  t.Base<engine::Behaviour>();
  t.Field("LoopSelectNumberOfTimes", &T::LoopSelectNumberOfTimes);
  t.Field("RandomNumCount", &T::RandomNumCount);
  t.Field("Cars", &T::Cars);
}

// TotalTime is not a field: StartCounting sets it from kTotalSeconds.
ENGINE_REGISTER_TYPE(orvo::bus::Task3TimeControl, "Task3TimeControl") {
  using T = orvo::bus::Task3TimeControl;
  t.Base<engine::Behaviour>();
  t.Field("ProgressTxt", &T::ProgressTxt);
  t.Field("ProgressImage", &T::ProgressImage);
  t.Field("CenterColor", &T::CenterColor);
  t.Field("EndColor", &T::EndColor);
}
