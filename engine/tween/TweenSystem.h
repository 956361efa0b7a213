#pragma once
// The runtime's tween service: one TweenManager per runtime, advanced in the animation phase after the
// animators and skeletons, with scaled and unscaled frame time. Scene bindings (TransformTweens,
// ObjectTweens) create their tweens here.
#include "engine/core/Routine.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/tween/TweenManager.h"

namespace engine {
class Object;
}

namespace engine::tween {

class TweenSystem : public RuntimeSystem {
 public:
  // Phase 6 order: animators (0) and skeletons (10) first, so tweens have the last word on a frame.
  static constexpr int kOrder = 20;

  // Seeded from the engine's random source, so a fixed runtime seed reproduces every shake.
  TweenSystem();
  void OnAnimate() override;
  void OnQuit() override;

  TweenManager& manager() { return manager_; }

  // The current runtime's manager. Throws std::logic_error without a runtime.
  static TweenManager& Manager();

 private:
  TweenManager manager_;
};

// Tween key of a scene target: tweens built on an object are keyed by its transform, so killing by the
// object or by its transform does the same.
const void* TweenKey(const Object* target);

// Group control on the current runtime's tweens. `complete` completes before killing.
int KillTweens(const Object* target, bool complete = false);
int KillTweens(const TweenId& id, bool complete = false);
int KillAllTweens(bool complete = false);
bool IsTweening(const Object* target);

// Wait for a tween in a routine or task: `co_await tween::Await(handle)` or `co_await handle`. Resumes
// once the tween completes or dies (killed, or its target destroyed); at once when it already has.
WaitAwaiter Await(TweenHandle handle);
inline WaitAwaiter operator co_await(const TweenHandle& handle) { return Await(handle); }

}  // namespace engine::tween
