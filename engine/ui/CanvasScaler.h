#pragma once
// Scales a root canvas to the screen: a constant factor, or so that a reference resolution fits
// (matching the width, the height, or a log-space blend of both).
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine::ui {

class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;
  Vec2 referenceResolution{800.0f, 600.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;  // 0 matches the width, 1 the height
  float referencePixelsPerUnit = 100.0f;
  float physicalDpi = 96.0f;

  // Canvas scale for a screen of `screenSize` pixels.
  float ComputeScaleFactor(Vec2 screenSize, float screenDpi) const;
};

}  // namespace engine::ui
