/*
 * Lets the child drag a clock piece and turns a release into an answer for the page. Trigger
 * callbacks keep the list of touched places current during the drag, and the release reads that
 * list to publish a Task1ResponseEvent. EventTask1DragBusy travels the other way and locks or
 * frees the piece while the page deals with an answer.
 */
#include "subgames/bus/act1/Task1DragItem.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "framework/kernel/GameMain.h"
#include "subgames/bus/act1/Task1ResponseItem.h"
#include "subgames/bus/shell/BusEvents.h"
#include "subgames/bus/shell/BusTaskPage.h"
#include "subgames/bus/shell/DragPiece.h"
#include "subgames/kit/glue/TimeToolkit.h"

namespace orvo::bus {

void Task1DragItem::Start() {
  m_rt = engine::Ref<engine::ui::RectTransform>(sceneObject()->GetComponent<engine::ui::RectTransform>());
  // The resting position is recorded once here, and each completed drag puts the piece back on it.
  if (auto* rt = m_rt.get()) StartPos = rt->anchoredPosition();
  listeners_.Add<EventTask1DragBusy>(this, &Task1DragItem::OnDragBusy);
}

void Task1DragItem::OnDestroy() { listeners_.RemoveAll(); }

void Task1DragItem::OnDragBusy(OrvoFramework::EventHandlerBase& event) {
  // canDrag starts false, so the piece stays locked until the first event that says not busy.
  if (auto* busy = dynamic_cast<EventTask1DragBusy*>(&event)) canDrag = !busy->IsBusy;
}

void Task1DragItem::RefreshUI(Task1ResponseItem* correctItem) {
  CorrectItem = engine::Ref<Task1ResponseItem>(correctItem);
  // The place is stored before this return, so a piece that already has a highlight, or gets a
  // null place, still has CorrectItem updated.
  if (HighlightObj || correctItem == nullptr) return;
  // A place with ID 7 shows the child "Num7" and takes that child's highlight.
  engine::Transform* number = transform().Find("Num" + std::to_string(correctItem->ID));
  if (number == nullptr) return;
  if (engine::Transform* highlight = number->Find("HighlightState"))
    HighlightObj = engine::Ref<engine::SceneObject>(&highlight->object());
  number->object().SetActive(true);
}

void Task1DragItem::SetHighLightState() {
  auto* highlight = HighlightObj.get();
  if (highlight == nullptr) return;
  highlight->SetActive(true);
  // The timer holds its own Ref and looks the object up again, since the highlight may be gone a
  // second later.
  engine::Ref<engine::SceneObject> shown = HighlightObj;
  kit::TimeToolkit::SetTimeout(
      kHighlightSeconds,
      [shown] {
        if (auto* h = shown.get()) h->SetActive(false);
      },
      engine::Ref<engine::Object>(this));
}

void Task1DragItem::OnBeginDrag(engine::ui::PointerEventData& eventData) {
  if (!Draggable()) return;
  // The grab offset is taken once, and the later moves reuse it so the piece keeps its position
  // relative to the finger.
  if (auto* rt = m_rt.get()) m_offset = DragPiece::GrabOffset(*rt, eventData, m_isPrecision);
  if (auto* highlight = HighlightObj.get()) highlight->SetActive(true);
  transform().SetAsLastSibling();
}

void Task1DragItem::OnDrag(engine::ui::PointerEventData& eventData) {
  if (!Draggable()) return;
  if (auto* rt = m_rt.get()) DragPiece::Follow(*rt, eventData, m_offset);
}

void Task1DragItem::OnEndDrag(engine::ui::PointerEventData& eventData) {
  if (!Draggable()) return;
  if (auto* rt = m_rt.get()) {
    DragPiece::Follow(*rt, eventData, m_offset);
    rt->SetAnchoredPosition(StartPos);
  }
  if (auto* highlight = HighlightObj.get()) highlight->SetActive(false);
  // Places that no longer exist are dropped before the empty check, because front() below needs at
  // least one entry.
  DropGoneTargets();
  if (!_isTrigger || TriggrtObjs.empty()) return;
  engine::Ref<Task1DragItem> self(this);
  // The right place wins wherever it stands in the list: touching a wrong place first and then the
  // right one still counts as correct.
  if (Touches(CorrectItem.get())) {
    sceneObject()->SetActive(false);
    BusTaskPage::Publish(Task1ResponseEvent::Create(true, 0.0f, self, CorrectItem));
    IsSucc = true;
  } else {
    BusTaskPage::Publish(Task1ResponseEvent::Create(false, 0.0f, self, TriggrtObjs.front()));
  }
}

void Task1DragItem::OnTriggerEnter2D(engine::physics::Collider2D* other) {
  Task1ResponseItem* target = TargetOf(other);
  if (target == nullptr) return;
  target->SetHighlight(true);
  Touch(target);
}

void Task1DragItem::OnTriggerStay2D(engine::physics::Collider2D* other) {
  // Staying renews the contact but leaves the highlight alone; entering lights it and leaving
  // clears it.
  if (Task1ResponseItem* target = TargetOf(other)) Touch(target);
}

void Task1DragItem::OnTriggerExit2D(engine::physics::Collider2D* other) {
  Task1ResponseItem* target = TargetOf(other);
  if (target == nullptr) return;
  target->SetHighlight(false);
  Leave(target);
}

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::Task1DragItem, "Task1DragItem") {
  using D = orvo::bus::Task1DragItem;
  t.Base<engine::Behaviour>();
  t.Field("HighlightObj", &D::HighlightObj);
  t.Field("m_isPrecision", &D::m_isPrecision);
  t.Field("CorrectItem", &D::CorrectItem);
}
