/*
 * Runs a drag-in-order game as a ring of events between the bales, their places and the page. The
 * page announces a number with Task12ChangeIDEvent, and a bale keeps its own copy to judge its
 * drop. The bale speaks the answer first and then publishes EndDrag with the result, on which the
 * page raises the number or leaves it. The page starts to listen after its spoken opening, so the
 * first number goes out at the very end of that.
 */
#include "subgames/tractor/task12/Task12HayStackPage.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/UIType.h"
#include "subgames/kit/glue/TimeToolkit.h"
#include "subgames/tractor/shell/GameConstants.h"
#include "subgames/tractor/shell/TractorUtility.h"

namespace orvo::tractor {

// ---- Task12ResponseItem ----

void Task12ResponseItem::Start() {
  Utility::SetActive(Icon, false);
  Utility::SetActive(Line, false);
  Utility::SetActive(ParSystem, false);
}

void Task12ResponseItem::ShowLine() {
  if (!Succ) Utility::SetActive(Line, true);
}

void Task12ResponseItem::HideLine() { Utility::SetActive(Line, false); }

void Task12ResponseItem::ShowIcon() {
  Utility::SetActive(Icon, true);
  Utility::SetActive(ParSystem, true);
  // The timer's lambda keeps its own Ref to the sparkle, so it reads nothing through this place
  // when it fires 2 s later.
  engine::Ref<engine::SceneObject> sparkle = ParSystem;
  kit::TimeToolkit::SetTimeout(kSparkleSeconds, [sparkle] { Utility::SetActive(sparkle, false); }, engine::Ref<engine::Object>(this));
}

// ---- Task12StackDragItem ----

void Task12StackDragItem::Awake() {
  TractorDragItemOf::Awake();
  Group = engine::Ref<engine::ui::CanvasGroup>(GetComponent<engine::ui::CanvasGroup>());
  // The callback is kept in a field because OnDestroy has to remove the same one that was added
  // here.
  changeID_ = OrvoFramework::EventObjectCallback(this, &Task12StackDragItem::OnChangeID);
  if (auto* events = OrvoFramework::GameMain::Event()) events->AddListener<Task12ChangeIDEvent>(changeID_);
}

void Task12StackDragItem::OnDestroy() {
  if (auto* events = OrvoFramework::GameMain::Event()) events->RemoveListener<Task12ChangeIDEvent>(changeID_);
  TractorDragItemOf::OnDestroy();
}

void Task12StackDragItem::OnChangeID(OrvoFramework::EventHandlerBase& e) {
  if (auto* change = dynamic_cast<Task12ChangeIDEvent*>(&e)) CurrentID = change->ID;
}

void Task12StackDragItem::SetCanvasGroupAlpha(float alpha) {
  if (auto* group = Group.get()) group->alpha = alpha;
}

// Enter and Stay both end here. Stay matters where two places overlap: leaving one clears
// TriggerObj, and the next Stay from the other sets it again.
void Task12StackDragItem::Touch(engine::physics::Collider2D* other) {
  auto* touched = other == nullptr ? nullptr : other->sceneObject();
  if (auto* place = touched == nullptr ? nullptr : touched->GetComponent<Task12ResponseItem>()) {
    TriggerObj = engine::Ref<Task12ResponseItem>(place);
    _isTrigger = true;
  }
}

void Task12StackDragItem::OnTriggerEnter2D(engine::physics::Collider2D* other) { Touch(other); }

void Task12StackDragItem::OnTriggerStay2D(engine::physics::Collider2D* other) { Touch(other); }

void Task12StackDragItem::OnTriggerExit2D(engine::physics::Collider2D* other) {
  auto* touched = other == nullptr ? nullptr : other->sceneObject();
  if (touched != nullptr && touched->GetComponent<Task12ResponseItem>() != nullptr) {
    TriggerObj = engine::Ref<Task12ResponseItem>();
    _isTrigger = false;
  }
}

bool Task12StackDragItem::Fits() const {
  auto* place = TriggerObj.get();
  // The place is matched by scene object name, so a place and the Posobj of its bale must share
  // one. Example: with 2 announced, bale 2 on its own place fits, while bale 3 fails on the number
  // even over its own place.
  return place != nullptr && CurrentID == ThisID && Posobj && place->sceneObject()->name() == Posobj->name();
}

void Task12StackDragItem::OnDragBegun() { Utility::Publish(Task12DragEvent::Create(DragType::StartDrag)); }

void Task12StackDragItem::OnDragStepped() { Utility::Publish(Task12DragEvent::Create(DragType::Draging)); }

void Task12StackDragItem::OnDropped() {
  // Judged once, at the drop. The answer takes seconds, and TriggerObj or CurrentID could change
  // meanwhile.
  const bool placed = Fits();
  if (placed) {
    IsSucc = true;
    // Hidden by alpha and left active, since the Answer routine is started on this same bale
    // below.
    SetCanvasGroupAlpha(0);
    if (auto* place = TriggerObj.get()) {
      place->ShowIcon();
      place->SetSucc();
    }
  }
  StartRoutine(Answer(placed));
}

// Waits out the first line but not the second, whose length travels in the event for the page to
// wait on. Example: with lines of 1.5 s and 2 s, EndDrag goes out about 1.5 s after the first line
// starts and carries 2.
engine::Routine Task12StackDragItem::Answer(bool placed) {
  double length = 0;
  co_await TaskPage::PlayNarration(placed ? Constants::CommonSucc : Constants::CommonError, &length);
  co_await engine::Seconds(length);
  co_await TaskPage::PlayNarration(placed ? Constants::CommonSuccLiHai : Constants::Task12CorrectionAfterARefusedDrop, &length);
  Utility::Publish(Task12DragEvent::Create(DragType::EndDrag, static_cast<float>(length), placed));
}

// ---- Task12HayStackPage ----

void Task12HayStackPage::OnOpen(const OrvoFramework::UIArgs& args) {
  TaskPage::OnOpen(args);
  // Back to 0, so that the AddCurrentID ending StartScene announces 1.
  CurrentID = 0;
  StartRoutine(StartScene());
}

void Task12HayStackPage::OnUpdate() {
  TaskPage::OnUpdate();
  if (engine::Input::GetMouseButtonDown(0)) ReStartCheckHand();
}

void Task12HayStackPage::OnClose() {
  // A page closed during its opening has not registered drag_ yet; listening_ keeps it from
  // removing a callback that was never added.
  if (auto* events = OrvoFramework::GameMain::Event(); events != nullptr && listening_)
    events->RemoveListener<Task12DragEvent>(drag_);
  listening_ = false;
  TaskPage::OnClose();
}

void Task12HayStackPage::ReStartCheckHand() {
  SetNodeActive("mHandAni", false);
  // The old wait is stopped first, or two of them would show and hide the hand out of step.
  if (cortinue) StopRoutine(cortinue);
  cortinue = StartRoutine(CheckHand());
}

// Raises the page's number and publishes it in one step, which keeps the bales' copies equal to
// it.
void Task12HayStackPage::AddCurrentID() {
  ++CurrentID;
  Utility::Publish(Task12ChangeIDEvent::Create(CurrentID));
}

// Shows the hand once, from 10 s to 11 s after the start, and ends. Another showing needs a new
// ReStartCheckHand.
engine::Routine Task12HayStackPage::CheckHand() {
  co_await engine::Seconds(kHintWait);
  SetNodeActive("mHandAni", true);
  co_await engine::Seconds(kHandSeconds);
  SetNodeActive("mHandAni", false);
}

engine::Routine Task12HayStackPage::StartScene() {
  Utility::Publish(HayStackBusyEvent::Create(true));
  double length = 0;
  // PlayNarration hands back the clip's length without waiting for its end, hence the separate
  // wait after it.
  co_await PlayNarration(Constants::Task12Opening, &length);
  co_await engine::Seconds(length);
  co_await engine::Seconds(1.0);
  co_await PlayNarration(Constants::Task12TheRule, &length);
  co_await engine::Seconds(length);
  co_await engine::Seconds(1.0);
  SetNodeActive("mHandAni", true);
  co_await engine::Seconds(kHandSeconds);
  SetNodeActive("mHandAni", false);
  Utility::Publish(HayStackBusyEvent::Create(false));
  if (cortinue) StopRoutine(cortinue);
  cortinue = StartRoutine(CheckHand());
  drag_ = OrvoFramework::EventObjectCallback(this, &Task12HayStackPage::OnTask12DragEvent);
  if (auto* events = OrvoFramework::GameMain::Event()) {
    events->AddListener<Task12DragEvent>(drag_);
    listening_ = true;
  }
  AddCurrentID();
}

void Task12HayStackPage::OnTask12DragEvent(OrvoFramework::EventHandlerBase& e) {
  auto* drag = dynamic_cast<Task12DragEvent*>(&e);
  if (drag == nullptr) return;
  // Runs for Draging too, which has no branch below, so a bale on the move keeps pushing the hint
  // back.
  ReStartCheckHand();
  if (drag->dragType == DragType::StartDrag) {
    for (const auto& place : ResponseItems) {
      if (auto* p = place.get()) p->ShowLine();
    }
  } else if (drag->dragType == DragType::EndDrag) {
    for (const auto& place : ResponseItems) {
      if (auto* p = place.get()) p->HideLine();
    }
    StartRoutine(Outcome(drag->AwaitTime, drag->IsSuss));
  }
}

engine::Routine Task12HayStackPage::Outcome(float awaitTime, bool placed) {
  Utility::Publish(HayStackBusyEvent::Create(true));
  SetNodeActive("mHandAni", false);
  // The EndDrag handler has just restarted the hint's wait. It is cancelled here so that the rest
  // of the answer does not count towards the 10 s.
  if (cortinue) StopRoutine(cortinue);
  if (placed) {
    co_await engine::Seconds(awaitTime);
    AddCurrentID();
    // The number is already raised here: after the fourth bale it goes from 4 to 5, which is above
    // kBales. This path leaves the busy state on and starts no new hint.
    if (CurrentID > kBales) {
      double length = 0;
      co_await PlayNarration(Constants::Task12Closing, &length);
      co_await engine::Seconds(length);
      EnterNextTask();
      co_return;
    }
  } else {
    // CurrentID stays as it is, so the same bale is still expected. The surprised sound plays over
    // the correction the bale has already begun; if the clip fails to load, the wait still takes
    // place.
    OrvoFramework::GameUtility::AudioClipPtr surprise;
    co_await LoadClip(Constants::CommonJingYa, &surprise);
    if (surprise) {
      if (auto* audio = OrvoFramework::GameMain::Audio()) audio->PlayMultipleSound(surprise, false, 1.0f);
    }
    co_await engine::Seconds(awaitTime);
  }
  Utility::Publish(HayStackBusyEvent::Create(false));
  ReStartCheckHand();
}

}  // namespace orvo::tractor

namespace T = orvo::tractor;

ENGINE_REGISTER_TYPE(T::Task12ResponseItem, "Tractor.Task12ResponseItem") {
  t.Base<engine::Behaviour>();
  t.Field("Icon", &T::Task12ResponseItem::Icon);
  t.Field("Line", &T::Task12ResponseItem::Line);
  t.Field("ParSystem", &T::Task12ResponseItem::ParSystem);
}
ENGINE_REGISTER_TYPE(T::Task12StackDragItem, "Tractor.Task12StackDragItem") {
  t.Base<T::TractorDragItem>();
  // CurrentID, TriggerObj and Group are not registered: the event, the triggers and Awake fill
  // them at run time.
  t.Field("ThisID", &T::Task12StackDragItem::ThisID);
}
ENGINE_REGISTER_TYPE(T::Task12HayStackPage, "Tractor.Task12HayStackPage") {
  t.Base<T::TaskPage>();
  t.Field("ResponseItems", &T::Task12HayStackPage::ResponseItems);
  OrvoFramework::UIResource::Register(t.info(), T::Constants::TemplateOf("Task12HayStackPage"),
                                      OrvoFramework::UIType::RootUILayer);
}
