/*
 * Turns pointer drags and assigned numbers into a position from 0 to 1 and shows it through the
 * handle's anchors. Set is the one path by which value_ changes, so clamping, snapping and
 * notification all happen there. Beginning a drag records where the handle was grabbed; later drag
 * events subtract that offset before converting the pointer's place on the track into a value.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

namespace {
int AxisOf(Scrollbar::Direction d) {
  return d == Scrollbar::Direction::LeftToRight || d == Scrollbar::Direction::RightToLeft ? 0 : 1;
}
bool Reversed(Scrollbar::Direction d) {
  return d == Scrollbar::Direction::RightToLeft || d == Scrollbar::Direction::TopToBottom;
}
}  // namespace

void Scrollbar::Set(float v, bool notify) {
  float c = std::clamp(v, 0.0f, 1.0f);
  // Snaps to evenly spaced stops, both ends included: with 5 steps, 0.6 becomes round(2.4) / 4 =
  // 0.5. Requiring more than 1 step keeps the divisor above zero.
  if (numberOfSteps > 1) c = std::round(c * (numberOfSteps - 1)) / (numberOfSteps - 1);
  if (c == value_) return;
  value_ = c;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}
void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }
void Scrollbar::SetSize(float s) {
  size_ = std::clamp(s, 0.0f, 1.0f);
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  RectTransform* h = handleRect.get();
  if (!h) return;
  const int axis = AxisOf(direction);
  // The handle travels only over the part of the track it leaves free: size 0.2 and value 0.5 give
  // anchors 0.4 to 0.6.
  const float start = (1 - size_) * (Reversed(direction) ? 1 - value_ : value_);
  Vec2 amin(0, 0), amax(1, 1);
  amin[axis] = start;
  amax[axis] = start + size_;
  h->SetAnchors(amin, amax);
}

void Scrollbar::Awake() {
  Selectable::Awake();
  UpdateVisuals();
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
  // A press outside the handle keeps this zero offset, so the handle centres on the pointer.
  dragOffset_ = {0, 0};
  RectTransform* h = handleRect.get();
  if (!h) return;
  Vec2 local;
  if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*h, e.pressPosition, e.pressCamera(), local) &&
      h->rect().Contains(local))
    dragOffset_ = local - h->rect().center();
}

void Scrollbar::OnDrag(PointerEventData& e) {
  RectTransform* h = handleRect.get();
  if (!IsInteractable() || !h) return;
  RectTransform* track = h->parentRectTransform();
  if (!track) return;
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, e.position, e.pressCamera(), local)) return;
  const int axis = AxisOf(direction);
  const Rect r = track->rect();
  const float trackSize = r.size()[axis] * (1 - size_);
  if (trackSize <= 0) return;
  // Half the handle's length turns its centre into its lower edge: on a track 200 long with size
  // 0.2, a pointer 100 from the start gives 100 - 20 = 80 of 160, so 0.5.
  const float handleCorner = local[axis] - dragOffset_[axis] - r.min()[axis] - r.size()[axis] * size_ * 0.5f;
  const float t = std::clamp(handleCorner / trackSize, 0.0f, 1.0f);
  SetValue(Reversed(direction) ? 1 - t : t);
}

ENGINE_REGISTER_TYPE(Scrollbar, "Scrollbar") {
  t.Base<Selectable>();
  t.Field("handleRect", &Scrollbar::handleRect);
  t.Field("direction", &Scrollbar::direction);
  t.Field("numberOfSteps", &Scrollbar::numberOfSteps);
  t.Field("onValueChanged", &Scrollbar::onValueChanged);
  t.FieldAccessor("value", [](Scrollbar& s, float v) { s.SetValueWithoutNotify(v); },
                  [](const Scrollbar& s) { return s.value(); });
  t.FieldAccessor("size", [](Scrollbar& s, float v) { s.SetSize(v); }, [](const Scrollbar& s) { return s.size(); });
}

}  // namespace engine::ui
