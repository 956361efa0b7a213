/*
 * Moves bars step by step towards a target and reports their state as a fraction, which
 * NumberProgress prints. UpdateProgress sets the target, Update moves the shown value towards it,
 * and Reset puts the value there at once. The shown value lives in the engine object (rect width,
 * image fill or slider value), and CurrentPercentage reads it back from there. The fill and slider
 * bars share AfterStep for their end events, and a new target switches them on again.
 */
#include "foundation/widgets/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Dox44::Utils {

namespace {
using engine::MoveTowards;
// The tolerance grows with the values: near 100 it is about 0.0001. The tiny floor lets two zeros
// pass the strict comparison.
bool Approximately(float a, float b) {
  return std::abs(b - a) <
         std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::min() * 8.0f);
}
// After one step of a bar: reports reaching the maximum, then stopping on the target; `self` switches
// off on either event.
void AfterStep(engine::Behaviour& self, float before, float now, float target, float maximum,
               const engine::MulticastDelegate<void()>& over, const engine::MulticastDelegate<void()>& stop) {
  // A step that lands on a target equal to the maximum raises both events, this one first.
  if (now >= maximum) {
    over.Invoke();
    self.SetEnabled(false);
  }
  // Looking at the value before the step limits the stop event to the step that arrives; a bar
  // already resting on its target does not raise it.
  if (Approximately(now, target) && !Approximately(before, target)) {
    stop.Invoke();
    self.SetEnabled(false);
  }
}
}  // namespace

// The reference is to a Behaviour, so the interface is found by a run-time cast, which gives null
// for an empty reference or a component without IProgress.
IProgress* NumberProgress::Progress() const { return dynamic_cast<IProgress*>(_progressInterface.get()); }

void NumberProgress::Reset(int max) {
  _max = max;
  Refresh();
}

void NumberProgress::Refresh() {
  IProgress* p = Progress();
  engine::ui::Text* text = _textDisplay.get();
  if (!p || !text) return;
  const float pct = p->CurrentPercentage();
  // nearbyint rounds halves to even in the default rounding mode.
  if (_type == DisplayType::Percentage) {
    text->text = std::to_string(static_cast<long>(std::nearbyint(pct * 100.0f))) + "%";
  } else {
    // With _max = 10, a fraction of 0.25 gives 2.5 and shows "2/10".
    text->text = std::to_string(static_cast<long>(std::nearbyint(pct * static_cast<float>(_max)))) + "/" +
                 std::to_string(_max);
  }
}

float ProgressBar::width() const { return _rectBar ? _rectBar->rect().width : 0.0f; }

void ProgressBar::SetWidth(float w) {
  if (auto* r = _rectBar.get()) r->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal, w);
}

float ProgressBar::CurrentPercentage() const {
  const float span = _fullWidthValue - _emptyWidthValue;
  // With empty 20 and full 120, a width of 70 gives 0.5. Equal end values would divide by zero, so
  // they give 0.
  return span != 0.0f ? (width() - _emptyWidthValue) / span : 0.0f;
}

void ProgressBar::Reset(float percentage) {
  UpdateProgress(percentage);
  SetWidth(_currentTargetWidth);
}

void ProgressBar::UpdateProgress(float percentage) {
  // The fraction is not clamped, so a value above 1 sets a target beyond the full width.
  _currentTargetWidth = _emptyWidthValue + (_fullWidthValue - _emptyWidthValue) * percentage;
}

void ProgressBar::Update() {
  if (!_rectBar) return;
  // The step is scaled by frame time: 300 units per second over 0.02 s moves at most 6 units.
  SetWidth(MoveTowards(width(), _currentTargetWidth, engine::Time::deltaTime() * _barMoveSpeed));
  // Within 0.1 units counts as full, so the bar may end slightly short. Resting at a lower target
  // raises nothing and leaves the bar enabled.
  if (std::abs(width() - _fullWidthValue) < 0.1f) {
    OnProgressOver.Invoke();
    SetEnabled(false);
  }
}

float ProgressBarFilled::CurrentPercentage() const { return _rectBar ? _rectBar->fillAmount() : 0.0f; }

void ProgressBarFilled::Reset(float percentage) {
  UpdateProgress(percentage);
  // Set even when UpdateProgress returned early on an unchanged target, as the fill may still be
  // on its way there.
  if (auto* img = _rectBar.get()) img->SetFillAmount(percentage);
}

