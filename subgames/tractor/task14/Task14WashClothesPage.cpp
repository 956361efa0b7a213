/*
 * Runs the laundry task as an exchange of events between the draggable pieces and the page. A
 * piece judges its own drop, plays the verdict and its own line, then publishes a response with
 * the result and that line's length. The page waits that long, counts the accepted pieces and
 * starts the ending at the fourth. Busy events from the page bracket the intro and each outcome.
 * The page listens for responses once its intro has ended, and the ending in turn waits for a flag
 * set by the machine's button.
 */
#include "subgames/tractor/task14/Task14WashClothesPage.h"

#include <functional>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/UiTweens.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/UIType.h"
#include "subgames/tractor/shell/GameConstants.h"
#include "subgames/tractor/shell/TractorUtility.h"

namespace orvo::tractor {

// ---- Task14WashDragItem ----

void Task14WashDragItem::Awake() {
  TractorDragItemOf::Awake();
  Group = engine::Ref<engine::ui::CanvasGroup>(GetComponent<engine::ui::CanvasGroup>());
}

void Task14WashDragItem::SetCanvasGroupAlpha(float alpha) {
  if (auto* group = Group.get()) group->alpha = alpha;
}

// Matches by object name, not by identity, so a collider on another object with Posobj's name also
// counts. A null collider, one without an object, or an unset Posobj gives false.
bool Task14WashDragItem::IsDropZone(const engine::physics::Collider2D* other) const {
  return other != nullptr && other->sceneObject() != nullptr && Posobj && other->sceneObject()->name() == Posobj->name();
}

void Task14WashDragItem::OnTriggerEnter2D(engine::physics::Collider2D* other) { OnTriggerStay2D(other); }

// Enter forwards here, so both record the zone in the same way; leaving it clears the record.
// OnDropped decides on TriggerObj alone.
void Task14WashDragItem::OnTriggerStay2D(engine::physics::Collider2D* other) {
  if (!IsDropZone(other)) return;
  TriggerObj = engine::Ref<engine::SceneObject>(other->sceneObject());
  _isTrigger = true;
}

void Task14WashDragItem::OnTriggerExit2D(engine::physics::Collider2D* other) {
  if (!IsDropZone(other)) return;
  TriggerObj = engine::Ref<engine::SceneObject>();
  _isTrigger = false;
}

// A drop outside the zone returns without a sound or an event. IsHide is the verdict: true hides
// the piece and marks it done before the sounds start, false leaves it visible and unmarked.
void Task14WashDragItem::OnDropped() {
  if (!TriggerObj) return;
  if (IsHide) {
    SetCanvasGroupAlpha(0);
    IsSucc = true;
  }
  StartRoutine(Answer(IsHide));
}

// The verdict sound is waited out here, the piece's own line is not: its length travels in the
// response and Outcome does the waiting. A 2 s line gives WaitTime 2.
engine::Routine Task14WashDragItem::Answer(bool win) {
  double length = 0;
  co_await TaskPage::PlayNarration(win ? Constants::CommonSucc : Constants::CommonError, &length);
  co_await engine::Seconds(length);
  co_await TaskPage::PlayNarration(Clip, &length);
  Utility::Publish(Task14WashClothesResponseEvent::Create(win, static_cast<float>(length)));
}

// ---- Task14WashClothesPage ----

void Task14WashClothesPage::OnInit() {
  TaskPage::OnInit();
  ItemsGroup = GetVariableComponent<engine::ui::CanvasGroup>("mItems");
  DogControl = GetVariableComponent<kit::GuideControl>("mDogMask");
  FullControl = GetVariableComponent<kit::BigToSmallGuideControl>("mFullMask");
}

void Task14WashClothesPage::OnOpen(const OrvoFramework::UIArgs& args) {
  TaskPage::OnOpen(args);
  CurrentCount = 0;
  IsStartWash = false;
  ending_ = false;
  StartRoutine(StartScene());
}

void Task14WashClothesPage::OnClose() {
  // StartScene adds the listener after the intro, so a page closed earlier has nothing to remove;
  // listening_ tells the two cases apart.
  if (auto* events = OrvoFramework::GameMain::Event(); events != nullptr && listening_)
    events->RemoveListener<Task14WashClothesResponseEvent>(response_);
  listening_ = false;
  TaskPage::OnClose();
}

void Task14WashClothesPage::BtnStartWashClicked() {
  engine::Log::Info("点击洗衣机");
  IsStartWash = true;
}

// The hand is hidden first because a routine stopped during its pointing second never reaches its
// own hiding step.
void Task14WashClothesPage::ReStartCheckHand() {
  SetNodeActive("mHandAni", false);
  if (cortinue) StopRoutine(cortinue);
  cortinue = StartRoutine(CheckHand());
}

// The pause is added to the prompt's length: after a 3 s prompt the hand appears at 3 + 8 = 11 s
// and stays for 1 s.
engine::Routine Task14WashClothesPage::CheckHand() {
  double length = 0;
  co_await PlayNarration(Constants::Task14Prompt, &length);
  co_await engine::Seconds(length + kHintPause);
  SetNodeActive("mHandAni", true);
  co_await engine::Seconds(kHandSeconds);
  SetNodeActive("mHandAni", false);
}

engine::Routine Task14WashClothesPage::StartScene() {
  Utility::Publish(Task14WashClothesBusyEvent::Create(true));
  double length = 0;
  co_await PlayNarration(Constants::Task14Opening, &length);
  co_await engine::Seconds(length);
  if (ItemsGroup != nullptr) {
    // The flag is shared with the tween callbacks, which can still hold it after this routine's
    // frame is gone.
    auto shown = std::make_shared<bool>(false);
    // Five yoyo legs of 0.5 s starting from full alpha end transparent after 2.5 s, so a sixth
    // fade brings the group back at 3 s. An even loop count would make that last fade pointless.
    // If the group has vanished, the flag is set at once, or the wait below would never end.
    engine::tween::FadeTo(*ItemsGroup, 0.0f, kBlinkSeconds)
        .SetLoops(kBlinkLoops, engine::tween::LoopType::Yoyo)
        .OnComplete([group = engine::Ref<engine::ui::CanvasGroup>(ItemsGroup), shown] {
          if (auto* g = group.get()) {
            engine::tween::FadeTo(*g, 1.0f, kBlinkSeconds).OnComplete([shown] { *shown = true; });
          } else {
            *shown = true;
          }
        });
    std::function<bool()> back = [shown] { return *shown; };
    co_await engine::Until(back);
  }
  co_await PlayNarration(Constants::Task14Prompt, &length);
  co_await engine::Seconds(length);
  SetNodeActive("mHandAni", true);
  co_await engine::Seconds(kHandSeconds);
  SetNodeActive("mHandAni", false);
  response_ = OrvoFramework::EventObjectCallback(this, &Task14WashClothesPage::OnResponse);
  if (auto* events = OrvoFramework::GameMain::Event()) {
    events->AddListener<Task14WashClothesResponseEvent>(response_);
    listening_ = true;
  }
  Utility::Publish(Task14WashClothesBusyEvent::Create(false));
}

void Task14WashClothesPage::OnResponse(OrvoFramework::EventHandlerBase& e) {
  if (auto* response = dynamic_cast<Task14WashClothesResponseEvent*>(&e))
    StartRoutine(Outcome(response->WaitTime, response->IsWin));
}

// A refused piece changes no count; it just holds the busy state while its line plays.
engine::Routine Task14WashClothesPage::Outcome(float waitTime, bool win) {
  Utility::Publish(Task14WashClothesBusyEvent::Create(true));
  co_await engine::Seconds(waitTime);
  if (win) {
    ++CurrentCount;
    // The ending runs once, however many washable pieces the template holds.
    if (CurrentCount >= kWashable && !ending_) {
      ending_ = true;
      StartRoutine(EndScene());
    }
  }
  Utility::Publish(Task14WashClothesBusyEvent::Create(false));
}

engine::Routine Task14WashClothesPage::EndScene() {
  engine::Log::Info("End");
  SetNodeActive("mParSys", true);
  co_await PlayNarration(Constants::CommonBuLing);
  co_await engine::Seconds(kSparkleSeconds);
  SetNodeActive("mParSys", false);
  SetNodeActive("mTipHand", true);
  double length = 0;
  co_await PlayNarration(Constants::Task14PressTheButton, &length);
  co_await engine::Seconds(length);
  SetNodeActive("mTipHand", false);
  // The click is bound after the spoken request, and the wait below ends when the handler sets
  // IsStartWash. OnOpen clears that flag, so a wash from an earlier opening cannot skip the wait.
  AddButtonClick("mBtnStartWash", Action::Bind(this, &Task14WashClothesPage::BtnStartWashClicked));
  co_await engine::Until([this] { return IsStartWash; });

  SetNodeActive("mWashMachine", false);
  co_await PlayNarration(Constants::Task14WashingMachine, &length);
  co_await engine::Seconds(length);
  co_await engine::Seconds(kAfterWash);
  // Started rather than awaited, so the mask moves while the good night is spoken; SmallToBig
  // below likewise runs alongside the night pause.
  if (DogControl != nullptr) StartRoutine(DogControl->CricleMove(GetVariable("mDog")));
  co_await PlayNarration(Constants::Task14GoodNightToTheDog, &length);
  co_await engine::Seconds(length);
  co_await PlayNarration(Constants::Task14DogReply, &length);
  co_await engine::Seconds(length);

  SetNodeActive("mDogMask", false);
  SetNodeActive("mFullMask", true);
  SetNodeActive("mNight", true);
  if (FullControl != nullptr) StartRoutine(FullControl->SmallToBig());
  co_await engine::Seconds(kNightSeconds);
  co_await PlayNarration(Constants::Task14Closing, &length);
  co_await engine::Seconds(length);
  EnterNextTask();
}

}  // namespace orvo::tractor

namespace T = orvo::tractor;

// IsHide is exposed by name so that each piece can carry its own verdict.
ENGINE_REGISTER_TYPE(T::Task14WashDragItem, "Tractor.Task14WashDragItem") {
  t.Base<T::TractorDragItem>();
  t.Field("IsHide", &T::Task14WashDragItem::IsHide);
}
ENGINE_REGISTER_TYPE(T::Task14WashClothesPage, "Tractor.Task14WashClothesPage") {
  t.Base<T::TaskPage>();
  OrvoFramework::UIResource::Register(t.info(), T::Constants::TemplateOf("Task14WashClothesPage"),
                                      OrvoFramework::UIType::RootUILayer);
}
