/*
 * Plays the harvest from first field to loaded truck as one coroutine, StartScene. It goes through
 * two stages of wheat buttons, the truck's arrival, the arrow puzzle, two harvester legs and the
 * grain loading. Between steps it waits on conditions that other code fulfils: buttons going
 * inactive, targets getting Succ, or driveEnded_ being set by a drive's end callback. driveEnded_
 * is shared by the truck and both legs, so it has to be cleared before each drive. Callbacks hold
 * a Ref to the page, because a drive or a click may outlast it.
 */
#include "subgames/tractor/task9/Task9GettingWheatPage.h"

#include <cmath>
#include <functional>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/UIType.h"
#include "subgames/kit/glue/UICamera.h"
#include "subgames/tractor/shell/GameConstants.h"
#include "subgames/tractor/shell/TractorUtility.h"

namespace orvo::tractor {

namespace {

// The UI camera's view is 2 x 5.4 world units high: 100 pixels a unit on a 1080-pixel screen.
constexpr float kPixelsPerUnitWithoutCamera = 100.0f;

void StopSingleSound() {
  if (auto* audio = OrvoFramework::GameMain::Audio()) audio->StopSingleSound();
}

}  // namespace

void Task9GettingWheatPage::OnInit() {
  TaskPage::OnInit();
  // Either reference may end up empty; the users below test it before driving.
  mTractorParent = engine::Ref<Task9TractorcONTROL>(GetVariableComponent<Task9TractorcONTROL>("mTractorParent"));
  mTruck = engine::Ref<Task9TruckControl>(GetVariableComponent<Task9TruckControl>("mTruck"));
}

void Task9GettingWheatPage::OnOpen(const OrvoFramework::UIArgs& args) {
  TaskPage::OnOpen(args);
  StartRoutine(StartScene());
}

void Task9GettingWheatPage::OnClose() {
  // Listening starts late in StartScene, so a page closed earlier has nothing to remove. The
  // stored response_ is used because removal needs the callback that was added.
  if (auto* events = OrvoFramework::GameMain::Event(); events != nullptr && listening_)
    events->RemoveListener<Task9ResponseEvent>(response_);
  listening_ = false;
  TaskPage::OnClose();
}

// Turns a distance into a drive time at constant speed. A 1080-pixel view with orthographic size
// 5.4 gives 1080 / 10.8 = 100 pixels a unit, so 500 pixels cost 5 times kSecondsPerWorldUnit. The
// absolute value makes a drive to the left take positive time as well.
float Task9GettingWheatPage::DriveSeconds(float pixels) {
  float perUnit = kPixelsPerUnitWithoutCamera;
  if (auto* ui = kit::UICamera::Instance()) {
    // A size of 0 would divide by zero here, and a height of 0 would do so in the return line;
    // both fall back to 100.
    if (auto* camera = ui->Camera.get(); camera != nullptr && camera->orthographicSize > 0 && camera->pixelHeight() > 0)
      perUnit = camera->pixelHeight() / (2.0f * camera->orthographicSize);
  }
  return std::fabs(pixels) / perUnit * kSecondsPerWorldUnit;
}

void Task9GettingWheatPage::AddWheatBtnEvent(const std::vector<engine::Ref<engine::ui::Button>>& buttons,
                                             const std::vector<engine::Ref<engine::SceneObject>>& effects) {
  for (const auto& effect : effects) Utility::SetActive(effect, true);
  engine::Ref<Task9GettingWheatPage> self(this);
  // Tells the stages apart by the list's address, not its content. Callers must pass the member
  // TwoWheatBtns itself: a copy of it would be routed to the second stage.
  const bool first = &buttons == &TwoWheatBtns;
  for (size_t i = 0; i < buttons.size(); ++i) {
    auto* button = buttons[i].get();
    if (button == nullptr) continue;
    const int index = static_cast<int>(i);
    // The index is captured by value, since the loop variable is gone when the click comes.
    button->onClick.AddListener(engine::Delegate<void()>([self, first, index] {
      auto* page = self.get();
      if (page == nullptr) return;
      if (first) {
        page->BtnTwoWheatEvent(index);
      } else {
        page->BtnThreeWheatEvent(index);
      }
    }));
  }
}

void Task9GettingWheatPage::DriveTo(const std::vector<engine::Ref<engine::ui::Button>>& buttons, int index) {
  auto* harvester = mTractorParent.get();
  // Covers a negative or too large index as well as a missing harvester.
  if (index < 0 || static_cast<size_t>(index) >= buttons.size() || harvester == nullptr) return;
  auto* button = buttons[static_cast<size_t>(index)].get();
  if (button == nullptr) return;
  const float target = button->transform().position().x;
  // Only x matters: from 300 to a button at 700 is 400 pixels, or 4 units at 100 pixels a unit.
  const float time = DriveSeconds(target - harvester->transform().position().x);
  engine::Ref<Task9TractorcONTROL> drive(harvester);
  harvester->MoveToAim(
      target, time,
      [drive] {
        if (auto* h = drive.get()) h->StartRotateMove();
      },
      [drive] {
        if (auto* h = drive.get()) h->EndRotateMove();
      });
}

// A button counts as harvested once it is inactive, itself or through a parent. Empty entries are
// skipped, so a list without buttons counts as done.
bool Task9GettingWheatPage::AllHarvested(const std::vector<engine::Ref<engine::ui::Button>>& buttons) {
  for (const auto& ref : buttons) {
    if (auto* button = ref.get(); button != nullptr && button->sceneObject()->activeInHierarchy()) return false;
  }
  return true;
}

// Same rule as for the buttons: empty entries do not hold the puzzle up, and an empty list is
// complete.
bool Task9GettingWheatPage::IsArrowEnd() const {
  for (const auto& ref : ResponseItems) {
    if (auto* target = ref.get(); target != nullptr && !target->Succ) return false;
  }
  return true;
}

// The loop runs on after this returns, until the single sound is stopped or replaced. Just the
// pointer is kept across the load, so the address must be a string that outlives it.
engine::Routine Task9GettingWheatPage::PlayLooped(const char* address) {
  OrvoFramework::GameUtility::AudioClipPtr clip;
  co_await LoadClip(address, &clip);
  if (!clip) co_return;
  if (auto* audio = OrvoFramework::GameMain::Audio()) audio->PlaySingleSound(clip, true, 1.0f);
}

// Restores rotation and scale along with the position, so that nothing from the first stage's
// driving carries over into the second.
void Task9GettingWheatPage::PutHarvesterBack() {
  auto* harvester = mTractorParent.get();
  if (harvester == nullptr) return;
  if (auto* rt = harvester->GetComponent<engine::ui::RectTransform>()) rt->SetAnchoredPosition(kSecondStageAt);
  harvester->transform().SetLocalEulerAngles(engine::Vec3(0, 0, 0));
  harvester->transform().SetLocalScale(engine::Vec3(1, 1, 1));
}

engine::Routine Task9GettingWheatPage::Leg(bool second) {
  auto* harvester = mTractorParent.get();
  // Returns at once without a harvester, as no end callback would come to release the wait below.
  if (harvester == nullptr) co_return;
  // Still true from the truck or the previous leg; left so, the wait would pass before the
  // harvester has moved.
  driveEnded_ = false;
  engine::Ref<Task9GettingWheatPage> self(this);
  auto begin = [self] {
    if (auto* page = self.get()) page->StartRoutine(PlayLooped(Constants::Task9HarvesterDriving));
  };
  auto end = [self] {
    // Outside the page check on purpose of order: the engine sound stops even when the page is
    // already gone.
    StopSingleSound();
    if (auto* page = self.get()) page->driveEnded_ = true;
  };
  if (second) {
    harvester->MoveTractor2(begin, end);
  } else {
    harvester->MoveTractor(begin, end);
  }
  co_await engine::Until([this] { return driveEnded_; });
}

engine::Routine Task9GettingWheatPage::StartScene() {
  if (mTractorParent.get() == nullptr) engine::Log::Error("[tractor] task 9 has no harvester at \"mTractorParent\"");
  double length = 0;
  co_await PlayNarration(Constants::Task9Opening, &length);
  co_await engine::Seconds(length);

  // The wheat buttons get their listeners after the opening line, so they do not drive the
  // harvester before it ends.
  AddTwoWheatBtnEvent();
  StartRoutine(PlayLooped(Constants::Task9HarvesterDriving));
  co_await engine::Until([this] { return IsTwoEnd(); });

  engine::Log::Info("完成2");
  // The drive is stopped before the harvester is put back; a move still running could carry it
  // away from its new place.
  Task9TractorcONTROL::StopMove();
  PutHarvesterBack();
  SetNodeActive("mWheatStart", false);
  AddThreeWheatBtnEvent();
  StartRoutine(PlayLooped(Constants::Task9HarvesterDriving));
  co_await engine::Until([this] { return IsThreeEnd(); });

  engine::Log::Info("完成3");
  SetNodeActive("mWheatEffect", false);
  Task9TractorcONTROL::StopMove();
  // Silences the harvester before the truck brings its own driving sound.
  StopSingleSound();
  co_await engine::Seconds(1.0);

  if (auto* truck = mTruck.get()) {
    // Cleared before the truck starts, for the same reason as in Leg.
    driveEnded_ = false;
    engine::Ref<Task9GettingWheatPage> self(this);
    truck->MoveToScreen(
        [self] {
          if (auto* page = self.get()) page->StartRoutine(PlayLooped(Constants::Task9TruckDriving));
        },
        [self] {
          StopSingleSound();
          if (auto* page = self.get()) page->driveEnded_ = true;
        });
    co_await engine::Until([this] { return driveEnded_; });
  } else {
    // Without a truck the wait is skipped too, and the arrival line follows.
    engine::Log::Error("[tractor] task 9 has no truck at \"mTruck\"");
  }
  co_await engine::Seconds(1.0);
  co_await PlayNarration(Constants::Task9TruckArrival, &length);
  co_await engine::Seconds(length);

  SetNodeActive("mPathGroup", true);
  SetNodeActive("mButtons", true);
  SetNodeActive("mHandAni", true);
  // Announces busy while the hand shows what to do, and withdraws it after kHandSeconds. The arrow
  // pieces are built on this event type.
  Utility::Publish(Task9GettingWheatBusyEvent::Create(true));
  co_await engine::Seconds(kHandSeconds);
  SetNodeActive("mHandAni", false);
  Utility::Publish(Task9GettingWheatBusyEvent::Create(false));
  // Kept in a member so that OnClose can remove the same callback.
  response_ = OrvoFramework::EventObjectCallback(this, &Task9GettingWheatPage::OnTask9ResponseEvent);
  if (auto* events = OrvoFramework::GameMain::Event()) {
    events->AddListener<Task9ResponseEvent>(response_);
    listening_ = true;
  }
  // Looks at the targets themselves, not at the response events, so an answer whose sound failed
  // to load cannot hold the script up.
  co_await engine::Until([this] { return IsArrowEnd(); });
  SetNodeActive("mPathGroup", false);
  SetNodeActive("mButtons", false);
  co_await engine::Seconds(1.0);

  // Awaited in turn: the second leg starts once the first one's end callback has come.
  co_await Leg(false);
  co_await Leg(true);
  co_await engine::Seconds(1.0);

  StartRoutine(PlayLooped(Constants::Task9GrainSpray));
  SetNodeActive("mParticleWheatEffect", true);
  co_await engine::Seconds(kSpraySeconds);
  // The pause also follows the last load, so the spray goes on for three steps in this loop.
  for (const char* load : {"mWheat1", "mWheat2", "mWheat3"}) {
    SetNodeActive(load, true);
    co_await engine::Seconds(kLoadStepSeconds);
  }
  // Ends the looping spray before the closing line is spoken.
  StopSingleSound();
  SetNodeActive("mParticleWheatEffect", false);
  co_await PlayNarration(Constants::Task9End, &length);
  co_await engine::Seconds(length);
  EnterNextTask();
}

}  // namespace orvo::tractor

namespace T = orvo::tractor;

// Targets, buttons and effects are exposed by name, while OnInit looks up the harvester and the
// truck.
ENGINE_REGISTER_TYPE(T::Task9GettingWheatPage, "Tractor.Task9GettingWheatPage") {
  t.Base<T::TaskPage>();
  t.Field("ResponseItems", &T::Task9GettingWheatPage::ResponseItems);
  t.Field("TwoWheatBtns", &T::Task9GettingWheatPage::TwoWheatBtns);
  t.Field("TwoEffects", &T::Task9GettingWheatPage::TwoEffects);
  t.Field("ThreeWheatBtns", &T::Task9GettingWheatPage::ThreeWheatBtns);
  t.Field("ThreeEffects", &T::Task9GettingWheatPage::ThreeEffects);
  OrvoFramework::UIResource::Register(t.info(), T::Constants::TemplateOf("Task9GettingWheatPage"),
                                      OrvoFramework::UIType::RootUILayer);
}
