#include "engine/ui/ScratchMask.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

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
  model().SetRestoring(paintIn);
  model().Fill();
}

void ScratchMask::Stroke(std::span<const Vec2> points) {
  model().SetRestoring(paintIn);
  model().EraseStroke(points);
}

Vec2 ScratchMask::LocalToMask(Vec2 local) const {
  const Rect r = rectTransform().rect();
  if (r.width <= 0 || r.height <= 0) return {0, 0};
  const auto [w, h] = MaskSize();
  return {(local.x - r.x) / r.width * static_cast<float>(w), (local.y - r.y) / r.height * static_cast<float>(h)};
}

bool ScratchMask::ToMask(const PointerEventData& e, Vec2& maskPoint) {
  model();
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), e.position, e.pressCamera(), local))
    return false;
  maskPoint = LocalToMask(local);
  return true;
}

void ScratchMask::OnPointerDown(PointerEventData& e) {
  if (!CanScartch) return;
  Vec2 p;
  if (!ToMask(e, p)) return;
  const Vec2 points[] = {p};
  Stroke(points);
  strokes_[e.pointerId] = p;
}
void ScratchMask::OnDrag(PointerEventData& e) {
  if (!CanScartch) {
    // The stroke ends here: a drag that goes on once erasing is back starts afresh.
    strokes_.erase(e.pointerId);
    if (model().IsStroking()) model().EndStroke();
    return;
  }
  Vec2 p;
  if (!ToMask(e, p)) return;
  auto it = strokes_.find(e.pointerId);
  if (it == strokes_.end()) {
    const Vec2 points[] = {p};
    Stroke(points);
  } else {
    const Vec2 points[] = {it->second, p};
    Stroke(points);
  }
  strokes_[e.pointerId] = p;
}
void ScratchMask::OnPointerUp(PointerEventData& e) { strokes_.erase(e.pointerId); }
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
  t.Method("ResetMask", &ScratchMask::ResetMask);
  t.Method("Fill", &ScratchMask::Fill);
}

}  // namespace engine::ui
