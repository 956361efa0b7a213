/*
 * Drives a cover image through tweens and a progress bar through a coroutine. Both fade-in paths
 * begin with PrepareCover, which resets the shared image, so a new transition takes the cover over
 * from an earlier one. Transition runs the whole fade in and out by chained callbacks, whereas
 * BlackTransitionStart and BlackTransitionEnd leave the time between the halves to the caller. The
 * progress bar works independently of the cover.
 */
#include "services/scenes/TransitionManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "services/scenes/SceneManagerOrvo.h"

namespace Orvoland {

bool TransitionManager::PrepareCover(bool useBlack) {
  engine::ui::Image* image = _transitionImage.get();
  if (!image) return false;
  // A fade still running from the last transition must not fight the new one.
  engine::tween::TweenSystem::Manager().Kill(engine::tween::TweenKey(image));
  // The alpha is cleared on a copy, so the configured colours keep their own.
  engine::Color color = useBlack ? _black : _white;
  color.a = 0;
  image->color = color;
  image->object().SetActive(true);
  return true;
}

bool TransitionManager::IsCoverShown() const {
  const engine::ui::Image* image = _transitionImage.get();
  return image && image->object().activeSelf();
}

void TransitionManager::Transition(float fadeoutDuration, std::function<void()> onTransitionComplete,
                                   float fadeinDuration, std::function<void()> onWaitComplete, bool useBlack) {
  // Kept in members because the chained callbacks read them later; a further Transition call
  // replaces them.
  _onBlackTransitionComplete = std::move(onTransitionComplete);
  _onWaitComplete = std::move(onWaitComplete);
  _fadeinDuration = fadeinDuration;
  if (!PrepareCover(useBlack)) {
    engine::Log::Error("TransitionManager has no cover image");
    return;
  }
  engine::Ref<TransitionManager> self(this);
  // The names describe the scene, not the cover: `fadeoutDuration` times the cover's rise to
  // opaque, and `fadeinDuration` its return to transparent.
  engine::tween::FadeTo(*_transitionImage.get(), 1, fadeoutDuration).OnComplete([self] {
    if (!self) return;
    if (self->_onBlackTransitionComplete) self->_onBlackTransitionComplete();
    // Looked up again because the callback just run may have removed the image, for instance by
    // changing the scene.
    engine::ui::Image* image = self->_transitionImage.get();
    if (!image) return;
    engine::tween::FadeTo(*image, 0, self->_fadeinDuration).OnComplete([self] {
      if (!self) return;
      // Runs while the cover object is still active, so IsCoverShown is still true inside this
      // callback.
      if (self->_onWaitComplete) self->_onWaitComplete();
      if (auto* cover = self->_transitionImage.get()) cover->object().SetActive(false);
    });
  });
}

void TransitionManager::BlackTransitionStart(float fadeOutDuration, std::function<void()> onTransitionComplete,
                                             bool useBlack) {
  if (!PrepareCover(useBlack)) return;
  engine::ui::Image* image = _transitionImage.get();
  if (fadeOutDuration <= 0) {
    // Opaque at once; the caller goes on in the same frame.
    image->color.a = 1;
    if (onTransitionComplete) onTransitionComplete();
    return;
  }
  // The callback travels with the tween here and leaves the members used by Transition untouched.
  engine::tween::FadeTo(*image, 1, fadeOutDuration).OnComplete([done = std::move(onTransitionComplete)] {
    if (done) done();
  });
}

void TransitionManager::BlackTransitionEnd() {
  engine::ui::Image* image = _transitionImage.get();
  if (!image) return;
  // Stops a fade-in that is still running, which would otherwise pull the alpha the opposite way.
  engine::tween::TweenSystem::Manager().Kill(engine::tween::TweenKey(image));
  // The callback needs only the image, so it holds a reference to that and not to the manager.
  engine::Ref<engine::ui::Image> cover(image);
  engine::tween::FadeTo(*image, 0, kEndFadeDuration).OnComplete([cover] {
    if (auto* c = cover.get()) c->object().SetActive(false);
  });
}

void TransitionManager::LoadSceneWithProgress(const std::string& sceneName, engine::LoadSceneMode mode,
                                              std::function<void(bool)> onDone) {
  StartRoutine(LoadSceneSmoothProgressRoutine(sceneName, mode, std::move(onDone)));
}

void TransitionManager::ShowLoadingProgress(float progress) {
  if (!_progressSliderSceneObject || !_progressSlider) return;
  _progressSliderSceneObject->SetActive(true);
  _progressSlider->SetValue(progress);
}

void TransitionManager::HideLoadingProgress() {
  if (!_progressSliderSceneObject || !_progressSlider) return;
  _progressSliderSceneObject->SetActive(false);
}

engine::Routine TransitionManager::LoadSceneSmoothProgressRoutine(std::string sceneName, engine::LoadSceneMode mode,
                                                                  std::function<void(bool)> onDone) {
  float displayed = 0;
  ShowLoadingProgress(displayed);
  // Uses StartLoad because LoadSceneSolider has already recorded the names; going through
  // LoadScene would record the new scene as its own predecessor.
  auto handle = orvo::services::SceneManagerOrvo::StartLoad(sceneName, mode);
  while (!handle->isDone()) {
    // Each frame closes a share of the gap to the real progress. With a frame of 0.02 s the share
    // is 0.1, so a bar at 0 with a progress of 0.5 moves to 0.05, then to 0.095. From 0.2 s per
    // frame the clamp holds the share at 1, and the bar lands on the progress without
    // overshooting.
    const float t = std::clamp(engine::Time::deltaTime() * kSmoothing, 0.0f, 1.0f);
    displayed += (handle->progress() - displayed) * t;
    ShowLoadingProgress(displayed);
    co_await engine::NextFrame();
  }
  if (!handle->succeeded()) {
    // The failure is logged by the load; the bar must not stay up.
    HideLoadingProgress();
    if (onDone) onDone(false);
    co_return;
  }
  // The smoothed value lags behind the load, so the bar is filled by hand and held briefly to be
  // seen full. `onDone(true)` waits for this hold; a failure reports without it.
  ShowLoadingProgress(1);
  co_await engine::Seconds(kBarHoldSeconds);
  HideLoadingProgress();
  if (onDone) onDone(true);
}

}  // namespace Orvoland

ENGINE_REGISTER_TYPE(Orvoland::TransitionManager, "Orvoland.TransitionManager") {
  using Orvoland::TransitionManager;
  t.Base<engine::Behaviour>();
  // Transition overwrites this value with its argument and reads it when the cover starts to fade
  // away.
  t.Field("_fadeinDuration", &TransitionManager::_fadeinDuration);
  t.Field("_transitionImage", &TransitionManager::_transitionImage);
  t.Field("_white", &TransitionManager::_white);
  t.Field("_black", &TransitionManager::_black);
  t.Field("_progressSlider", &TransitionManager::_progressSlider);
  t.Field("_progressSliderSceneObject", &TransitionManager::_progressSliderSceneObject);
}