void ProgressBarFilled::UpdateProgress(float percentage) {
  // Repeating the same target must not wake a finished bar, or a full one would raise
  // OnProgressOver again.
  if (percentage == _currentTargetPercentage) return;
  SetEnabled(true);
  _currentTargetPercentage = percentage;
}

void ProgressBarFilled::Update() {
  auto* img = _rectBar.get();
  if (!img) return;
  const float before = img->fillAmount();
  img->SetFillAmount(MoveTowards(before, _currentTargetPercentage, engine::Time::deltaTime() * _barMoveSpeed));
  // The fill is read back from the image, so the events follow the value it really holds.
  AfterStep(*this, before, img->fillAmount(), _currentTargetPercentage, 1.0f, OnProgressOver, OnProgressStop);
}

float ProgressBarSlider::CurrentPercentage() const {
  auto* s = _sliderBar.get();
  // Measured from zero: a value of 5 with a maximum of 20 gives 0.25.
  return s && s->maxValue != 0.0f ? s->value() / s->maxValue : 0.0f;
}

float ProgressBarSlider::CurrentValue() const { return _sliderBar ? _sliderBar->value() : 0.0f; }

// Takes slider units, not a fraction: half of a slider with maximum 50 is 25.
void ProgressBarSlider::Reset(float value) {
  UpdateProgress(value);
  if (auto* s = _sliderBar.get()) s->SetValue(value);
}

void ProgressBarSlider::UpdateProgress(float value) {
  if (value == _currentTargetValue) return;
  SetEnabled(true);
  _currentTargetValue = value;
}

void ProgressBarSlider::Update() {
  auto* s = _sliderBar.get();
  if (!s) return;
  const float before = s->value();
  s->SetValue(MoveTowards(before, _currentTargetValue, engine::Time::deltaTime() * _barMoveSpeed));
  // The maximum is read from the slider at each step, so a changed maxValue counts at once.
  AfterStep(*this, before, s->value(), _currentTargetValue, s->maxValue, OnProgressOver, OnProgressStop);
}

}  // namespace Dox44::Utils

ENGINE_REGISTER_TYPE(Dox44::Utils::NumberProgress, "Dox44.Utils.NumberProgress") {
  using T = Dox44::Utils::NumberProgress;
  t.Base<engine::Behaviour>();
  t.Field("_progressInterface", &T::_progressInterface);
  t.Field("_textDisplay", &T::_textDisplay);
  t.Field("_type", &T::_type);
  t.Field("_max", &T::_max);
  t.Method("Reset", &T::Reset);
}

// The current target is running state and is not registered; the two methods that set it are.
ENGINE_REGISTER_TYPE(Dox44::Utils::ProgressBar, "Dox44.Utils.ProgressBar") {
  using T = Dox44::Utils::ProgressBar;
  t.Base<engine::Behaviour>();
  t.Field("_emptyWidthValue", &T::_emptyWidthValue);
  t.Field("_fullWidthValue", &T::_fullWidthValue);
  t.Field("_rectBar", &T::_rectBar);
  t.Field("_barMoveSpeed", &T::_barMoveSpeed);
  t.Method("Reset", &T::Reset);
  t.Method("UpdateProgress", &T::UpdateProgress);
}

ENGINE_REGISTER_TYPE(Dox44::Utils::ProgressBarFilled, "Dox44.Utils.ProgressBarFilled") {
  using T = Dox44::Utils::ProgressBarFilled;
  t.Base<engine::Behaviour>();
  t.Field("_rectBar", &T::_rectBar);
  t.Field("_barMoveSpeed", &T::_barMoveSpeed);
  t.Method("Reset", &T::Reset);
  t.Method("UpdateProgress", &T::UpdateProgress);
}

ENGINE_REGISTER_TYPE(Dox44::Utils::ProgressBarSlider, "Dox44.Utils.ProgressBarSlider") {
  using T = Dox44::Utils::ProgressBarSlider;
  t.Base<engine::Behaviour>();
  t.Field("_sliderBar", &T::_sliderBar);
  t.Field("_barMoveSpeed", &T::_barMoveSpeed);
  t.Method("Reset", &T::Reset);
  t.Method("UpdateProgress", &T::UpdateProgress);
}
