/*
 * Turns pointer callbacks, and raw touches for the pinch, into selection, movement, scaling and
 * swipe events on the object that carries the component. Selection, drag and swipe react to
 * handler calls, while long press and pinch also keep state that Update advances each frame.
 * Selection goes through the current UISystem, and the component's own flag follows from the
 * select and deselect callbacks. The components share no state with each other, and the
 * registrations at the end expose their settings and events by name.
 */
#include "engine/ui/Gestures.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

// ---- select ----
void SelectGesture::OnPointerDown(PointerEventData& e) {
  // The press only asks for the selection; selected_ changes in OnSelect and OnDeselect, so it is
  // not set here.
  if (UISystem* s = UISystem::Current()) s->SetSelectedGameObject(&object(), &e);
}
void SelectGesture::OnPointerUp(PointerEventData& e) {
  if (!deselectOnRelease) return;
  UISystem* s = UISystem::Current();
  // The selection may have moved to another object during the press; clearing it without this
  // check would deselect that one.
  if (s && s->currentSelectedGameObject() == &object()) s->SetSelectedGameObject(nullptr, &e);
}
void SelectGesture::OnSelect(PointerEventData*) {
  selected_ = true;
  onSelected.Invoke();
}
void SelectGesture::OnDeselect(PointerEventData*) {
  selected_ = false;
  onDeselected.Invoke();
}
void SelectGesture::Deselect() {
  UISystem* s = UISystem::Current();
  if (s && s->currentSelectedGameObject() == &object()) s->SetSelectedGameObject(nullptr);
}

// ---- long press ----
void LongPressGesture::OnPointerDown(PointerEventData&) {
  // Each press starts the count from zero and allows one more firing.
  held_ = true;
  fired_ = false;
  heldFor_ = 0;
}
void LongPressGesture::OnPointerUp(PointerEventData&) { held_ = false; }
// Leaving the item ends the hold for good: only a new press sets held_ again, so sliding back does
// not resume the count.
void LongPressGesture::OnPointerExit(PointerEventData&) { held_ = false; }
void LongPressGesture::Update() {
  if (!held_ || fired_) return;
  heldFor_ += Time::unscaledDeltaTime();
  // The small tolerance absorbs rounding in the summed frame times, which could otherwise delay
  // the event by a frame.
  if (heldFor_ + 1e-4f >= duration) {
    // held_ stays true, so isHeld() still reports the press after the event; fired_ is what stops
    // a second one.
    fired_ = true;
    onLongPress.Invoke();
  }
}

// ---- finger drag ----
bool FingerDragGesture::MoveBy(const PointerEventData& e) {
  // A rect transform moves in its parent's local units; any other transform moves in world space,
  // further below.
  if (auto* rt = dynamic_cast<RectTransform*>(&transform())) {
    RectTransform* parent = rt->parentRectTransform();
    if (!parent) return false;
    Vec2 now, before;
    const Camera* cam = e.pressCamera();
    // The previous pointer position is rebuilt as position - delta and both points are converted,
    // so the parent's scale is accounted for: under a parent drawn at twice its size, 10 pixels
    // move the item 5 units.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, e.position, cam, now) ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, e.position - e.delta, cam, before))
      return false;
    rt->SetAnchoredPosition(rt->anchoredPosition() + (now - before));
    return true;
  }
  Camera* cam = e.pressCamera() ? e.pressCamera() : Camera::main();
  if (!cam) return false;
  Transform& t = transform();
  // Both screen points are projected at the object's own depth, because under a perspective camera
  // the same pixel step covers more world distance further away.
  const float depth = cam->WorldToScreenPoint(t.position()).z;
  const Vec3 now = cam->ScreenToWorldPoint(Vec3(e.position, depth));
  const Vec3 before = cam->ScreenToWorldPoint(Vec3(e.position - e.delta, depth));
  t.SetPosition(t.position() + (now - before));
  return true;
}
void FingerDragGesture::OnBeginDrag(PointerEventData&) {
  // A drag that begins while dragging is off stays ignored to its end, even if dragEnabled is
  // switched on midway.
  if (!dragEnabled) return;
  dragging_ = true;
  onDragBegin.Invoke();
}
void FingerDragGesture::OnDrag(PointerEventData& e) {
  // Switching dragEnabled off during a drag pauses the movement without ending it. Movement made
  // meanwhile is not caught up, since MoveBy applies just the current delta.
  if (dragging_ && dragEnabled) MoveBy(e);
}
void FingerDragGesture::OnEndDrag(PointerEventData&) {
  // Keeps the events paired: onDragEnd fires only after an onDragBegin.
  if (!dragging_) return;
  dragging_ = false;
  onDragEnd.Invoke();
}

