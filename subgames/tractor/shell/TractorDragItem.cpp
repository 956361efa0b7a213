/*
 * Moves a drag piece with the pointer and keeps the list of targets it touches. Begin fixes the
 * offset, each step places the piece at the projected pointer plus that offset, and end makes one
 * last move, returns the piece to its start and hands over to OnDropped. Trigger callbacks run
 * alongside and maintain the contact list. CanDrag gates the three drag handlers but not the
 * triggers, so contacts are tracked while a piece is locked as well.
 */
#include "subgames/tractor/shell/TractorDragItem.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"

namespace orvo::tractor {

void TractorDragItem::Awake() {
  m_rt = engine::Ref<engine::ui::RectTransform>(GetComponent<engine::ui::RectTransform>());
  // Taken once here; a piece relocated afterwards still returns to this spot unless StartPos is
  // set again.
  if (auto* rt = m_rt.get()) StartPos = rt->anchoredPosition();
  isDrag = false;
}

void TractorDragItem::MoveTo(const engine::ui::PointerEventData& eventData) {
  auto* rt = m_rt.get();
  if (rt == nullptr) return;
  engine::Vec3 point{0, 0, 0};
  if (engine::ui::RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, eventData.position,
                                                                           eventData.pressCamera(), point)) {
    // For example, a piece at x = 100 pressed at x = 90 holds an offset of 10; with the pointer at
    // 300 it sits at 310.
    transform().SetPosition(point + m_offset);
  }
}

void TractorDragItem::OnBeginDrag(engine::ui::PointerEventData& eventData) {
  if (!CanDrag()) return;
  // Cleared at each begin, so a failed projection falls back to centring on the pointer and not to
  // the last drag's offset.
  m_offset = {0, 0, 0};
  if (m_isPrecision) {
    if (auto* rt = m_rt.get()) {
      // From where the finger pressed, not where the drag was recognised: a quick drag is recognised
      // a long first step later, and an offset taken there would keep the piece that far behind the
      // finger, so a drop right on the target would miss it.
      engine::Vec3 point{0, 0, 0};
      if (engine::ui::RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, eventData.pressPosition,
                                                                               eventData.pressCamera(), point)) {
        m_offset = transform().position() - point;
      }
    }
  }
  if (DrawnOnTopWhileDragged()) transform().SetAsLastSibling();
  OnDragBegun();
}

void TractorDragItem::OnDrag(engine::ui::PointerEventData& eventData) {
  if (!CanDrag()) return;
  MoveTo(eventData);
  OnDragStepped();
}

void TractorDragItem::OnEndDrag(engine::ui::PointerEventData& eventData) {
  if (!CanDrag()) return;
  MoveTo(eventData);
  if (auto* rt = m_rt.get()) rt->SetAnchoredPosition(StartPos);
  OnDropped();
}

void TractorDragItem::OnTriggerEnter2D(engine::physics::Collider2D* other) {
  if (other == nullptr || other->sceneObject() == nullptr) return;
  engine::SceneObject* target = other->sceneObject();
  const bool known = std::any_of(contacts_.begin(), contacts_.end(), [&](const auto& c) { return c.get() == target; });
  if (!known) contacts_.emplace_back(target);
  _isTrigger = true;
}

void TractorDragItem::OnTriggerExit2D(engine::physics::Collider2D* other) {
  if (other == nullptr) return;
  engine::SceneObject* target = other->sceneObject();
  // Entries whose object has been destroyed are swept out too, so they cannot keep _isTrigger
  // true.
  std::erase_if(contacts_, [&](const auto& c) { return !c || c.get() == target; });
  _isTrigger = !contacts_.empty();
}

}  // namespace orvo::tractor

ENGINE_REGISTER_TYPE(orvo::tractor::TractorDragItem, "Tractor.TractorDragItem") {
  using orvo::tractor::TractorDragItem;
  t.Base<engine::Behaviour>();
  t.Abstract();
  t.Field("m_isPrecision", &TractorDragItem::m_isPrecision);
  t.Field("Posobj", &TractorDragItem::Posobj);
  t.Field("Clip", &TractorDragItem::Clip);
}
