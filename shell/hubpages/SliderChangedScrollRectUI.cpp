/*
 * Keeps a slider and a scroll view in step through two change handlers and two flags. Awake
 * subscribes both handlers and then sets the starting position; each handler raises its own flag
 * around its write, which makes the other one return early.
 */
#include "shell/hubpages/SliderChangedScrollRectUI.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

namespace orvo::shell {

void SliderChangedScrollRectUI::Awake() {
  if (!scrollRect || !slider) return;
  slider->onValueChanged.AddListener(engine::Delegate<void(float)>::Bind(this, &SliderChangedScrollRectUI::OnSliderChanged));
  scrollRect->onValueChanged.AddListener(
      engine::Delegate<void(engine::Vec2)>::Bind(this, &SliderChangedScrollRectUI::OnScrollChanged));
  scrollRect->SetVerticalNormalizedPosition(1);
  slider->SetValue(0);
}

void SliderChangedScrollRectUI::OnSliderChanged(float value) {
  if (isUpdatingFromScroll || !scrollRect) return;
  isUpdatingFromSlider = true;
  // The flag covers only notifications raised during this write, so it must go up before and down
  // after. Slider 0.25 gives position 0.75.
  scrollRect->SetVerticalNormalizedPosition(1 - value);
  isUpdatingFromSlider = false;
}

void SliderChangedScrollRectUI::OnScrollChanged(engine::Vec2 position) {
  if (isUpdatingFromSlider || !slider) return;
  isUpdatingFromScroll = true;
  slider->SetValue(1 - position.y);
  isUpdatingFromScroll = false;
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::SliderChangedScrollRectUI, "SliderChangedScrollRectUI") {
  using orvo::shell::SliderChangedScrollRectUI;
  t.Base<engine::Behaviour>();
  t.Field("scrollRect", &SliderChangedScrollRectUI::scrollRect);
  t.Field("slider", &SliderChangedScrollRectUI::slider);
}
