/*
 * Keeps one byte per pixel, either 0 or 255, and a running count of the zeros, so the erased
 * fraction needs no scan. Strokes and fills write pixels and then call ReportProgress, which
 * checks the sorted thresholds against their flags and tells the listeners. Code that writes
 * pixels must keep erased_ and revision_ in step, and each flag list must keep the length of its
 * threshold list.
 */
#include "engine/ui/ScratchMaskModel.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine::ui {

// The sides are declared before the pixels, so the buffer is sized from the clamped values. It
// holds at least one pixel, which keeps ErasedFraction from dividing by zero.
ScratchMaskModel::ScratchMaskModel(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      alpha_(static_cast<size_t>(width_) * height_, kOpaque) {}

uint8_t ScratchMaskModel::AlphaAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return alpha_[static_cast<size_t>(y) * width_ + x];
}

// With radius 0 a stroke changes only pixels whose centre lies exactly on its path.
void ScratchMaskModel::SetBrushRadius(float radius) { brushRadius_ = std::max(0.0f, radius); }

bool ScratchMaskModel::StrokeSegment(Vec2 a, Vec2 b) {
  const float r = brushRadius_;
  // The box around the capsule, cut to the mask. With radius 20, a stroke from (30, 30) to (50,
  // 30) visits x 10 to 70 and y 10 to 50.
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - r)));
  const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + r)));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - r)));
  const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + r)));
  if (x0 > x1 || y0 > y1) return false;

  const uint8_t from = restoring_ ? 0 : kOpaque;
  const uint8_t to = restoring_ ? kOpaque : 0;
  const int step = restoring_ ? -1 : 1;
  const Vec2 ab = b - a;
  const float lengthSquared = glm::dot(ab, ab);
  const float r2 = r * r;
  bool changed = false;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      uint8_t& pixel = alpha_[static_cast<size_t>(y) * width_ + x];
      // Pixels already in the wanted state are skipped, so overlapping strokes count each pixel
      // once in erased_.
      if (pixel != from) continue;
      const Vec2 p(x + 0.5f, y + 0.5f);
      // Position of the nearest point along the segment; clamping rounds the ends, and a
      // zero-length segment uses a itself. From (0, 0) to (10, 0), centre (12.5, 0.5) gives 1.25,
      // cut to 1. The squared distance to the end is then 6.5, inside a radius of 3.
      const float t =
          lengthSquared > 0.0f ? std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
      const Vec2 d = p - (a + ab * t);
      if (glm::dot(d, d) <= r2) {
        pixel = to;
        erased_ += step;
        changed = true;
      }
    }
  }
  if (changed) ++revision_;
  return changed;
}

void ScratchMaskModel::EraseStroke(std::span<const Vec2> points) {
  if (points.empty()) return;
  bool changed = false;
  if (points.size() == 1) changed = StrokeSegment(points[0], points[0]);
  // The call stands left of the || so that every segment is drawn; the other way round, drawing
  // would stop after the first change.
  for (size_t i = 1; i < points.size(); ++i) changed = StrokeSegment(points[i - 1], points[i]) || changed;
  ReportProgress(changed);
}

void ScratchMaskModel::BeginStroke(Vec2 point) {
  stroking_ = true;
  // Stored before the report, so a listener that resets the mask or ends the stroke has the last
  // word.
  lastPoint_ = point;
  ReportProgress(StrokeSegment(point, point));
}

void ScratchMaskModel::ContinueStroke(Vec2 point) {
  if (!stroking_) {
    BeginStroke(point);
    return;
  }
  const bool changed = StrokeSegment(lastPoint_, point);
  lastPoint_ = point;
  ReportProgress(changed);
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
  // The erased_ test keeps a threshold of 0 waiting on an untouched mask, so it fires with the
  // first erased pixel.
  for (size_t i = 0; i < thresholds_.size(); ++i) reported_[i] = erased_ > 0 && fraction >= thresholds_[i];
}

void ScratchMaskModel::SetRestoreThresholds(std::vector<float> thresholds) {
  std::sort(thresholds.begin(), thresholds.end(), std::greater<>());
  restoreThresholds_ = std::move(thresholds);
  // Armed only between a fill and the moment each is reached, as if the fill came after them.
  restoreArmed_.assign(restoreThresholds_.size(), false);
  const float fraction = ErasedFraction();
  // At fraction 0.6 the list {0.8, 0.2} arms only 0.2, as 0.8 is already behind.
  for (size_t i = 0; i < restoreThresholds_.size(); ++i) restoreArmed_[i] = fraction > restoreThresholds_[i];
}

void ScratchMaskModel::ReportProgress(bool changed) {
  if (!changed) return;
  const float fraction = ErasedFraction();
  // Copies, so that a listener may add or remove listeners.
  if (!restoring_) {
    for (size_t i = 0; i < thresholds_.size(); ++i) {
      // One stroke may pass several: reaching 0.7 with {0.3, 0.6, 0.9} fires 0.3, then 0.6.
      if (reported_[i] || fraction < thresholds_[i]) continue;
      // Marked before the calls, so a listener that draws again doesn't set off the same threshold
      // twice.
      reported_[i] = true;
      const auto listeners = onProgress;
      for (const auto& listener : listeners)
        if (listener) listener(thresholds_[i], fraction);
    }
  } else {
    for (size_t i = 0; i < restoreThresholds_.size(); ++i) {
      if (!restoreArmed_[i] || fraction > restoreThresholds_[i]) continue;
      restoreArmed_[i] = false;
      const auto listeners = onRestoreProgress;
      for (const auto& listener : listeners)
        if (listener) listener(restoreThresholds_[i], fraction);
    }
  }
  const auto listeners = onChanged;
  for (const auto& listener : listeners)
    if (listener) listener(fraction);
}

void ScratchMaskModel::Reset() {
  const bool changed = erased_ > 0;
  std::fill(alpha_.begin(), alpha_.end(), kOpaque);
  erased_ = 0;
  stroking_ = false;
  reported_.assign(thresholds_.size(), false);
  restoreArmed_.assign(restoreThresholds_.size(), false);
  ++revision_;
  if (changed) {
    // Called directly: ReportProgress would take fraction 0 as reaching an erase threshold of 0.
    const auto listeners = onChanged;
    for (const auto& listener : listeners)
      if (listener) listener(0.0f);
  }
}

void ScratchMaskModel::Fill() {
  // Read before the count is overwritten below.
  const bool changed = erased_ < static_cast<int>(alpha_.size());
  std::fill(alpha_.begin(), alpha_.end(), uint8_t{0});
  erased_ = static_cast<int>(alpha_.size());
  stroking_ = false;
  restoreArmed_.assign(restoreThresholds_.size(), true);
  ++revision_;
  // Nothing is reported for a mask that was erased all over already.
  ReportProgress(changed);
}

}  // namespace engine::ui
