#pragma once
// The full-screen colour cover that fades in and out around a scene change, and the progress bar that
// follows a scene load. The image, the slider and the bar object are scene data.
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"
#include "foundation/runtime/BehaviourSingleton.h"

namespace engine::ui {
class Image;
class Slider;
}  // namespace engine::ui

namespace Orvoland {

class TransitionManager : public Dox44::Utils::BehaviourSingleton<TransitionManager> {
 public:
  static constexpr float kEndFadeDuration = 0.5f;
  static constexpr float kBarHoldSeconds = 0.2f;
  static constexpr float kSmoothing = 5.0f;

  std::function<void()> _onBlackTransitionComplete;
  std::function<void()> _onWaitComplete;
  float _fadeinDuration = 0;
  engine::Ref<engine::ui::Image> _transitionImage;
  engine::Color _white{1, 1, 1, 1};
  engine::Color _black{0, 0, 0, 1};
  engine::Ref<engine::ui::Slider> _progressSlider;
  engine::Ref<engine::SceneObject> _progressSliderSceneObject;

  // Fade in, callback, fade out, callback, hide.
  void Transition(float fadeoutDuration, std::function<void()> onTransitionComplete, float fadeinDuration,
                  std::function<void()> onWaitComplete, bool useBlack);
  // First half: the cover from transparent to opaque over the duration, then the callback.
  void BlackTransitionStart(float fadeOutDuration, std::function<void()> onTransitionComplete, bool useBlack);
  // Second half: the cover fades away over 0.5 s and hides.
  void BlackTransitionEnd();
  // Loads a scene with the smoothed progress bar; `onDone` gets whether it loaded.
  void LoadSceneWithProgress(const std::string& sceneName, engine::LoadSceneMode mode,
                             std::function<void(bool)> onDone = nullptr);
  void ShowLoadingProgress(float progress);
  void HideLoadingProgress();

  bool IsCoverShown() const;

 private:
  bool PrepareCover(bool useBlack);
  engine::Routine LoadSceneSmoothProgressRoutine(std::string sceneName, engine::LoadSceneMode mode,
                                                 std::function<void(bool)> onDone);
};

}  // namespace Orvoland
