#pragma once
// A cab's background animator, two swaying pointers and a steering wheel. CabBase starts nothing by
// itself: DefaultCab starts all three motions when it starts, Task13Cab keeps its wheel still.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Transform;
namespace anim {
class Animator;
}
}  // namespace engine

namespace orvo::kit {

class CabBase : public engine::Behaviour {
 public:
  engine::Ref<engine::anim::Animator> BGAnimator;
  std::vector<engine::Ref<engine::Transform>> PointerList;
  engine::Ref<engine::Transform> SteeringWheel;

  // The "play" trigger and the body loop on BGAnimator.
  void BGAnimatorTween();
  // Pointer 0 sways mirrored, pointer 1 unmirrored.
  void PointerTween();
  void SteeringWheelTween();
};

class DefaultCab : public CabBase {
 public:
  void Start() override;
};

class Task13Cab : public CabBase {
 public:
  void Start() override;
};

}  // namespace orvo::kit
