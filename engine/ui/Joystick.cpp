/*
 * Turns pointer presses and drags into a knob offset held within a circle. Presses and drags go
 * through MoveTo to SetOffset, which stores the offset, moves the knob and then raises the event.
 * A release queues a recentring for the end of the frame.
 */
#include "engine/ui/Joystick.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

Vec2 Joystick::direction() const {
  if (radius <= 0) return {0, 0};
  const Vec2 d = offset_ / radius;
  // Past the dead zone the value is not rescaled: with radius 100 and deadZone 0.2, an offset of
  // 10 reads 0 and one of 30 reads 0.3.
  return glm::length(d) < deadZone ? Vec2(0) : d;
}

void Joystick::SetOffset(Vec2 offset) {
  const float len = glm::length(offset);
  // Keeps the direction and cuts the length: (300, 400) with radius 100 becomes (60, 80).
  if (len > radius && len > 0) offset *= radius / len;
  if (offset == offset_) return;
  offset_ = offset;
  if (RectTransform* k = knob.get()) k->SetAnchoredPosition(offset_);
  onValueChanged.Invoke(direction());
}

void Joystick::MoveTo(const PointerEventData& e) {
  auto* rt = dynamic_cast<RectTransform*>(&transform());
  if (!rt) return;
  Vec2 local;
  if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, e.position, e.pressCamera(), local))
    SetOffset(local - rt->rect().center());
}

void Joystick::OnPointerDown(PointerEventData& e) {
  held_ = true;
  ++presses_;
  MoveTo(e);
}
void Joystick::OnDrag(PointerEventData& e) { MoveTo(e); }
void Joystick::OnPointerUp(PointerEventData&) {
  held_ = false;
  Ref<Joystick> self(this);
  // After a second press and release in the same frame held_ is false again, so the press count
  // tells the first callback that it is outdated. The Ref covers a stick destroyed before the
  // callback runs.
  const uint64_t press = presses_;
  Runtime::Current().CallAtEndOfFrame([self, press] {
    Joystick* stick = self.get();
    if (stick && !stick->held_ && stick->presses_ == press) stick->SetOffset({0, 0});
  });
}
void Joystick::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

ENGINE_REGISTER_TYPE(Joystick, "Joystick") {
  t.Base<Behaviour>();
  t.Field("knob", &Joystick::knob);
  t.Field("radius", &Joystick::radius);
  t.Field("deadZone", &Joystick::deadZone);
  t.Field("onValueChanged", &Joystick::onValueChanged);
}

}  // namespace engine::ui
