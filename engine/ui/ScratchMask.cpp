/*
 * Turns pointer input over a rect into strokes on a mask model that is made on first use. Input
 * comes in by one of two routes, picked by readsEveryPointer: the UI handlers of this element, or
 * the frame's raw events passed to the enabled covers. Both map the screen point to mask pixels
 * and end in StrokeTo, which joins it to that pointer's last point in strokes_. Stroke and Fill
 * copy paintIn to the model each time, while size, brush and thresholds are copied once, when the
 * model is made.
 */
#include "engine/ui/ScratchMask.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

// Once the model exists its size wins, so a later change of the rect or of the fields leaves the
// mapping consistent with the pixels. Before that each side falls back on its own: maskWidth 0
// with a rect 200.4 wide gives 200.
std::pair<int, int> ScratchMask::MaskSize() const {
  if (model_) return {model_->width(), model_->height()};
  const Vec2 size = rectTransform().rect().size();
  const int w = maskWidth > 0 ? maskWidth : static_cast<int>(std::lround(size.x));
  const int h = maskHeight > 0 ? maskHeight : static_cast<int>(std::lround(size.y));
  return {std::max(1, w), std::max(1, h)};  // as the model clamps them
}

ScratchMaskModel& ScratchMask::model() {
  if (!model_) {
    const auto [w, h] = MaskSize();
    model_ = std::make_unique<ScratchMaskModel>(w, h);
    model_->SetBrushRadius(brushRadius);
    model_->SetThresholds(thresholds);
    model_->SetRestoreThresholds(paintInThresholds);
    model_->SetRestoring(paintIn);
    // Silent while painting in: the model calls these listeners only when it isn't restoring, so
    // onProgress carries either thresholds or fractions, not both.
    model_->onProgress.push_back([this](float threshold, float) { onProgress.Invoke(threshold); });
    model_->onChanged.push_back([this](float fraction) {
      if (paintIn) onProgress.Invoke(fraction);
    });
    model_->onRestoreProgress.push_back([this](float threshold, float) { onPaintInThreshold.Invoke(threshold); });
  }
  return *model_;
}

void ScratchMask::ResetMask() { model().Reset(); }

void ScratchMask::Fill() {
  // The direction also decides which list the fill reports to: the erase thresholds, or with
  // paintIn the restore thresholds.
  model().SetRestoring(paintIn);
  model().Fill();
}

void ScratchMask::Stroke(std::span<const Vec2> points) {
  model().SetRestoring(paintIn);
  model().EraseStroke(points);
}

// A rect starting at x = -100, 200 wide, over a mask 400 wide maps local 0 to (0 + 100) / 200 *
// 400 = 200. Points beside the rect are not clamped, so a stroke that enters from outside keeps
// its true slope.
Vec2 ScratchMask::LocalToMask(Vec2 local) const {
  const Rect r = rectTransform().rect();
  if (r.width <= 0 || r.height <= 0) return {0, 0};
  const auto [w, h] = MaskSize();
  return {(local.x - r.x) / r.width * static_cast<float>(w), (local.y - r.y) / r.height * static_cast<float>(h)};
}

namespace {
std::vector<ScratchMask*>& Enabled() {
  static std::vector<ScratchMask*> list;
  return list;
}
}  // namespace

bool ScratchMask::ToMask(const PointerEventData& e, Vec2& maskPoint) {
  // Makes the model first, which fixes the size that LocalToMask scales by.
  model();
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), e.position, e.pressCamera(), local))
    return false;
  maskPoint = LocalToMask(local);
  return true;
}

bool ScratchMask::ScreenToMask(Vec2 screen, Vec2& maskPoint) {
  model();
  const Canvas* c = canvas();
  Vec2 local;
  // A raw event carries no press camera, so the canvas supplies it, or null when there is no
  // canvas.
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), screen, c ? c->eventCamera() : nullptr, local))
    return false;
  maskPoint = LocalToMask(local);
  return true;
}

void ScratchMask::StrokeTo(int pointerId, Vec2 p) {
  auto it = strokes_.find(pointerId);
  if (it == strokes_.end()) {
    const Vec2 points[] = {p};
    Stroke(points);
  } else {
    const Vec2 points[] = {it->second, p};
    Stroke(points);
  }
  // Looked up afresh, not written through the iterator: Stroke runs listeners, and one that
  // disables this cover empties the map.
  strokes_[pointerId] = p;
}

