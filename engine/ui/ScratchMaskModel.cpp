#include "engine/ui/ScratchMaskModel.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

ScratchMaskModel::ScratchMaskModel(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      alpha_(static_cast<size_t>(width_) * height_, kOpaque) {}

uint8_t ScratchMaskModel::AlphaAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return alpha_[static_cast<size_t>(y) * width_ + x];
}

void ScratchMaskModel::SetBrushRadius(float radius) { brushRadius_ = std::max(0.0f, radius); }

void ScratchMaskModel::EraseSegment(Vec2 a, Vec2 b) {
  const float r = brushRadius_;
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - r)));
  const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + r)));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - r)));
  const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + r)));
  if (x0 > x1 || y0 > y1) return;

  const Vec2 ab = b - a;
  const float lengthSquared = glm::dot(ab, ab);
  const float r2 = r * r;
  bool changed = false;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      uint8_t& pixel = alpha_[static_cast<size_t>(y) * width_ + x];
      if (pixel == 0) continue;
      const Vec2 p(x + 0.5f, y + 0.5f);
      const float t =
          lengthSquared > 0.0f ? std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
      const Vec2 d = p - (a + ab * t);
      if (glm::dot(d, d) <= r2) {
        pixel = 0;
        ++erased_;
        changed = true;
      }
    }
  }
  if (changed) ++revision_;
}

void ScratchMaskModel::EraseStroke(std::span<const Vec2> points) {
  if (points.empty()) return;
  if (points.size() == 1) EraseSegment(points[0], points[0]);
  for (size_t i = 1; i < points.size(); ++i) EraseSegment(points[i - 1], points[i]);
  ReportProgress();
}

void ScratchMaskModel::BeginStroke(Vec2 point) {
  stroking_ = true;
  lastPoint_ = point;
  EraseSegment(point, point);
  ReportProgress();
}

void ScratchMaskModel::ContinueStroke(Vec2 point) {
  if (!stroking_) {
    BeginStroke(point);
    return;
  }
  EraseSegment(lastPoint_, point);
  lastPoint_ = point;
  ReportProgress();
}

void ScratchMaskModel::EndStroke() { stroking_ = false; }

float ScratchMaskModel::ErasedFraction() const {
  return static_cast<float>(erased_) / static_cast<float>(alpha_.size());
}

void ScratchMaskModel::SetThresholds(std::vector<float> thresholds) {
  std::sort(thresholds.begin(), thresholds.end());
  thresholds_ = std::move(thresholds);
  reported_.assign(thresholds_.size(), false);
  // Thresholds already passed count as reported: they were reached before anyone asked.
  const float fraction = ErasedFraction();
  for (size_t i = 0; i < thresholds_.size(); ++i) reported_[i] = erased_ > 0 && fraction >= thresholds_[i];
}

void ScratchMaskModel::ReportProgress() {
  const float fraction = ErasedFraction();
  for (size_t i = 0; i < thresholds_.size(); ++i) {
    if (reported_[i] || fraction < thresholds_[i]) continue;
    reported_[i] = true;
    // A copy, so that a listener may add or remove listeners.
    const auto listeners = onProgress;
    for (const auto& listener : listeners) {
      if (listener) listener(thresholds_[i], fraction);
    }
  }
}

void ScratchMaskModel::Reset() {
  std::fill(alpha_.begin(), alpha_.end(), kOpaque);
  erased_ = 0;
  stroking_ = false;
  reported_.assign(thresholds_.size(), false);
  ++revision_;
}

}  // namespace engine::ui
