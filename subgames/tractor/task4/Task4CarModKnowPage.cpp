/*
 * Runs a matching game in which a drop is judged by name. A piece collects the slots it touches;
 * on release it looks among them for one bearing its own object name, plays the matching sound and
 * publishes a SelectModDragResponseEvent with the outcome and the sound's length. The page listens
 * for that event, waits the length out and counts the right answers until kParts is reached, then
 * plays the ending and enters the next task. Opening the page resets slots, pieces and count, and
 * its listener is added after the opening line.
 */
#include "subgames/tractor/task4/Task4CarModKnowPage.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Image.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/UIType.h"
#include "subgames/kit/glue/TimeToolkit.h"
#include "subgames/tractor/shell/GameConstants.h"
#include "subgames/tractor/shell/TractorUtility.h"

namespace orvo::tractor {

namespace {
constexpr auto* SetActive = &Utility::SetActive;
constexpr auto* Publish = &Utility::Publish;
}  // namespace


// ---- Task4CarEquipmentItem ----

engine::SceneObject* Task4CarEquipmentItem::IconObject() {
  // Falls back to the child named "Icon" when the field is unset and keeps it there, so that
  // Fitted, which reads the field alone, sees it too. Callers check for null, as there may be no
  // such child.
  if (!Icon) {
    if (auto* child = transform().Find("Icon")) Icon = engine::Ref<engine::SceneObject>(child->sceneObject());
  }
  return Icon.get();
}

void Task4CarEquipmentItem::Start() {
  if (auto* icon = IconObject()) icon->SetActive(false);
}

// Switches the Image component on the slot's own object, not the object itself, so the icon child
// can stay visible while the outline is off.
void Task4CarEquipmentItem::SetOutline(bool shown) {
  if (auto* outline = GetComponent<engine::ui::Image>()) outline->SetEnabled(shown);
}

// The icon's active flag is the fitted state: ShowItem sets it, Start and HideItem clear it. There
// is no separate flag to keep in step.
bool Task4CarEquipmentItem::Fitted() const { return Icon && Icon->activeSelf(); }

void Task4CarEquipmentItem::ShowItem() {
  if (auto* icon = IconObject()) icon->SetActive(true);
  SetOutline(false);
  SetActive(patSysObj, true);
  // The timer captures a copy of the reference, so its callback reads no field of the slot two
  // seconds later.
  engine::Ref<engine::SceneObject> particle = patSysObj;
  kit::TimeToolkit::SetTimeout(kParticleSeconds, [particle] { SetActive(particle, false); },
                               engine::Ref<engine::Object>(this));
}

void Task4CarEquipmentItem::HideItem() {
  if (auto* icon = IconObject()) icon->SetActive(false);
  SetOutline(true);
  SetActive(patSysObj, false);
}

// ---- Task4EquipmentDragItem ----

void Task4EquipmentDragItem::Awake() {
  TractorDragItemOf::Awake();
  Group = engine::Ref<engine::ui::CanvasGroup>(GetComponent<engine::ui::CanvasGroup>());
}

void Task4EquipmentDragItem::SetCanvasGroupAlpha(float alpha) {
  if (auto* group = Group.get()) group->alpha = alpha;
}

// Shared by enter and stay. Objects without a slot component are ignored, and so is a slot already
// listed, which keeps its place: entering A, then B, and staying on both leaves the order A, B.
void Task4EquipmentDragItem::Touch(engine::physics::Collider2D* other) {
  auto* touched = other == nullptr ? nullptr : other->sceneObject();
  auto* slot = touched == nullptr ? nullptr : touched->GetComponent<Task4CarEquipmentItem>();
  if (slot == nullptr) return;
  if (std::none_of(TriggerObjs.begin(), TriggerObjs.end(), [&](const auto& t) { return t.get() == slot; }))
    TriggerObjs.emplace_back(slot);
}

void Task4EquipmentDragItem::OnTriggerEnter2D(engine::physics::Collider2D* other) {
  TractorDragItemOf::OnTriggerEnter2D(other);
  Touch(other);
}

// A drop empties the list, so a stay report is what lists a slot again when the piece is still on
// it and no new enter comes.
void Task4EquipmentDragItem::OnTriggerStay2D(engine::physics::Collider2D* other) { Touch(other); }

void Task4EquipmentDragItem::OnTriggerExit2D(engine::physics::Collider2D* other) {
  TractorDragItemOf::OnTriggerExit2D(other);
  auto* touched = other == nullptr ? nullptr : other->sceneObject();
  // References whose slot has gone are removed along with the slot just left.
  std::erase_if(TriggerObjs, [&](const auto& t) { return !t || t->sceneObject() == touched; });
}

Task4CarEquipmentItem* Task4EquipmentDragItem::CheckEquals() const {
  // Goes from the newest touch back and skips other names: with door, wheel, lamp touched in that
  // order, a piece named "wheel" passes over lamp and gets wheel.
  for (auto it = TriggerObjs.rbegin(); it != TriggerObjs.rend(); ++it) {
    if (auto* slot = it->get(); slot != nullptr && slot->sceneObject()->name() == sceneObject()->name()) return slot;
  }
  return nullptr;
}

void Task4EquipmentDragItem::OnDragBegun() { SetActive(Selected, true); }

void Task4EquipmentDragItem::OnDragStepped() { transform().SetLocalScale(IconScale); }

void Task4EquipmentDragItem::OnDropped() {
  transform().SetLocalScale(engine::Vec3(1, 1, 1));
  SetActive(Selected, false);
  Task4CarEquipmentItem* found = CheckEquals();
  engine::Log::Info(std::string("触发对象：") + (found != nullptr ? found->sceneObject()->name() : "null"));
  if (found != nullptr) {
    IsSucc = true;
    // The slot set in Posobj and the slot found by name are both shown. If they are the same one,
    // the second call just repeats the first.
    if (auto* own = Posobj ? Posobj->GetComponent<Task4CarEquipmentItem>() : nullptr) own->ShowItem();
    found->ShowItem();
    // Zero alpha hides the piece but leaves its object active, and the answer routine below is
    // started on it. OnOpen sets the alpha back to 1.
    SetCanvasGroupAlpha(0);
  }
  // Clearing is harmless to `found`, which points at the slot itself and not into the list.
  TriggerObjs.clear();
  StartRoutine(Answer(found != nullptr));
}

engine::Routine Task4EquipmentDragItem::Answer(bool right) {
  double length = 0;
  co_await TaskPage::PlayNarration(right ? Constants::CommonSucc : Constants::CommonError, &length);
  Publish(SelectModDragResponseEvent::Create(right, static_cast<float>(length)));
}

// ---- Task4CarModKnowPage ----

void Task4CarModKnowPage::OnOpen(const OrvoFramework::UIArgs& args) {
  TaskPage::OnOpen(args);
  CurrentCount = 0;
  for (const auto& slot : CarItems) {
    if (auto* s = slot.get()) s->HideItem();
  }
  for (const auto& piece : DragItems) {
    if (auto* p = piece.get()) {
      p->SetCanvasGroupAlpha(1);
      p->IsSucc = false;
    }
  }
  // Busy lasts from here until InitTaskProcedure publishes false after the opening line.
  Publish(SelectModMainBusyEvent::Create(true));
  StartRoutine(Opening());
}

engine::Routine Task4CarModKnowPage::Opening() {
  OrvoFramework::GameUtility::AudioClipPtr clip;
  co_await LoadClip(Constants::Task4Prologue, &clip);
  co_await InitTaskProcedure(clip);
}

engine::Routine Task4CarModKnowPage::InitTaskProcedure(OrvoFramework::GameUtility::AudioClipPtr clip) {
  if (clip) {
    if (auto* audio = OrvoFramework::GameMain::Audio()) audio->PlaySingleSound(clip, false, 1.0f);
  }
  co_await engine::Seconds(engine::audio::AudioClip::LengthOf(clip));
  Publish(SelectModMainBusyEvent::Create(false));
  // The callback is kept as a member because OnClose needs it to remove the listener. `listening_`
  // covers a page closed during the opening line, when nothing has been added yet.
  response_ = OrvoFramework::EventObjectCallback(this, &Task4CarModKnowPage::OnSelectModDragResponseEvent);
  if (auto* events = OrvoFramework::GameMain::Event()) {
    events->AddListener<SelectModDragResponseEvent>(response_);
    listening_ = true;
  }
}

void Task4CarModKnowPage::OnClose() {
  if (auto* events = OrvoFramework::GameMain::Event(); events != nullptr && listening_)
    events->RemoveListener<SelectModDragResponseEvent>(response_);
  listening_ = false;
  TaskPage::OnClose();
}

void Task4CarModKnowPage::OnSelectModDragResponseEvent(OrvoFramework::EventHandlerBase& e) {
  if (auto* response = dynamic_cast<SelectModDragResponseEvent*>(&e))
    StartRoutine(AudioClipWaitEnd(response->WaitTime, response->IsWin));
}

// Each response runs its own copy of this routine, so the count rises when that answer's sound has
// run out, not at the drop.
engine::Routine Task4CarModKnowPage::AudioClipWaitEnd(float waitTime, bool right) {
  co_await engine::Seconds(waitTime);
  // A wrong answer leaves before the increment. Right answers one to six raise the count and stop
  // here; the seventh makes 7 < 7 false and goes on to the ending.
  if (!right || ++CurrentCount < kParts) co_return;
  OrvoFramework::GameUtility::AudioClipPtr line;
  co_await LoadClip(Constants::Task4End, &line);
  auto* audio = OrvoFramework::GameMain::Audio();
  if (line && audio != nullptr) audio->PlaySingleSound(line, false, 1.0f);
  SetNodeActive("mEnd", true);
  OrvoFramework::GameUtility::AudioClipPtr chime;
  co_await LoadClip(Constants::CommonBuLing, &chime);
  if (chime && (audio = OrvoFramework::GameMain::Audio()) != nullptr) audio->PlayMultipleSound(chime, false, 1.0f);
  engine::Ref<Task4CarModKnowPage> page(this);
  // The delay counts from the chime's start: a closing line of 4 s gives 4 + 3 = 7 s. The page is
  // held as a reference and checked, since it may be gone by then.
  kit::TimeToolkit::SetTimeout(
      static_cast<float>(engine::audio::AudioClip::LengthOf(line)) + kEndShownAfterLine,
      [page] {
        auto* p = page.get();
        if (p == nullptr) return;
        p->SetNodeActive("mEnd", false);
        // Timers are cleared before the next task is entered, so those it sets are not caught by
        // this call.
        kit::TimeToolkit::ClearAllTimer();
        p->EnterNextTask();
      },
      engine::Ref<engine::Object>(this));
}

}  // namespace orvo::tractor

