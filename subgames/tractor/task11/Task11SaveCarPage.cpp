/*
 * Drives the tractor to one of three points and plays what follows: WrongPoint tips the car about
 * a corner pivot and sets it back, Push shoves it sideways until enough pushes free it. Choose
 * starts one such routine at a time, and each that does not free the car reopens the choice and
 * restarts the hint at its end. During a play the tractor is parented so that it moves together
 * with the car, and it goes back to OldParent before it drives home. CanClick and IsClicked tie
 * the introduction, the choices and the hint together.
 */
#include "subgames/tractor/task11/Task11SaveCarPage.h"

#include <memory>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/UiTweens.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/UIType.h"
#include "subgames/tractor/shell/GameConstants.h"
#include "subgames/tractor/shell/TractorUtility.h"

namespace orvo::tractor {

namespace {

void StopSingleSound() {
  if (auto* audio = OrvoFramework::GameMain::Audio()) audio->StopSingleSound();
}

// Loads the clip and plays it once on the multiple channel.
engine::Routine PlayMultiple(const char* address) {
  OrvoFramework::GameUtility::AudioClipPtr clip;
  co_await TaskPage::LoadClip(address, &clip);
  if (!clip) co_return;
  if (auto* audio = OrvoFramework::GameMain::Audio()) audio->PlayMultipleSound(clip, false, 1.0f);
}

}  // namespace

// ---- TractorControl ----

void TractorControl::Start() { ThisRect = engine::Ref<engine::ui::RectTransform>(GetComponent<engine::ui::RectTransform>()); }

void TractorControl::SetRotation(float x, float y, float z) { transform().SetEulerAngles(engine::Vec3(x, y, z)); }

void TractorControl::MoveToAim(float x, float y, float time, std::function<void()> begin, std::function<void()> end) {
  auto* own = ThisRect.get();
  // Start may not have run yet when a move is asked for, so the component is looked up directly.
  if (own == nullptr) own = GetComponent<engine::ui::RectTransform>();
  if (own == nullptr) return;
  // The begin callback is a step of its own before the move, so a parent it changes is in place
  // when the tractor reaches its target; end runs only after arrival.
  auto& sequence = engine::tween::TweenSystem::Manager().CreateSequence();
  sequence.AppendCallback([begin = std::move(begin)] {
    if (begin) begin();
  });
  sequence.Append(engine::tween::AnchorMove(*own, engine::Vec2(x, y), time));
  sequence.AppendCallback([end = std::move(end)] {
    if (end) end();
  });
}

// ---- Task11SaveCarPage ----

void Task11SaveCarPage::OnInit() {
  TaskPage::OnInit();
  OldParent = GetVariableComponent<engine::ui::RectTransform>("mOperations");
  LeftButtomParent = GetVariableComponent<engine::ui::RectTransform>("mLeftButtomPoint");
  RightButtomParent = GetVariableComponent<engine::ui::RectTransform>("mRightButtomPoint");
  Point = GetVariableComponent<engine::ui::RectTransform>("mPoint");
  CatTrns = GetVariableComponent<engine::ui::RectTransform>("mCar");
  _tractorControl = GetVariableComponent<TractorControl>("mTractor");
  if (auto* tractor = GetVariableComponent<engine::ui::RectTransform>("mTractor")) oldPoint = tractor->anchoredPosition();
}

void Task11SaveCarPage::OnOpen(const OrvoFramework::UIArgs& args) {
  TaskPage::OnOpen(args);
  PushCount = 0;
  ShowMud(false);
  // StartScene holds CanClick false until the first prompt has ended, so Choose drops choices made
  // before that.
  StartRoutine(StartScene());
  AddButtonClick("mBtnLeftButtom", Action::Bind(this, &Task11SaveCarPage::BtnLeftButtomClicked));
  AddButtonClick("mBtnLeftCenter", Action::Bind(this, &Task11SaveCarPage::BtnLeftCenterClicked));
  AddButtonClick("mBtnRightButtom", Action::Bind(this, &Task11SaveCarPage::BtnRightButtomClicked));
}

void Task11SaveCarPage::OnClose() {
  if (hint) StopRoutine(hint);
  TaskPage::OnClose();
}

void Task11SaveCarPage::ShowMud(bool shown) {
  for (const auto& clod : NiTuList) Utility::SetActive(clod, shown);
}

void Task11SaveCarPage::Reparent(engine::ui::RectTransform* node, engine::ui::RectTransform* parent) {
  // A missing node leaves the hierarchy untouched and the play goes on.
  if (node != nullptr && parent != nullptr) node->SetParent(parent, true);
}

void Task11SaveCarPage::RestartHint() {
  // Stops a hint still asleep in its wait, which would otherwise wake after IsClicked is cleared
  // and prompt alongside the new one.
  if (hint) StopRoutine(hint);
  hint = StartRoutine(IECheckClick());
}

engine::Routine Task11SaveCarPage::BtnShining() {
  OrvoFramework::GameUtility::AudioClipPtr clip;
  co_await LoadClip(Constants::CommonShanDong3Ci, &clip);
  auto* audio = OrvoFramework::GameMain::Audio();
  if (clip && audio != nullptr) audio->PlayMultipleSound(clip, true, 1.0f);
  std::vector<engine::RoutineHandle> flashes;
  for (const auto& button : ShinBtns) {
    if (auto* b = button.get()) flashes.push_back(StartRoutine(Utility::Pulse(engine::Ref<engine::SceneObject>(b->sceneObject()))));
  }
  // The pulses start together and take equal time, so the first to end stands for them all; with
  // no buttons the empty list ends the wait at once.
  std::function<bool()> oneEnded = [&flashes] {
    for (const auto& flash : flashes) {
      if (!flash.IsRunning()) return true;
    }
    return flashes.empty();
  };
  co_await engine::Until(oneEnded);
  if (clip && (audio = OrvoFramework::GameMain::Audio()) != nullptr) audio->StopMultipleSound(clip);
}

engine::Routine Task11SaveCarPage::StartScene() {
  CanClick = false;
  double length = 0;
  co_await PlayNarration(Constants::Task11Opening, &length);
  co_await engine::Seconds(length);
  co_await engine::Seconds(1.0);
  StartRoutine(BtnShining());
  co_await PlayNarration(Constants::Task11Prompt, &length);
  co_await engine::Seconds(length);
  RestartHint();
  CanClick = true;
}

engine::Routine Task11SaveCarPage::IECheckClick() {
  while (!IsClicked) {
    co_await engine::Seconds(kHintWait);
    if (IsClicked) co_return;
    StartRoutine(BtnShining());
    double length = 0;
    co_await PlayNarration(Constants::Task11Prompt, &length);
    co_await engine::Seconds(length);
  }
}

void Task11SaveCarPage::Choose(const std::function<engine::Routine()>& play) {
  // play is a callable so that a refused press creates no routine; both flags change before it
  // starts, which keeps two plays from moving the same nodes.
  if (!CanClick) return;
  IsClicked = true;
  CanClick = false;
  StartRoutine(play());
}

engine::Routine Task11SaveCarPage::Await(engine::tween::Tween& tween) {
  std::function<bool()> done = engine::tween::WaitForCompletion(engine::tween::TweenHandle(tween));
  co_await engine::Until(done);
}

engine::Routine Task11SaveCarPage::Drive(engine::Vec2 aim, float seconds, std::function<void()> begin) {
  auto* tractor = _tractorControl;
  if (tractor == nullptr) {
    engine::Log::Error("[tractor] task 11 has no tractor at \"mTractor\"");
    co_return;
  }
  // Not awaited: the sound accompanies the move on the single channel, and the callers stop it on
  // arrival.
  StartRoutine(PlayNarration(Constants::Task7BucketArm));
  // Shared so that the tween's callback still has a flag to write if this routine is stopped
  // first.
  auto arrived = std::make_shared<bool>(false);
  tractor->MoveToAim(aim.x, aim.y, seconds, std::move(begin), [arrived] { *arrived = true; });
  std::function<bool()> there = [arrived] { return *arrived; };
  co_await engine::Until(there);
}

engine::Routine Task11SaveCarPage::DriveBack() {
  co_await Drive(oldPoint, kDriveBackSeconds);
  StopSingleSound();
}

engine::Routine Task11SaveCarPage::WrongPoint(bool left) {
  auto* tractorRect = _tractorControl != nullptr ? _tractorControl->GetComponent<engine::ui::RectTransform>() : nullptr;
  // The car turns about the corner opposite the chosen side: left takes the right pivot, right the
  // left one, and the tip angle changes sign to match.
  engine::ui::RectTransform* pivot = left ? RightButtomParent : LeftButtomParent;
  if (left && _tractorControl != nullptr) _tractorControl->SetRotation(0, 180, 0);
  // Car and tractor both go under the pivot before the move, so that turning the pivot later turns
  // them together. The aim is therefore an anchored position under that pivot.
  co_await Drive(left ? RightPoint : LeftPoint, kDriveSeconds, [this, pivot, tractorRect] {
    Reparent(CatTrns, pivot);
    Reparent(tractorRect, pivot);
  });
  StopSingleSound();
  co_await PlayNarration(Constants::Task11BalerEngineRoar);
  // Plays on the multiple channel, so the StopSingleSound after the tipping does not cut it.
  StartRoutine(PlayMultiple(Constants::Task11WrongPoint));

  if (pivot != nullptr) {
    auto& tip = engine::tween::TweenSystem::Manager().CreateSequence();
    tip.AppendCallback([this] { ShowMud(true); });
    tip.Append(engine::tween::LocalRotate(*pivot, engine::Vec3(0, 0, left ? -kTipDegrees : kTipDegrees), kTipSeconds));
    // Turned back to zero while car and tractor still hang on the pivot, so the tip is undone
    // before they leave it.
    tip.Append(engine::tween::LocalRotate(*pivot, engine::Vec3(0, 0, 0), kTipBackSeconds));
    co_await Await(tip);
  } else {
    engine::Log::Error("[tractor] task 11 has no pivot to tip over");
  }
  StopSingleSound();
  ShowMud(false);
  // Done before DriveBack, because oldPoint is an anchored position and would mean another place
  // under the pivot.
  Reparent(CatTrns, OldParent);
  Reparent(tractorRect, OldParent);
  if (left && _tractorControl != nullptr) _tractorControl->SetRotation(0, 0, 0);
  co_await DriveBack();
  CanClick = true;
  IsClicked = false;
  RestartHint();
}

engine::Routine Task11SaveCarPage::Push() {
  auto* tractorRect = _tractorControl != nullptr ? _tractorControl->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (_tractorControl != nullptr) _tractorControl->SetRotation(0, 180, 0);
  // As a child of the car, the tractor is carried along by the tweens that move CatTrns below.
  co_await Drive(CenterPoint, kDriveSeconds, [this, tractorRect] { Reparent(tractorRect, CatTrns); });
  StartRoutine(PlayMultiple(Constants::Task11RightPoint));
  StopSingleSound();
  co_await PlayNarration(Constants::Task11BalerEngineRoar);

  // PushCount holds the pushes already completed. If kPushesToFree were 3, counts 0 and 1 would
  // only shift the car and count 2 would free it.
  const bool freeing = PushCount + 1 >= kPushesToFree;
  if (CatTrns != nullptr) {
    // Read before the sequence, since the offsets count from where this push began: from x0 = 100
    // the car goes to 100 + kLurch, then rests at 100 + kSettle, and the next push starts there.
    const float x0 = CatTrns->localPosition().x;
    auto& push = engine::tween::TweenSystem::Manager().CreateSequence();
    push.AppendCallback([this] { ShowMud(true); });
    push.Append(engine::tween::LocalMoveX(*CatTrns, x0 + kLurch, kPushSeconds));
    push.AppendCallback([this] { ShowMud(false); });
    // The freeing push ends at the fixed kFreedX, wherever earlier pushes left the car.
    push.Append(engine::tween::LocalMoveX(*CatTrns, freeing ? kFreedX : x0 + kSettle, freeing ? kFreeSeconds : kPushSeconds));
    co_await Await(push);
  }
  StopSingleSound();
  ShowMud(false);
  if (!freeing) {
    if (Point != nullptr && CatTrns != nullptr) {
      // Only x follows the car; Point keeps its own y and z.
      engine::Vec3 at = Point->localPosition();
      at.x = CatTrns->localPosition().x;
      Point->SetLocalPosition(at);
    }
    ++PushCount;
  }
  // The tractor leaves the car first, so the drive home does not depend on where the push left it.
  Reparent(tractorRect, OldParent);
  if (_tractorControl != nullptr) _tractorControl->SetRotation(0, 0, 0);
  co_await DriveBack();
  if (!freeing) {
    CanClick = true;
    IsClicked = false;
    RestartHint();
    co_return;
  }

  // Only the freeing push gets here; CanClick stays false through the ending, so no further choice
  // can start.
  SetNodeActive("mParSystem", true);
  double length = 0;
  co_await PlayNarration(Constants::CommonBuLing, &length);
  co_await engine::Seconds(length);
  SetNodeActive("mParSystem", false);
  co_await PlayNarration(Constants::Task11End, &length);
  co_await engine::Seconds(length);
  IsClicked = false;
  // With IsClicked false again, a hint still alive would go on prompting, so it is stopped before
  // the page is left.
  if (hint) StopRoutine(hint);
  EnterNextTask();
}

}  // namespace orvo::tractor

namespace T = orvo::tractor;

ENGINE_REGISTER_TYPE(T::TractorControl, "Tractor.TractorControl") { t.Base<engine::Behaviour>(); }
ENGINE_REGISTER_TYPE(T::Task11SaveCarPage, "Tractor.Task11SaveCarPage") {
  t.Base<T::TaskPage>();
  t.Field("ShinBtns", &T::Task11SaveCarPage::ShinBtns);
  t.Field("NiTuList", &T::Task11SaveCarPage::NiTuList);
  OrvoFramework::UIResource::Register(t.info(), T::Constants::TemplateOf("Task11SaveCarPage"),
                                      OrvoFramework::UIType::RootUILayer);
}
