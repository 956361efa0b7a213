/*
 * Follows each drag through its begin, move and end handlers, collecting start x, end x and hold
 * time, and raises the verdict at the end. The long and fast limits come from
 * ContentSlideRegulator.
 */
#include "foundation/scroll/AssitanceScrollRect.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "foundation/scroll/ContentSlideRegulator.h"

namespace Dox44::Utils {

void AssitanceScrollRect::OnBeginDrag(engine::ui::PointerEventData& e) {
  ScrollRect::OnBeginDrag(e);
  OnTouch.Invoke();
  _startDragX = e.position.x;
}

void AssitanceScrollRect::OnDrag(engine::ui::PointerEventData& e) {
  // Outside 0 to 1 the base view gets no movement, but the drag is still timed.
  if (CanDrag()) ScrollRect::OnDrag(e);
  IsDragging = true;
  _holdTime += engine::Time::deltaTime();
}

void AssitanceScrollRect::OnEndDrag(engine::ui::PointerEventData& e) {
  ScrollRect::OnEndDrag(e);
  _endDragX = e.position.x;
  // Raised before the resets, because IsFast reads _holdTime; listeners still see IsDragging as it
  // was during the drag.
  OnSlideEnd.Invoke(CheckSlideDirctionIsLeft(), CheckDragLong(), IsFast());
  IsDragging = false;
  _holdTime = 0;
}

bool AssitanceScrollRect::CanDrag() const {
  const float x = horizontalNormalizedPosition();
  return x >= 0.0f && x <= 1.0f;
}

float AssitanceScrollRect::viewportWidth() const {
  if (auto* v = viewport.get()) return v->rect().width;
  if (auto* own = dynamic_cast<const engine::ui::RectTransform*>(&transform())) return own->rect().width;
  // With width 0, any horizontal movement counts as a long drag.
  return 0.0f;
}

// In a viewport 400 wide, a drag from 300 to 90 is long: 210 exceeds 200.
bool AssitanceScrollRect::CheckDragLong() const {
  return ContentSlideRegulator::IsDragLong(_startDragX, _endDragX, viewportWidth());
}

bool AssitanceScrollRect::IsFast() const { return ContentSlideRegulator::IsFast(_startDragX, _endDragX, _holdTime); }

}  // namespace Dox44::Utils

ENGINE_REGISTER_TYPE(Dox44::Utils::AssitanceScrollRect, "Dox44.Utils.AssitanceScrollRect") {
  t.Base<engine::ui::ScrollRect>();
}
