#pragma once
// A scratch-off cover: a CPU alpha mask that brush strokes along pointer paths erase, with the erased
// fraction and progress events. Mask pixel (0, 0) is the bottom-left; pixel (x, y) covers the square
// [x, x+1) x [y, y+1), so its centre is (x + 0.5, y + 0.5).
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/math/Math.h"

namespace engine::ui {

class ScratchMaskModel {
 public:
  static constexpr uint8_t kOpaque = 255;
  static constexpr float kDefaultBrushRadius = 20.0f;

  // Starts fully opaque. Sides below 1 count as 1.
  ScratchMaskModel(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  // Alpha per pixel, rows from the bottom up: 255 covered, 0 erased.
  const std::vector<uint8_t>& alpha() const { return alpha_; }
  // 0 outside the mask.
  uint8_t AlphaAt(int x, int y) const;

  // Brush radius in mask pixels; a pixel is erased when its centre lies within the radius of the stroke.
  float brushRadius() const { return brushRadius_; }
  void SetBrushRadius(float radius);

  // Restoring: strokes bring the cover back instead of erasing it (a paint-in surface, usually filled
  // first). Off at the start.
  void SetRestoring(bool restoring) { restoring_ = restoring; }
  bool restoring() const { return restoring_; }

  // A stroke erases (or restores) the capsule around every segment between consecutive points, so a fast
  // drag whose points lie far apart still leaves no gaps. A single point erases one disc.
  void EraseStroke(std::span<const Vec2> points);
  // Pointer-style strokes: Begin erases a disc, each Continue erases the segment from the previous point.
  void BeginStroke(Vec2 point);
  void ContinueStroke(Vec2 point);
  void EndStroke();
  bool IsStroking() const { return stroking_; }

  // Share of mask pixels erased, 0..1.
  float ErasedFraction() const;
  int erasedPixelCount() const { return erased_; }

  // Fractions at which `onProgress` fires; each fires once, in ascending order, when the erased
  // fraction first reaches it. Setting the list re-arms every threshold not yet reached.
  void SetThresholds(std::vector<float> thresholds);
  const std::vector<float>& thresholds() const { return thresholds_; }
  // Listeners get the threshold reached and the erased fraction at that moment.
  std::vector<std::function<void(float threshold, float erasedFraction)>> onProgress;

  // Listeners get the erased fraction after every change of the mask: a stroke that changed a pixel, a
  // fill, a reset that covered anything again.
  std::vector<std::function<void(float erasedFraction)>> onChanged;

  // Thresholds of a restoring mask: each fires once, in descending order, when the erased fraction first
  // falls to or below it after a fill (a fill arms them all; a reset disarms them).
  void SetRestoreThresholds(std::vector<float> thresholds);
  const std::vector<float>& restoreThresholds() const { return restoreThresholds_; }
  std::vector<std::function<void(float threshold, float erasedFraction)>> onRestoreProgress;

  // Covers the whole mask again and re-arms every threshold.
  void Reset();
  // Erases the whole mask (erased fraction exactly 1) and arms the restore thresholds (a threshold of 1
  // is reached by the fill itself).
  void Fill();

  // Counts changes to the mask, so that a renderer knows when to upload again.
  uint64_t revision() const { return revision_; }

 private:
  // True when a pixel changed.
  bool StrokeSegment(Vec2 a, Vec2 b);
  void ReportProgress(bool changed);

  int width_;
  int height_;
  std::vector<uint8_t> alpha_;
  int erased_ = 0;
  float brushRadius_ = kDefaultBrushRadius;
  std::vector<float> thresholds_;
  std::vector<bool> reported_;
  std::vector<float> restoreThresholds_;
  std::vector<bool> restoreArmed_;
  bool restoring_ = false;
  bool stroking_ = false;
  Vec2 lastPoint_{0.0f, 0.0f};
  uint64_t revision_ = 0;
};

}  // namespace engine::ui
