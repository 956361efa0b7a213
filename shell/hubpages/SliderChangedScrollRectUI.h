#pragma once
// Couples a vertical slider to a scroll view: slider v puts the view at 1 - v and the view's position p
// puts the slider at 1 - p; each side ignores what arrives while the other is writing, so they never echo.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine::ui {
class ScrollRect;
class Slider;
}  // namespace engine::ui

namespace orvo::shell {

class SliderChangedScrollRectUI : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::ScrollRect> scrollRect;
  engine::Ref<engine::ui::Slider> slider;
  bool isUpdatingFromSlider = false;
  bool isUpdatingFromScroll = false;

  void Awake() override;
  void OnSliderChanged(float value);
  void OnScrollChanged(engine::Vec2 position);
};

}  // namespace orvo::shell
