#pragma once
// The loading bar on a slider: it moves toward its target at one of three speeds and only forward, and
// switches itself off once it reaches the target (or the end), so a resting bar costs nothing per frame.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "shell/loading/GameLoadingModel.h"

namespace orvo::shell {

// The bar step of one frame: the target when it is within `step`, else `step` toward it.
float StepToward(float value, float target, float step);

class LoadingMProgressBar : public engine::Behaviour {
 public:
  std::function<void()> OnProgressOver = [] {};
  std::function<void()> OnProgressStop = [] {};
  engine::Ref<engine::ui::Slider> progressBar;
  float barSlowMoveSpeed = 0.01f;
  float barMiddleMoveSpeed = 0.5f;
  float barFastMoveSpeed = 0.5f;
  float currentTargetPercentage = 0.0f;
  ProgressSpeed speed = ProgressSpeed::Middle;
  float setProgress = 0.0f;

  void Reset(float progress);
  // Stores the speed; a value above the target becomes the target and wakes the bar.
  void UpdateProgress(float progress, ProgressSpeed newSpeed);
  void ResetToZero() { Reset(0.0f); }
  void TestSetProgress() { UpdateProgress(setProgress, ProgressSpeed::Fast); }
  float GetCurrentSpeed(ProgressSpeed which) const;
  float CurrentPercentage() const;

  void Update() override;
};

// The same on a filled image, with one speed.
class HotfixProgressBar : public engine::Behaviour {
 public:
  std::function<void()> OnProgressOver = [] {};
  std::function<void()> OnProgressStop = [] {};
  engine::Ref<engine::ui::Image> rectBar;
  float barMoveSpeed = 1.0f;
  float currentTargetPercentage = 0.0f;

  void Reset(float progress);
  void UpdateProgress(float progress);
  float CurrentPercentage() const;

  void Update() override;
};

}  // namespace orvo::shell
