#pragma once
// Small animator companions: an end-of-clip hook bound in content, and a random start delay.
#include <functional>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine::anim {
class Animator;
}

namespace Dox44::Utils {

class AnimationCompletedHelper : public engine::Behaviour {
 public:
  std::function<void()> OnPlayCompleted = [] {};
  // Bound to an animation event at the end of a clip.
  void PlayCompleted() {
    if (OnPlayCompleted) OnPlayCompleted();
  }
};

// Holds the animator off for a random time at start, so copies of one object run out of step.
class AnimatorRandomStarter : public engine::Behaviour {
 public:
  engine::Vec2 _randomRange{0.0f, 1.0f};
  engine::Routine StartAsRoutine() override;

 private:
  engine::Ref<engine::anim::Animator> _animator;
};

}  // namespace Dox44::Utils