// ---- pinch ----
void PinchScaleGesture::Update() {
  // Lifting a finger clears both flags, so the next two-finger touch is judged afresh.
  if (!scaleEnabled || Input::touchCount() < 2) {
    pinching_ = false;
    elsewhere_ = false;
    return;
  }
  // Once refused, the touch stays refused until a finger lifts, even if the fingers slide onto
  // this item.
  if (elsewhere_) return;
  const Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
  const float d = glm::distance(a.position, b.position);
  if (!pinching_) {
    // Only the item drawn on top under the fingers scales.
    if (UISystem* ui = UISystem::Current()) {
      const RaycastResult hit = ui->Raycast((a.position + b.position) * 0.5f);
      if (!hit.gameObject || !hit.gameObject->IsChildOf(&object())) {
        elsewhere_ = true;
        return;
      }
    }
    // Fingers at the same point give distance 0, which cannot serve as a divisor; pinching_ then
    // stays false and the next frame tries again.
    pinching_ = d > 0;
    startDistance_ = d;
    startScale_ = transform().localScale();
    return;
  }
  if (startDistance_ <= 0) return;
  const float ratio = d / startDistance_;
  // The magnitude is used because a mirrored item has a negative x scale; a zero scale counts as
  // 1.
  const float base = std::abs(startScale_.x) > 0 ? std::abs(startScale_.x) : 1.0f;
  const float target = std::clamp(base * ratio, minScale, maxScale);
  // Scaling by a factor keeps signs and the x to y proportion. With a start scale of 1.5 and
  // fingers going from 100 to 300 pixels apart, 4.5 is clamped to 3, so the factor is 2.
  const float factor = target / base;
  const Vec3 scale = startScale_ * Vec3(factor, factor, 1.0f);
  if (scale != transform().localScale()) {
    transform().SetLocalScale(scale);
    onScaleChanged.Invoke(target);
  }
}

// ---- swipe ----
void SwipeGesture::OnBeginDrag(PointerEventData&) {}
// The swipe is judged from press to release alone, so movement in between needs no work.
void SwipeGesture::OnDrag(PointerEventData&) {}
void SwipeGesture::OnEndDrag(PointerEventData& e) {
  const Vec2 d = e.position - e.pressPosition;
  lastVertical_ = d.y;
  // Sent for every released drag, also one too short to count as a swipe.
  onVerticalMovement.Invoke(d.y);
  if (glm::length(d) < minDistance) return;
  // The longer axis decides and a tie goes to the horizontal: (-30, 80) is Up, (60, 60) is Right.
  Direction dir = std::abs(d.x) >= std::abs(d.y) ? (d.x < 0 ? Direction::Left : Direction::Right)
                                                 : (d.y < 0 ? Direction::Down : Direction::Up);
  onSwipe.Invoke(static_cast<int>(dir));
}

// ---- constraint ----
void AnchoredPositionConstraint::Apply() {
  auto* rt = dynamic_cast<RectTransform*>(&transform());
  if (!rt) return;
  Vec2 p = rt->anchoredPosition();
  // std::clamp is undefined when the lower bound exceeds the upper, so the corners are sorted
  // first: min.x 10 with max.x -10 still limits x to -10..10.
  if (constrainX) p.x = std::clamp(p.x, std::min(min.x, max.x), std::max(min.x, max.x));
  if (constrainY) p.y = std::clamp(p.y, std::min(min.y, max.y), std::max(min.y, max.y));
  // Written only on a change, so an item resting inside the box does not go through the setter
  // every frame.
  if (p != rt->anchoredPosition()) rt->SetAnchoredPosition(p);
}

ENGINE_REGISTER_TYPE(SelectGesture, "SelectGesture") {
  t.Base<Behaviour>();
  t.Field("deselectOnRelease", &SelectGesture::deselectOnRelease);
  t.Field("onSelected", &SelectGesture::onSelected);
  t.Field("onDeselected", &SelectGesture::onDeselected);
  t.Method("Deselect", &SelectGesture::Deselect);
}
ENGINE_REGISTER_TYPE(LongPressGesture, "LongPressGesture") {
  t.Base<Behaviour>();
  t.Field("duration", &LongPressGesture::duration);
  t.Field("onLongPress", &LongPressGesture::onLongPress);
}
ENGINE_REGISTER_TYPE(FingerDragGesture, "FingerDragGesture") {
  t.Base<Behaviour>();
  t.Field("dragEnabled", &FingerDragGesture::dragEnabled);
  t.Field("onDragBegin", &FingerDragGesture::onDragBegin);
  t.Field("onDragEnd", &FingerDragGesture::onDragEnd);
}
ENGINE_REGISTER_TYPE(PinchScaleGesture, "PinchScaleGesture") {
  t.Base<Behaviour>();
  t.Field("minScale", &PinchScaleGesture::minScale);
  t.Field("maxScale", &PinchScaleGesture::maxScale);
  t.Field("scaleEnabled", &PinchScaleGesture::scaleEnabled);
  t.Field("onScaleChanged", &PinchScaleGesture::onScaleChanged);
}
ENGINE_REGISTER_TYPE(SwipeGesture, "SwipeGesture") {
  t.Base<Behaviour>();
  t.Field("minDistance", &SwipeGesture::minDistance);
  t.Field("onSwipe", &SwipeGesture::onSwipe);
  t.Field("onVerticalMovement", &SwipeGesture::onVerticalMovement);
}
ENGINE_REGISTER_TYPE(AnchoredPositionConstraint, "AnchoredPositionConstraint") {
  t.Base<Behaviour>();
  t.Field("min", &AnchoredPositionConstraint::min);
  t.Field("max", &AnchoredPositionConstraint::max);
  t.Field("constrainX", &AnchoredPositionConstraint::constrainX);
  t.Field("constrainY", &AnchoredPositionConstraint::constrainY);
}

}  // namespace engine::ui
