/*
 * Scrolls a content rect within a view rect by moving the content's anchored position. Dragging,
 * the wheel, the normalized setters and the per-frame update each work out a position and pass it
 * to SetContentPosition, which holds locked axes still, refreshes the scrollbars and raises
 * onValueChanged. Bounds measures both rects in view space, and CalculateOffset turns that into
 * the correction that closes a gap at an edge. While dragging_ is set LateUpdate measures
 * velocity; afterwards it uses it up by coasting or springing back.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Scrollbar.h"

namespace engine::ui {

namespace {
// Squeezes an overshoot so that it approaches the view size but never reaches it, keeping its
// sign. An overshoot of 100 in a view of 100 shows as (1 - 1 / 1.55) * 100, about 35.5.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}
// One step of a critically damped spring, with a polynomial in place of the exponential. The
// caller keeps velocity between steps, and dt must be above 0 because the overshoot branch divides
// by it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True when the step passed the target: going from 0 to 10, a result of 10.4 becomes 10 with
  // velocity 0.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = (out - target) / dt;
  }
  return out;
}
}  // namespace

RectTransform* ScrollRect::ViewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return dynamic_cast<RectTransform*>(&transform());
}

void ScrollRect::Bounds(Rect& view, Rect& cb) const {
  RectTransform* v = ViewRect();
  RectTransform* c = content.get();
  view = v ? v->rect() : Rect();
  // With either rect missing both results are equal, so nothing counts as hidden or out of place.
  if (!v || !c) {
    cb = view;
    return;
  }
  const Mat4 toView = v->CachedWorldToLocal() * c->CachedLocalToWorld();
  // An upright box around all the corners, so scaled or rotated content is enclosed too.
  Vec2 lo(1e30f), hi(-1e30f);
  for (const Vec3& corner : c->GetLocalCorners()) {
    const Vec2 p(toView * Vec4(corner, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Content smaller than the view is treated as view-sized around the content's pivot.
  const Vec2 pivot = c->pivot();
  for (int i = 0; i < 2; ++i) {
    // In a view of 0..100, content at 40..100 with pivot 1 has an excess of 40, all added below:
    // it becomes 0..100 and rests at the top.
    const float excess = view.size()[i] - (hi[i] - lo[i]);
    if (excess > 0) {
      lo[i] -= excess * pivot[i];
      hi[i] += excess * (1 - pivot[i]);
    }
  }
  cb = Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset(0, 0);
  if (movementType == MovementType::Unrestricted) return offset;
  Rect view, cb;
  Bounds(view, cb);
  const bool axes[2] = {horizontal, vertical};
  for (int i = 0; i < 2; ++i) {
    if (!axes[i]) continue;
    const float lo = cb.min()[i] + delta[i], hi = cb.max()[i] + delta[i];
    // View 0..100, content -50..150 and a delta of 70 give 20..220, so the offset is -20. The
    // small tolerance stops rounding noise from causing endless corrections. One branch is enough,
    // as Bounds makes the content at least as large as the view.
    if (lo > view.min()[i] + 1e-3f) offset[i] = view.min()[i] - lo;
    else if (hi < view.max()[i] - 1e-3f) offset[i] = view.max()[i] - hi;
  }
  return offset;
}

Vec2 ScrollRect::normalizedPosition() const {
  Rect view, cb;
  Bounds(view, cb);
  Vec2 out(0, 0);
  for (int i = 0; i < 2; ++i) {
    const float hidden = cb.size()[i] - view.size()[i];
    if (hidden <= 1e-3f) out[i] = view.min()[i] > cb.min()[i] + 1e-3f ? 1.0f : 0.0f;
    else out[i] = (view.min()[i] - cb.min()[i]) / hidden;
  }
  return out;
}

void ScrollRect::SetAxisNormalized(int axis, float v) {
  RectTransform* c = content.get();
  if (!c) return;
  Rect view, cb;
  Bounds(view, cb);
  const float hidden = cb.size()[axis] - view.size()[axis];
  // The inverse of normalizedPosition: with 100 hidden and the view starting at 0, v = 0.25 puts
  // the content's lower edge at -25.
  const float wantedMin = view.min()[axis] - v * hidden;
  // The move in view space, taken back into the content parent's space.
  Vec3 shiftView(0, 0, 0);
  shiftView[axis] = wantedMin - cb.min()[axis];
  RectTransform* vr = ViewRect();
  // The fourth component is 0 because this is a displacement, which must not pick up the view's
  // position.
  Vec3 worldShift = Vec3(vr->CachedLocalToWorld() * Vec4(shiftView, 0.0f));
  Vec3 parentShift = c->parent() ? c->parent()->InverseTransformDirection(worldShift) / c->parent()->lossyScale()
                                 : worldShift;
  if (std::abs(parentShift[axis]) < 1e-4f) return;
  Vec2 pos = c->anchoredPosition();
  pos += Vec2(parentShift);
  SetContentPosition(pos);
  // Otherwise leftover speed would carry the content away from the position just set.
  velocity_ = {0, 0};
}

void ScrollRect::SetNormalizedPosition(Vec2 v) {
  SetAxisNormalized(0, v.x);
  // Measures again after the x move, so listeners may be called once for each axis.
  SetAxisNormalized(1, v.y);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetAxisNormalized(0, v); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetAxisNormalized(1, v); }

void ScrollRect::SetContentPosition(Vec2 pos) {
  RectTransform* c = content.get();
  if (!c) return;
  const Vec2 cur = c->anchoredPosition();
  if (!horizontal) pos.x = cur.x;
  if (!vertical) pos.y = cur.y;
  if (pos != cur) c->SetAnchoredPosition(pos);
  // Runs even when the position stays, because a resized view or content also changes the
  // scrollbars and the normalized position.
  AfterMove();
}

void ScrollRect::AfterMove() {
  const Vec2 n = normalizedPosition();
  Rect view, cb;
  Bounds(view, cb);
  if (Scrollbar* h = horizontalScrollbar.get()) {
    // The handle takes the visible share: a view of 100 over content of 400 gives 0.25.
    h->SetSize(cb.width > 0 ? std::clamp(view.width / cb.width, 0.0f, 1.0f) : 1.0f);
    h->SetValueWithoutNotify(n.x);
  }
  if (Scrollbar* v = verticalScrollbar.get()) {
    v->SetSize(cb.height > 0 ? std::clamp(view.height / cb.height, 0.0f, 1.0f) : 1.0f);
    v->SetValueWithoutNotify(n.y);
  }
  // Compared with the last reported value, not the last frame's, so slow movement adds up until it
  // is reported. The value is stored before the call, so a listener that scrolls again is compared
  // with the new one.
  if (glm::length(n - lastReported_) > 1e-5f) {
    lastReported_ = n;
    onValueChanged.Invoke(n);
  }
}

void ScrollRect::Start() {
  // Seeds both references, so the starting position is neither reported as a change nor measured
  // as speed.
  lastReported_ = normalizedPosition();
  if (content) prevPosition_ = content->anchoredPosition();
}

// A press stops a coasting content at once, before any drag begins.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* v = ViewRect();
  if (!v || !content) return;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, e.position, e.pressCamera(), pointerStart_)) return;
  contentStart_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* v = ViewRect();
  if (!dragging_ || !v || !content) return;
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, e.position, e.pressCamera(), local)) return;
  // Always taken from where the drag began, so limits applied on earlier events don't build up
  // into an error.
  Vec2 pos = contentStart_ + (local - pointerStart_);
  const Vec2 offset = CalculateOffset(pos - content->anchoredPosition());
  pos += offset;
  if (movementType == MovementType::Elastic) {
    Rect view, cb;
    Bounds(view, cb);
    for (int i = 0; i < 2; ++i)
      if (offset[i] != 0) pos[i] -= RubberDelta(offset[i], view.size()[i]);
  }
  SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!content) return;
  Vec2 delta = e.scrollDelta;
  delta.y *= -1;
  // A view that scrolls on one axis takes the larger wheel component, so a sideways wheel can move
  // a vertical list.
  if (vertical && !horizontal && std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
  if (horizontal && !vertical && std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
  Vec2 pos = content->anchoredPosition() + delta * scrollSensitivity;
  // Only Clamped stops here; an Elastic overshoot is pulled back by LateUpdate.
  if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - content->anchoredPosition());
  SetContentPosition(pos);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  // Unscaled time keeps the motion running while game time is slowed or paused.
  const float dt = Time::unscaledDeltaTime();
  const Vec2 offset = CalculateOffset(Vec2(0));
  Vec2 pos = c->anchoredPosition();
  if (!dragging_ && dt > 0 && (offset != Vec2(0) || velocity_ != Vec2(0))) {
    for (int i = 0; i < 2; ++i) {
      if (movementType == MovementType::Elastic && offset[i] != 0) {
        float speed = velocity_[i];
        pos[i] = SmoothDamp(pos[i], pos[i] + offset[i], speed, elasticity, dt);
        velocity_[i] = std::abs(speed) < 1 ? 0 : speed;
      } else if (inertia) {
        // The rate is the share of speed kept per second, whatever the frame rate: 0.25 over half
        // a second keeps 0.5.
        velocity_[i] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity_[i]) < 1) velocity_[i] = 0;
        pos[i] += velocity_[i] * dt;
      } else {
        velocity_[i] = 0;
      }
    }
    if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition());
    SetContentPosition(pos);
  }
  if (dragging_ && inertia && dt > 0) {
    const Vec2 v = (c->anchoredPosition() - prevPosition_) / dt;
    // Blends in a share of dt * 10 to even out jerky input: a frame of 0.02 s counts for a fifth,
    // and one of 0.1 s or more replaces the old speed.
    velocity_ = glm::mix(velocity_, v, std::min(1.0f, dt * 10));
  }
  // Taken after this frame's moves, so the next difference covers only what happens from here on.
  prevPosition_ = c->anchoredPosition();
}

ENGINE_REGISTER_TYPE(ScrollRect, "ScrollRect") {
  t.Base<Behaviour>();
  t.Field("content", &ScrollRect::content);
  t.Field("viewport", &ScrollRect::viewport);
  t.Field("horizontal", &ScrollRect::horizontal);
  t.Field("vertical", &ScrollRect::vertical);
  t.Field("movementType", &ScrollRect::movementType);
  t.Field("elasticity", &ScrollRect::elasticity);
  t.Field("inertia", &ScrollRect::inertia);
  t.Field("decelerationRate", &ScrollRect::decelerationRate);
  t.Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
  t.Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar);
  t.Field("verticalScrollbar", &ScrollRect::verticalScrollbar);
  t.Field("onValueChanged", &ScrollRect::onValueChanged);
}

}  // namespace engine::ui