void ScratchMask::OnPointerDown(PointerEventData& e) {
  if (!CanScartch || readsEveryPointer) return;
  Vec2 p;
  if (!ToMask(e, p)) return;
  // Without this, a press could be joined by a line to the last point stored under the same
  // pointer id.
  strokes_.erase(e.pointerId);
  StrokeTo(e.pointerId, p);
}
void ScratchMask::OnDrag(PointerEventData& e) {
  if (readsEveryPointer) return;
  if (!CanScartch) {
    // The stroke ends here: a drag that goes on once erasing is back starts afresh.
    strokes_.erase(e.pointerId);
    if (model().IsStroking()) model().EndStroke();
    return;
  }
  Vec2 p;
  if (ToMask(e, p)) StrokeTo(e.pointerId, p);
}
void ScratchMask::OnPointerUp(PointerEventData& e) {
  if (!readsEveryPointer) strokes_.erase(e.pointerId);
}

void ScratchMask::OnEnable() {
  Graphic::OnEnable();
  // Joins whatever readsEveryPointer says, since the flag is tested for each event and may change
  // while enabled.
  Enabled().push_back(this);
}

void ScratchMask::OnDisable() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  strokes_.clear();
  // After enabling again, a finger that stayed down draws nothing on the raw route until its next
  // Down event.
  held_.clear();
  Graphic::OnDisable();
}

void ScratchMask::TakePointerEvents(std::span<const PointerEvent> events) {
  if (events.empty()) return;
  // A handler may enable or disable covers: walk a copy, skipping covers gone since.
  const std::vector<ScratchMask*> covers = Enabled();
  for (const PointerEvent& e : events) {
    for (ScratchMask* cover : covers) {
      const auto& now = Enabled();
      // The search compares addresses only, and a cover is dereferenced just when it is still
      // listed.
      if (std::find(now.begin(), now.end(), cover) == now.end() || !cover->readsEveryPointer) continue;
      cover->TakePointerEvent(e);
    }
  }
}

void ScratchMask::TakePointerEvent(const PointerEvent& e) {
  switch (e.kind) {
    case PointerEvent::Kind::Down:
      // Recorded even while CanScartch is clear, so a finger pressed then can begin a stroke when
      // the switch is set during its move.
      held_.insert(e.pointerId);
      strokes_.erase(e.pointerId);
      break;
    case PointerEvent::Kind::Move:
      if (!held_.count(e.pointerId)) return;  // a mouse moving with no button down
      break;
    case PointerEvent::Kind::Up:
      held_.erase(e.pointerId);
      strokes_.erase(e.pointerId);
      return;
  }
  if (!CanScartch) {
    // Nothing is read while the switch is clear; a finger still down starts afresh once it is set.
    strokes_.erase(e.pointerId);
    return;
  }
  Vec2 p;
  // A point that can't be mapped leaves the stored one in place, so the next mapped point is
  // joined across the gap.
  if (ScreenToMask(e.position, p)) StrokeTo(e.pointerId, p);
}
void ScratchMask::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

ENGINE_REGISTER_TYPE(ScratchMask, "ScratchMask") {
  t.Base<Graphic>();
  t.Field("maskWidth", &ScratchMask::maskWidth);
  t.Field("maskHeight", &ScratchMask::maskHeight);
  t.Field("brushRadius", &ScratchMask::brushRadius);
  t.Field("thresholds", &ScratchMask::thresholds);
  t.Field("CanScartch", &ScratchMask::CanScartch);
  t.Field("onProgress", &ScratchMask::onProgress);
  t.Field("paintIn", &ScratchMask::paintIn);
  t.Field("paintInThresholds", &ScratchMask::paintInThresholds);
  t.Field("onPaintInThreshold", &ScratchMask::onPaintInThreshold);
  t.Field("readsEveryPointer", &ScratchMask::readsEveryPointer);
  t.Method("ResetMask", &ScratchMask::ResetMask);
  t.Method("Fill", &ScratchMask::Fill);
}

}  // namespace engine::ui
