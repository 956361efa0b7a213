/*
 * Dresses a character garment by garment, with a wardrobe door that closes and opens before each
 * group of choices. A dropped piece checks that it touches its slot, makes the slot show the
 * matching look, and answers with sounds and a response event. The page waits for the time in that
 * event, then moves to the next group after a right choice or to the closing line after the last
 * one. A wrong choice undoes itself in the piece's own routine while the page waits the same time.
 * Object names tie the pieces, the looks and the verdict together.
 */
#include "subgames/tractor/task3/Task3ReloadingPage.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/UIType.h"
#include "subgames/kit/glue/TimeToolkit.h"
#include "subgames/tractor/shell/GameConstants.h"
#include "subgames/tractor/shell/TractorUtility.h"

namespace orvo::tractor {

namespace {
// Short names for the two helpers. A pointer deduced with auto needs a single function behind the
// name, so adding an overload of either breaks this line, and default arguments do not apply
// through a pointer.
constexpr auto* SetActive = &Utility::SetActive;
constexpr auto* Publish = &Utility::Publish;
}  // namespace


// ---- PlayerEquipmentItem ----

void PlayerEquipmentItem::ShowItem(const std::string& showName) {
  const std::pair<const char*, engine::Ref<engine::SceneObject>*> looks[] = {
      {"Error1", &Error1}, {"Error2", &Error2}, {"Error3", &Error3}, {"Correct", &Correct}};
  for (const auto& [name, look] : looks) SetActive(*look, false);
  for (const auto& [name, look] : looks) {
    if (showName == name) SetActive(*look, true);
  }
  if (showName != "Correct") return;
  SetActive(patSysObj, true);
  // The callback holds its own copy of the reference, so it does not reach through this item when
  // it fires.
  engine::Ref<engine::SceneObject> particle = patSysObj;
  kit::TimeToolkit::SetTimeout(kParticleSeconds, [particle] { SetActive(particle, false); },
                               engine::Ref<engine::Object>(this));
}

void PlayerEquipmentItem::RestItem() {
  for (auto* look : {&Error1, &Error2, &Error3, &Correct, &patSysObj}) SetActive(*look, false);
}

// ---- EquipmentDragItem ----

bool EquipmentDragItem::IsRight() const { return sceneObject()->name() == "Correct"; }

PlayerEquipmentItem* EquipmentDragItem::Slot() const {
  auto* slot = Posobj.get();
  return slot == nullptr ? nullptr : slot->GetComponent<PlayerEquipmentItem>();
}

// The touched object must carry a PlayerEquipmentItem and have the slot's name, so brushing
// another slot or an unrelated collider does not count.
bool EquipmentDragItem::TouchesSlot() const {
  auto* slot = Posobj.get();
  if (slot == nullptr) return false;
  return std::any_of(Contacts().begin(), Contacts().end(), [&](const auto& contact) {
    auto* touched = contact.get();
    // The lambda's parameter is generic, which makes the type of touched dependent, hence the
    // template keyword.
    return touched != nullptr && touched->template GetComponent<PlayerEquipmentItem>() != nullptr &&
           touched->name() == slot->name();
  });
}

void EquipmentDragItem::OnTriggerEnter2D(engine::physics::Collider2D* other) {
  TractorDragItemOf::OnTriggerEnter2D(other);
  auto* touched = other == nullptr ? nullptr : other->sceneObject();
  if (touched == nullptr || touched->GetComponent<PlayerEquipmentItem>() == nullptr) return;
  // An object with several colliders can enter more than once, so it is listed once. The exit
  // handler also drops references whose object is gone.
  if (std::none_of(TriggrtObj.begin(), TriggrtObj.end(), [&](const auto& t) { return t.get() == touched; }))
    TriggrtObj.emplace_back(touched);
}

void EquipmentDragItem::OnTriggerExit2D(engine::physics::Collider2D* other) {
  TractorDragItemOf::OnTriggerExit2D(other);
  auto* touched = other == nullptr ? nullptr : other->sceneObject();
  std::erase_if(TriggrtObj, [&](const auto& t) { return !t || t.get() == touched; });
}

void EquipmentDragItem::SetImageAlpha(float alpha) {
  if (auto* image = GetComponent<engine::ui::Image>()) image->color.a = alpha;
}

// The mask comes back first, so a drop that misses ends with it visible and nothing else changed.
// On a hit the piece turns transparent, because the slot now shows the garment in its place.
void EquipmentDragItem::OnDropped() {
  SetActive(Mask, true);
  PlayerEquipmentItem* slot = Slot();
  if (slot == nullptr || !TouchesSlot()) return;
  SetActive(Mask, false);
  slot->ShowItem(sceneObject()->name());
  SetImageAlpha(0);
  const bool right = IsRight();
  engine::Log::Info(right ? "拖拽正确" : "拖拽错误");
  // Judged here: the piece must not be taken again while its sounds still play.
  if (right) IsSucc = true;
  StartRoutine(Answer(right));
}

// The response goes out with the length of the piece's line, and both sides then wait in parallel:
// for a 2 s line the page stays busy for 2 s while a wrong piece waits the same 2 s before
// clearing the slot and reappearing. A right piece stops after publishing, leaving the look on the
// slot.
engine::Routine EquipmentDragItem::Answer(bool right) {
  double outcome = 0;
  co_await TaskPage::PlayNarration(right ? Constants::CommonSucc : Constants::CommonError, &outcome);
  co_await engine::Seconds(outcome);
  double line = 0;
  co_await TaskPage::PlayNarration(Clip, &line);
  Publish(ReloadingDragResponseEvent::Create(right, static_cast<float>(line)));
  if (right) co_return;
  co_await engine::Seconds(line);
  if (auto* slot = Slot()) slot->RestItem();
  SetImageAlpha(1);
  SetActive(Mask, true);
}

// ---- Task3ReloadingPage ----

void Task3ReloadingPage::SetOpenDoor(bool open) {
  openDoor = open;
  if (DoorsSprites.size() > 0) SetActive(DoorsSprites[0], open);
  if (DoorsSprites.size() > 1) SetActive(DoorsSprites[1], !open);
}

void Task3ReloadingPage::PublishBusy(bool busy) { Publish(ReloadingMainBusyEvent::Create(busy)); }

// Hides every group before showing one; an index outside the list leaves them all hidden.
void Task3ReloadingPage::ShowGroup(int index) {
  std::vector<engine::SceneObject*> groups;
  for (const auto& group : DragItems) groups.push_back(group.get());
  Utility::SetSceneObjectGroupActive(groups, false);
  if (index >= 0 && index < static_cast<int>(DragItems.size())) SetActive(DragItems[index], true);
}

void Task3ReloadingPage::OnOpen(const OrvoFramework::UIArgs& args) {
  TaskPage::OnOpen(args);
  // Reset before the routine starts, since SetEquipmentIndex reads it to choose the group.
  CurrentEquipmentIndex = 0;
  StartRoutine(SetEquipmentIndex());
  response_ = OrvoFramework::EventObjectCallback(this, &Task3ReloadingPage::OnReloadingDragResponseEvent);
  if (auto* events = OrvoFramework::GameMain::Event()) events->AddListener<ReloadingDragResponseEvent>(response_);
  for (const auto& slot : PlayerDragItems) {
    if (auto* s = slot.get()) s->RestItem();
  }
  for (const auto& group : DragItems) {
    auto* correct = group ? group->transform().Find("Correct") : nullptr;
    if (correct == nullptr) {
      engine::Log::Warning("[tractor] task 3: a garment group has no \"Correct\" piece");
      continue;
    }
    if (auto* canvasGroup = correct->sceneObject()->GetComponent<engine::ui::CanvasGroup>()) canvasGroup->alpha = 1;
    // OnDropped sets IsSucc on pieces named "Correct" alone, so no other piece needs this reset.
    if (auto* piece = correct->sceneObject()->GetComponent<EquipmentDragItem>()) piece->IsSucc = false;
  }
  PublishBusy(true);
  engine::Ref<engine::Object> self(this);
  // The owner is a parameter, not a capture: a coroutine copies its parameters into its frame,
  // while captures would live in the temporary lambda, which is destroyed when this statement
  // ends.
  StartRoutine([](engine::Ref<engine::Object> owner) -> engine::Routine {
    double length = 0;
    co_await PlayNarration(Constants::Task3KaiChangBai, &length);
    kit::TimeToolkit::SetTimeout(static_cast<float>(length), [] { PublishBusy(false); }, owner);
  }(self));
}

void Task3ReloadingPage::OnClose() {
  if (auto* events = OrvoFramework::GameMain::Event()) events->RemoveListener<ReloadingDragResponseEvent>(response_);
  engine::tween::KillAllTweens();
  TaskPage::OnClose();
}

void Task3ReloadingPage::OnReloadingDragResponseEvent(OrvoFramework::EventHandlerBase& e) {
  if (auto* response = dynamic_cast<ReloadingDragResponseEvent*>(&e))
    StartRoutine(AudioClipWaitEnd(response->WaitTime, response->IsWin));
}

// The index is read after the door pause and the sound's load, just before the group is shown. If
// the sound cannot be loaded, the garments still appear.
engine::Routine Task3ReloadingPage::SetEquipmentIndex() {
  PublishBusy(true);
  SetOpenDoor(false);
  co_await engine::Seconds(kDoorClosedSeconds);
  SetOpenDoor(true);
  OrvoFramework::GameUtility::AudioClipPtr door;
  co_await LoadClip(Constants::Task3GuiZiDaKia, &door);
  if (door) {
    if (auto* audio = OrvoFramework::GameMain::Audio()) audio->PlayMultipleSound(door, false, 1.0f);
  }
  ShowGroup(CurrentEquipmentIndex);
  PublishBusy(false);
}

engine::Routine Task3ReloadingPage::AudioClipWaitEnd(float waitTime, bool right) {
  PublishBusy(true);
  co_await engine::Seconds(waitTime);
  // Steps run from 0 to kSteps - 1. A right answer before the last advances the index and opens
  // the door on the next group; on the last it plays the closing line and leaves the task. A wrong
  // answer keeps the index, so the same group stays for another try.
  if (right && CurrentEquipmentIndex < kSteps - 1) {
    ++CurrentEquipmentIndex;
    StartRoutine(SetEquipmentIndex());
  } else if (right) {
    double length = 0;
    co_await PlayNarration(Constants::Task3End, &length);
    co_await engine::Seconds(length);
    EnterNextTask();
  }
  PublishBusy(false);
}

}  // namespace orvo::tractor

