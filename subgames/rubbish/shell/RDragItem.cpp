/*
 * Moves a dragged item and decides what its release means. Physics callbacks keep the last touched
 * target in TriggrtObj, and the release compares it with Posobj. The outcome then runs as a
 * routine, in which the common steps come before the chapter's own.
 */
#include "subgames/rubbish/shell/RDragItem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "subgames/kit/drag/DragPiece.h"

namespace orvo::rubbish {

void RDragItem::Start() {
  m_rt = engine::Ref<engine::ui::RectTransform>(sceneObject()->GetComponent<engine::ui::RectTransform>());
  // The place every release returns to. It is read once, so moving the item later does not change
  // it.
  if (auto* rt = m_rt.get()) StartPos = rt->anchoredPosition();
  canvasGroup = engine::Ref<engine::ui::CanvasGroup>(sceneObject()->GetComponent<engine::ui::CanvasGroup>());
  isDrag = true;
}

void RDragItem::SetDraggedPosition(const engine::ui::PointerEventData& eventData) {
  if (auto* rt = m_rt.get()) kit::DragPiece::Follow(*rt, transform(), eventData, m_offset);
}

void RDragItem::OnBeginDrag(engine::ui::PointerEventData& eventData) {
  if (!CanDrag()) return;
  sceneObject()->SetActive(true);
  OnDragBegun();
  // Grabbed where the finger pressed, so a quick drag does not leave the piece behind (see GrabOffset).
  m_offset = {0, 0, 0};
  if (auto* rt = m_rt.get()) m_offset = kit::DragPiece::GrabOffset(*rt, eventData, m_isPrecision);
}

void RDragItem::OnDrag(engine::ui::PointerEventData& eventData) {
  if (!CanDrag()) return;
  SetDraggedPosition(eventData);
}

void RDragItem::OnEndDrag(engine::ui::PointerEventData& eventData) {
  if (!CanDrag()) return;
  SetDraggedPosition(eventData);
  // Runs while the item is still under the pointer, before it jumps back and before the result is
  // checked.
  OnReleased();
  // Back at once, whatever the outcome: a placed item never rests on its target.
  if (auto* rt = m_rt.get()) rt->SetAnchoredPosition(StartPos);
  // The target is picked at the moment of release and handed over, so later trigger callbacks
  // cannot change this result.
  StartRoutine(CheckDragResult(engine::Ref<RResponseItem>(CheckEquals())));
}

void RDragItem::OnTriggerStay2D(engine::physics::Collider2D* other) {
  if (other == nullptr) return;
  if (auto* target = TargetOn(*other->sceneObject())) {
    // Called again for each overlapped collider, so with two targets touched the last one reported
    // counts.
    TriggrtObj = engine::Ref<RResponseItem>(target);
    _isTrigger = true;
  }
}

// A collider without a target of this item's kind changes nothing; a call without a collider also
// forgets the target.
void RDragItem::OnTriggerExit2D(engine::physics::Collider2D* other) {
  // Leaving one target forgets the target, also while another is still overlapped (the next physics
  // step finds that one again).
  if (other != nullptr && TargetOn(*other->sceneObject()) == nullptr) return;
  TriggrtObj = {};
  _isTrigger = false;
}

RResponseItem* RDragItem::CheckEquals() const {
  auto* touched = TriggrtObj.get();
  // Both must be the same component. An item whose Posobj is not set matches nothing, so each of
  // its drops is a wrong one.
  return touched != nullptr && touched == Posobj.get() ? touched : nullptr;
}

RResponseItem* RDragItem::TargetOn(engine::SceneObject& other) const { return other.GetComponent<RResponseItem>(); }

engine::Routine RDragItem::CheckDragResult(engine::Ref<RResponseItem> target) {
  if (auto* t = target.get()) {
    // Dragging is closed before the target and the chapter step run, so the item cannot be picked
    // up again during their sounds.
    isDrag = false;
    // Alpha hides the picture only; the object stays active until a chapter step turns it off.
    if (auto* group = canvasGroup.get()) group->alpha = 0.0f;
    t->Succ();
    engine::Routine more = OnCorrectDrop(*t);
    co_await more;
  } else {
    engine::Routine more = OnWrongDrop();
    co_await more;
  }
}

engine::Routine RDragItem::OnCorrectDrop(RResponseItem&) { co_return; }
engine::Routine RDragItem::OnWrongDrop() { co_return; }

// Taken before any press, so releasing restores the button's own scale even when it is not 1.
void ButtonScaleEffect::Awake() { originalScale = transform().localScale(); }

void ButtonScaleEffect::OnPointerDown(engine::ui::PointerEventData&) { transform().SetLocalScale(pressedScale); }

void ButtonScaleEffect::OnPointerUp(engine::ui::PointerEventData&) { transform().SetLocalScale(originalScale); }

}  // namespace orvo::rubbish

namespace R = orvo::rubbish;

ENGINE_REGISTER_TYPE(R::RResponseItem, "RResponseItem") { t.Base<engine::Behaviour>(); }
ENGINE_REGISTER_TYPE(R::RDragItem, "RDragItem") {
  t.Base<engine::Behaviour>();
  t.Field("m_isPrecision", &R::RDragItem::m_isPrecision);
  t.Field("Posobj", &R::RDragItem::Posobj);
  // Set to true, this keeps the item from being dragged at all, since CanDrag needs it false.
  t.Field("IsSucc", &R::RDragItem::IsSucc);
}
ENGINE_REGISTER_TYPE(R::ButtonScaleEffect, "ButtonScaleEffect") {
  t.Base<engine::Behaviour>();
  t.Field("pressedScale", &R::ButtonScaleEffect::pressedScale);
}
