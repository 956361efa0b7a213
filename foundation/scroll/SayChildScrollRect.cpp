/*
 * Decides at the start of a drag who owns it and keeps that choice in _isSelf, so the later
 * handlers send the drag to the same view. Without an outer scroll view, a drag this view does not
 * keep is dropped.
 */
#include "foundation/scroll/SayChildScrollRect.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"

namespace Dox44::Utils {

void SayChildScrollRect::Start() {
  ScrollRect::Start();
  // Read once here; a later change of vertical does not alter the axis used for the choice.
  IsVertical = vertical;
  // Starting from the parent keeps this view out of the search.
  engine::SceneObject* up = object().parent();
  _parentScroll = up ? up->GetComponentInParent<engine::ui::ScrollRect>() : nullptr;
}

void SayChildScrollRect::OnBeginDrag(engine::ui::PointerEventData& e) {
  // The first finger's movement since the last frame decides; without a finger it goes to the parent.
  engine::Vec2 d{0, 0};
  if (engine::Input::touchCount() > 0) d = engine::Input::GetTouch(0).deltaPosition;
  // Strict comparisons send a tie to the parent; a vertical view keeps (3, -8) because 3 < 8.
  const bool own = IsVertical ? std::abs(d.x) < std::abs(d.y) : std::abs(d.x) > std::abs(d.y);
  _isSelf = own;
  if (_isSelf) {
    ScrollRect::OnBeginDrag(e);
  } else if (auto* p = _parentScroll.get()) {
    p->OnBeginDrag(e);
  }
}

void SayChildScrollRect::OnDrag(engine::ui::PointerEventData& e) {
  if (_isSelf) {
    ScrollRect::OnDrag(e);
  } else if (auto* p = _parentScroll.get()) {
    p->OnDrag(e);
  }
}

void SayChildScrollRect::OnEndDrag(engine::ui::PointerEventData& e) {
  if (!_isSelf) {
    if (auto* p = _parentScroll.get()) p->OnEndDrag(e);
    return;
  }
  // Raised only for drags this view kept.
  OnDragEnd.Invoke();
  ScrollRect::OnEndDrag(e);
}

}  // namespace Dox44::Utils

ENGINE_REGISTER_TYPE(Dox44::Utils::SayChildScrollRect, "Dox44.Utils.SayChildScrollRect") {
  t.Base<engine::ui::ScrollRect>();
}