namespace T = orvo::tractor;

// The four look names here match the strings ShowItem compares, but they are separate literals; a
// rename has to touch both.
ENGINE_REGISTER_TYPE(T::PlayerEquipmentItem, "Tractor.PlayerEquipmentItem") {
  t.Base<engine::Behaviour>();
  t.Field("Error1", &T::PlayerEquipmentItem::Error1);
  t.Field("Error2", &T::PlayerEquipmentItem::Error2);
  t.Field("Error3", &T::PlayerEquipmentItem::Error3);
  t.Field("Correct", &T::PlayerEquipmentItem::Correct);
  t.Field("patSysObj", &T::PlayerEquipmentItem::patSysObj);
}
ENGINE_REGISTER_TYPE(T::EquipmentDragItem, "Tractor.EquipmentDragItem") {
  t.Base<T::TractorDragItem>();
  t.Field("Mask", &T::EquipmentDragItem::Mask);
}
ENGINE_REGISTER_TYPE(T::Task3ReloadingPage, "Tractor.Task3ReloadingPage") {
  t.Base<T::TaskPage>();
  t.Field("DoorsSprites", &T::Task3ReloadingPage::DoorsSprites);
  t.Field("DragItems", &T::Task3ReloadingPage::DragItems);
  t.Field("PlayerDragItems", &T::Task3ReloadingPage::PlayerDragItems);
  OrvoFramework::UIResource::Register(t.info(), T::Constants::TemplateOf("Task3ReloadingPage"),
                                      OrvoFramework::UIType::RootUILayer);
}
