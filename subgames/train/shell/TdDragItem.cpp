/*
 * Moves a UI piece with the pointer and hands the drop to the subclass through OnDropped. Start
 * has to run first, since it stores the rect transform and home position the drag handlers use.
 * Each handler asks CanDrag anew, so a change of its answer takes effect in the middle of a drag.
 */
#include "subgames/train/shell/TdDragItem.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "subgames/kit/drag/DragPiece.h"

namespace orvo::train {

void TdDragItemBase::Start() {
  m_rt = engine::Ref<engine::ui::RectTransform>(sceneObject()->GetComponent<engine::ui::RectTransform>());
  if (auto* rt = m_rt.get()) StartPos = rt->anchoredPosition();
  isDrag = true;
}

void TdDragItemBase::Raise() { transform().SetAsLastSibling(); }

void TdDragItemBase::OnBeginDrag(engine::ui::PointerEventData& eventData) {
  if (!CanDrag()) return;
  sceneObject()->SetActive(true);
  // Grabbed where the finger pressed, so a quick drag does not leave the piece behind (see GrabOffset).
  m_offset = {0, 0, 0};
  if (auto* rt = m_rt.get()) m_offset = kit::DragPiece::GrabOffset(*rt, eventData, m_isPrecision);
  Raise();
  OnDragBegan();
}

void TdDragItemBase::OnDrag(engine::ui::PointerEventData& eventData) {
  if (!CanDrag()) return;
  SetDraggedPosition(eventData);
}

void TdDragItemBase::OnEndDrag(engine::ui::PointerEventData& eventData) {
  if (!CanDrag()) return;
  SetDraggedPosition(eventData);
  Lower();
  // The piece goes home before OnDropped, so a subclass that hides it there leaves it at its start
  // position.
  if (auto* rt = m_rt.get()) rt->SetAnchoredPosition(StartPos);
  OnDropped();
}

void TdDragItemBase::SetDraggedPosition(const engine::ui::PointerEventData& eventData) {
  if (auto* rt = m_rt.get()) kit::DragPiece::Follow(*rt, transform(), eventData, m_offset);
}

}  // namespace orvo::train

ENGINE_REGISTER_TYPE(orvo::train::TdDragItemBase, "TdDragItemBase") {
  t.Base<engine::Behaviour>();
  t.Field("m_isPrecision", &orvo::train::TdDragItemBase::m_isPrecision);
}
