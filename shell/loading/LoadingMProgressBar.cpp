/*
 * Moves a slider or a filled image toward a target a little each frame. Callers set the target
 * through UpdateProgress or Reset; Update then takes one step with StepToward and hands the values
 * before and after to AfterMove, which runs the callbacks and disables the bar on arrival. A
 * disabled bar gets no Update, so a new target has to enable it again.
 */
#include "shell/loading/LoadingMProgressBar.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"

namespace orvo::shell {

float StepToward(float value, float target, float step) {
  // With step 0.05 and target 0.5, a value of 0.3 moves to 0.35, while 0.47 is only 0.03 away and
  // lands on 0.5. Testing the distance first prevents overshoot in both directions.
  if (std::fabs(target - value) <= step) return target;
  const float next = target > value ? value + step : value - step;
  // Rounding must not leave a bar a hair short of its target (of the end, above all).
  return engine::Approximately(next, target) ? target : next;
}

namespace {

// The notices after one frame of motion; each switches the bar off.
template <class Bar>
void AfterMove(Bar& bar, float before, float after, float target) {
  if (after >= 1.0f) {
    bar.OnProgressOver();
    bar.SetEnabled(false);
  }
  // Reaching a target of 1 runs both callbacks, OnProgressOver first. The test on `before` limits
  // OnProgressStop to the frame of arrival.
  if (engine::Approximately(after, target) && !engine::Approximately(before, target)) {
    bar.OnProgressStop();
    bar.SetEnabled(false);
  }
}

}  // namespace

void LoadingMProgressBar::Reset(float progress) {
  // Target and slider change together, so the bar jumps without travelling. This may lower the
  // target, which UpdateProgress refuses to do.
  currentTargetPercentage = progress;
  if (progressBar) progressBar->SetValue(progress);
}

void LoadingMProgressBar::UpdateProgress(float progress, ProgressSpeed newSpeed) {
  // The speed is stored even when the target stays: with the target at 0.6, a call with 0.4 and
  // Fast still changes the pace of the remaining way.
  speed = newSpeed;
  if (progress > currentTargetPercentage) {
    SetEnabled(true);
    currentTargetPercentage = progress;
  }
}

float LoadingMProgressBar::GetCurrentSpeed(ProgressSpeed which) const {
  switch (which) {
    case ProgressSpeed::Slow: return barSlowMoveSpeed;
    case ProgressSpeed::Fast: return barFastMoveSpeed;
    default: return barMiddleMoveSpeed;
  }
}

float LoadingMProgressBar::CurrentPercentage() const { return progressBar ? progressBar->value() : 0.0f; }

void LoadingMProgressBar::Update() {
  if (!progressBar) return;
  const float before = progressBar->value();
  // Scaling by the frame time keeps the pace independent of the frame rate: speed 0.5 and a frame
  // of 0.02 give a step of 0.01.
  const float after = StepToward(before, currentTargetPercentage, engine::Time::deltaTime() * GetCurrentSpeed(speed));
  progressBar->SetValue(after);
  AfterMove(*this, before, after, currentTargetPercentage);
}

void HotfixProgressBar::Reset(float progress) {
  // The comparison has to come before the assignment, or it would find no difference and leave the
  // bar asleep.
  if (progress != currentTargetPercentage) SetEnabled(true);
  currentTargetPercentage = progress;
  if (rectBar) rectBar->SetFillAmount(progress);
}

void HotfixProgressBar::UpdateProgress(float progress) {
  // A lower target also wakes this bar, and the image then shrinks toward it.
  if (progress != currentTargetPercentage) SetEnabled(true);
  currentTargetPercentage = progress;
}

float HotfixProgressBar::CurrentPercentage() const { return rectBar ? rectBar->fillAmount() : 0.0f; }

void HotfixProgressBar::Update() {
  if (!rectBar) return;
  const float before = rectBar->fillAmount();
  const float after = StepToward(before, currentTargetPercentage, engine::Time::deltaTime() * barMoveSpeed);
  rectBar->SetFillAmount(after);
  AfterMove(*this, before, after, currentTargetPercentage);
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::LoadingMProgressBar, "LoadingMProgressBar") {
  using orvo::shell::LoadingMProgressBar;
  t.Base<engine::Behaviour>();
  t.Field("progressBar", &LoadingMProgressBar::progressBar);
  t.Field("barSlowMoveSpeed", &LoadingMProgressBar::barSlowMoveSpeed);
  t.Field("barMiddleMoveSpeed", &LoadingMProgressBar::barMiddleMoveSpeed);
  t.Field("barFastMoveSpeed", &LoadingMProgressBar::barFastMoveSpeed);
  // setProgress is the input of TestSetProgress and plays no part in the motion itself.
  t.Field("setProgress", &LoadingMProgressBar::setProgress);
}

ENGINE_REGISTER_TYPE(orvo::shell::HotfixProgressBar, "HotfixProgressBar") {
  using orvo::shell::HotfixProgressBar;
  t.Base<engine::Behaviour>();
  t.Field("rectBar", &HotfixProgressBar::rectBar);
  t.Field("barMoveSpeed", &HotfixProgressBar::barMoveSpeed);
}
