/*
 * Maps a pointer position on a track to a value between two limits, and maps that value back to
 * anchors for the fill and the handle. Presses and drags both go through UpdateFromPointer, which
 * yields a fraction from 0 to 1 that SetNormalizedValue scales to the limits. Set then clamps,
 * rounds if asked, redraws and notifies.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

namespace {
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
int AxisOf(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1; }
}  // namespace

void Slider::Set(float v, bool notify) {
  // Sorting the limits keeps std::clamp's precondition when minValue is the larger one, which
  // makes the slider run downwards.
  float clamped = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) clamped = std::round(clamped);
  if (clamped == value_) {
    // Redraws even for an unchanged value, because the limits or the direction may have changed
    // since and moved its normalized place.
    UpdateVisuals();
    return;
  }
  value_ = clamped;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
  if (minValue == maxValue) return 0.0f;
  return InverseLerp(minValue, maxValue, value_);
}
// With limits 10 and 20, a fraction of 0.25 gives 12.5, which wholeNumbers then rounds to 13.
void Slider::SetNormalizedValue(float v) { SetValue(minValue + (maxValue - minValue) * std::clamp(v, 0.0f, 1.0f)); }

void Slider::UpdateVisuals() {
  const int axis = AxisOf(direction);
  const float n = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    Vec2 amin(0, 0), amax(1, 1);
    // The fill grows from the end where the value starts: at n = 0.25 it covers 0 to 0.25, or 0.75
    // to 1 when reversed.
    if (Reversed(direction)) amin[axis] = 1 - n;
    else amax[axis] = n;
    fill->SetAnchors(amin, amax);
  }
  if (RectTransform* handle = handleRect.get()) {
    Vec2 amin(0, 0), amax(1, 1);
    // Equal anchors pin the handle to one point along the axis, while across it the anchors span
    // the track.
    amin[axis] = amax[axis] = Reversed(direction) ? 1 - n : n;
    handle->SetAnchors(amin, amax);
  }
}

void Slider::UpdateFromPointer(const PointerEventData& e) {
  // The track is the handle's parent (or the fill's), else the slider itself.
  RectTransform* track = nullptr;
  if (RectTransform* h = handleRect.get()) track = h->parentRectTransform();
  if (!track)
    if (RectTransform* f = fillRect.get()) track = f->parentRectTransform();
  if (!track) track = dynamic_cast<RectTransform*>(&transform());
  if (!track) return;
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, e.position, e.pressCamera(), local)) return;
  const int axis = AxisOf(direction);
  const Rect r = track->rect();
  const float size = axis == 0 ? r.width : r.height;
  if (size <= 0) return;
  // Subtracting the rect's lower edge makes the pivot irrelevant: with x = -100, width 200 and a
  // local position of 50, t is 0.75, or 0.25 once reversed.
  float t = (local[axis] - (axis == 0 ? r.x : r.y)) / size;
  t = std::clamp(t, 0.0f, 1.0f);
  SetNormalizedValue(Reversed(direction) ? 1 - t : t);
}

void Slider::Awake() {
  Selectable::Awake();
  UpdateVisuals();
}

void Slider::OnPointerDown(PointerEventData& e) {
  // The base call comes first to record the press and request selection before listeners hear of a
  // new value.
  Selectable::OnPointerDown(e);
  if (IsInteractable()) UpdateFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) UpdateFromPointer(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

ENGINE_REGISTER_TYPE(Slider, "Slider") {
  t.Base<Selectable>();
  t.Field("fillRect", &Slider::fillRect);
  t.Field("handleRect", &Slider::handleRect);
  t.Field("direction", &Slider::direction);
  t.Field("minValue", &Slider::minValue);
  t.Field("maxValue", &Slider::maxValue);
  t.Field("wholeNumbers", &Slider::wholeNumbers);
  t.Field("onValueChanged", &Slider::onValueChanged);
  t.FieldAccessor("value", [](Slider& s, float v) { s.SetValueWithoutNotify(v); }, [](const Slider& s) { return s.value(); });
  t.Method("SetValue", &Slider::SetValue);
}

}  // namespace engine::ui