namespace T = orvo::tractor;

ENGINE_REGISTER_TYPE(T::Task4CarEquipmentItem, "Tractor.Task4CarEquipmentItem") {
  t.Base<engine::Behaviour>();
  t.Field("Icon", &T::Task4CarEquipmentItem::Icon);
  t.Field("patSysObj", &T::Task4CarEquipmentItem::patSysObj);
}
// Group and TriggerObjs are not registered: Awake finds the first and touches fill the second.
ENGINE_REGISTER_TYPE(T::Task4EquipmentDragItem, "Tractor.Task4EquipmentDragItem") {
  t.Base<T::TractorDragItem>();
  t.Field("Selected", &T::Task4EquipmentDragItem::Selected);
  t.Field("IconScale", &T::Task4EquipmentDragItem::IconScale);
}
ENGINE_REGISTER_TYPE(T::Task4CarModKnowPage, "Tractor.Task4CarModKnowPage") {
  t.Base<T::TaskPage>();
  t.Field("CarItems", &T::Task4CarModKnowPage::CarItems);
  t.Field("DragItems", &T::Task4CarModKnowPage::DragItems);
  OrvoFramework::UIResource::Register(t.info(), T::Constants::TemplateOf("Task4CarModKnowPage"),
                                      OrvoFramework::UIType::RootUILayer);
}
