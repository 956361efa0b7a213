/*
 * Turns a screen size or DPI into the scale that Canvas::Refresh divides the screen by.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeBuilder.h"

namespace engine::ui {

float CanvasScaler::ComputeScaleFactor(Vec2 screen, float screenDpi) const {
  switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
      // The floor keeps a zero or negative setting from reaching that division.
      return std::max(1e-4f, scaleFactor);
    case ScaleMode::ConstantPhysicalSize:
      return std::max(1e-4f, screenDpi / std::max(1.0f, physicalDpi));
    case ScaleMode::ScaleWithScreenSize:
      break;
  }
  const Vec2 ref(std::max(1.0f, referenceResolution.x), std::max(1.0f, referenceResolution.y));
  const float w = screen.x / ref.x, h = screen.y / ref.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      // For 1600x600 against 800x600, w is 2 and h is 1. Expand takes 1, giving a 1600x600 canvas
      // that holds the whole reference; Shrink takes 2, giving 800x300.
      return std::min(w, h);
    case ScreenMatchMode::Shrink:
      return std::max(w, h);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending logarithms lets doubling and halving cancel: w = 2, h = 0.5 and match 0.5 give 1,
  // where a plain average gives 1.25.
  return std::pow(2.0f, std::log2(w) * (1 - match) + std::log2(h) * match);
}

ENGINE_REGISTER_TYPE(CanvasScaler, "CanvasScaler") {
  t.Base<Behaviour>();
  t.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
  t.Field("scaleFactor", &CanvasScaler::scaleFactor);
  t.Field("referenceResolution", &CanvasScaler::referenceResolution);
  t.Field("screenMatchMode", &CanvasScaler::screenMatchMode);
  t.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  t.Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
  t.Field("physicalDpi", &CanvasScaler::physicalDpi);
}

}  // namespace engine::ui
