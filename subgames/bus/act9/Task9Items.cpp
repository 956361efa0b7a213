/*
 * Lets an item be dragged along its row onto its own character. The item stays locked until a
 * Task9DragIDBusyEvent with its DragID allows dragging. Trigger contacts are gathered as they
 * begin and end, and the drop is judged from them. A drop with a contact publishes
 * Task9DragResultEvent as true or false; a hit also changes the character's look and hides the
 * item.
 */
#include "subgames/bus/act9/Task9Items.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "framework/assets/GameUtility.h"
#include "subgames/bus/shell/BusConstants.h"
#include "subgames/bus/shell/BusEvents.h"
#include "subgames/bus/shell/BusTaskPage.h"

namespace orvo::bus {

using C = Constants;

void Task9ResponseItem::ShowSan() {
  if (KaiXin) KaiXin->SetActive(true);
  if (BuKaiXin) BuKaiXin->SetActive(false);
  if (San) San->SetActive(true);
}

void Task9DragItem::Start() {
  m_rt = engine::Ref<engine::ui::RectTransform>(sceneObject()->GetComponent<engine::ui::RectTransform>());
  CanvasGroup = engine::Ref<engine::ui::CanvasGroup>(sceneObject()->GetComponent<engine::ui::CanvasGroup>());
  // StartPos is the anchored position the item returns to, while Posy is the world height it
  // slides at. Both are read once, so the item has to be at home when Start runs.
  if (auto* rt = m_rt.get()) StartPos = rt->anchoredPosition();
  Posy = transform().position().y;
  listeners_.Add<Task9DragIDBusyEvent>(this, &Task9DragItem::OnBusy);
}

void Task9DragItem::OnBusy(OrvoFramework::EventHandlerBase& event) {
  auto* busy = dynamic_cast<Task9DragIDBusyEvent*>(&event);
  // An event for another item's ID leaves this item's lock as it is.
  if (busy != nullptr && busy->ID == DragID) isDrag = busy->CanDrag;
}

void Task9DragItem::OnBeginDrag(engine::ui::PointerEventData&) {
  if (!Draggable()) return;
  transform().SetAsLastSibling();
}

void Task9DragItem::OnDrag(engine::ui::PointerEventData& eventData) {
  if (!Draggable()) return;
  SetDraggedPosition(eventData);
}

void Task9DragItem::SetDraggedPosition(const engine::ui::PointerEventData& eventData) {
  auto* rt = m_rt.get();
  if (rt == nullptr || !DragPiece::Follow(*rt, eventData, {0, 0, 0})) return;
  // Along its row only: the item keeps its height.
  transform().SetPosition({transform().position().x, Posy, 0.0f});
}

void Task9DragItem::OnEndDrag(engine::ui::PointerEventData& eventData) {
  if (!Draggable()) return;
  SetDraggedPosition(eventData);
  // The item goes home whatever the outcome, before the contacts are judged.
  if (auto* rt = m_rt.get()) rt->SetAnchoredPosition(StartPos);
  DropGoneTargets();
  // A release with no contact makes no sound and publishes nothing, and the item can be dragged
  // again.
  if (!_isTrigger) return;
  Task9ResponseItem* target = CheckEquals();
  if (target == nullptr) {
    BusTaskPage::Publish(Task9DragResultEvent::Create(false, DragID));
    StartRoutine(OrvoFramework::GameUtility::PlayMultipleSoundAudioClip(C::CommonError));
    return;
  }
  // Only a delivered item fades; one that failed stays visible at home.
  if (auto* group = CanvasGroup.get()) group->alpha = 0.0f;
  target->ShowSan();
  BusTaskPage::Publish(Task9DragResultEvent::Create(true, DragID));
  // Makes Draggable false for good, so a later busy event cannot unlock the item.
  IsSucc = true;
  // The item goes at once: its sound plays on the page, so it is heard to its end.
  engine::Behaviour* host = GetComponentInParent<BusTaskPage>();
  if (host == nullptr) host = this;
  host->StartRoutine(OrvoFramework::GameUtility::PlayMultipleSoundAudioClip(C::CommonSucc));
  sceneObject()->SetActive(false);
}

// Compares object names, while CheckEquals later asks for Posobj itself. Enter and exit share this
// filter, so a contact that was let in can also be taken out.
Task9ResponseItem* Task9DragItem::Named(engine::physics::Collider2D* other) const {
  Task9ResponseItem* target = TargetOf(other);
  if (target == nullptr || !Posobj || target->sceneObject()->name() != Posobj->sceneObject()->name()) return nullptr;
  return target;
}

void Task9DragItem::OnTriggerEnter2D(engine::physics::Collider2D* other) {
  if (Task9ResponseItem* target = Named(other)) Touch(target);
}

void Task9DragItem::OnTriggerExit2D(engine::physics::Collider2D* other) {
  if (Task9ResponseItem* target = Named(other)) Leave(target);
}

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::Task9ResponseItem, "Task9ResponseItem") {
  using T = orvo::bus::Task9ResponseItem;
  t.Base<engine::Behaviour>();
  t.Field("KaiXin", &T::KaiXin);
  t.Field("BuKaiXin", &T::BuKaiXin);
  t.Field("San", &T::San);
}
ENGINE_REGISTER_TYPE(orvo::bus::Task9DragItem, "Task9DragItem") {
  using T = orvo::bus::Task9DragItem;
  t.Base<engine::Behaviour>();
  // DragID has to be one of the ids 0, 1 and 2 that the page unlocks in turn, or the item stays
  // locked.
  t.Field("DragID", &T::DragID);
  t.Field("Posobj", &T::Posobj);
}
