#pragma once
// Keeps a scroll view's content inside its bounds: every frame, after the view has moved it, a content
// position at or past a bound is written back clamped, so the content never shows past its bounds.
#include "engine/core/Component.h"

namespace engine::ui {
class RectTransform;
class ScrollRect;
}  // namespace engine::ui

namespace orvo::train {

class TdScrollLimit : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::ScrollRect> scrollRect;
  engine::Ref<engine::ui::RectTransform> content;
  float minX = 0;
  float maxX = 0;
  float minY = 0;
  float maxY = 0;

  void Update() override { Clamp(); }
  void LateUpdate() override { Clamp(); }
  void Clamp();

 protected:
  bool limitY_ = false;
};

// Bounds x and y.
class Chapter5ScrollLimit : public TdScrollLimit {
 public:
  Chapter5ScrollLimit() { limitY_ = true; }
};
// Bound x only.
class Chapter12ScrollLimit : public TdScrollLimit {};
class Chapter17ScrollLimit : public TdScrollLimit {};

}  // namespace orvo::train
