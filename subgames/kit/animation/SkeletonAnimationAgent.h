#pragma once
// One world-space skeleton with an idle loop and one action animation. The callback stored by PlayAnim
// runs at every completion event of the skeleton's state from then on (also at each cycle of a later
// loop) until the next PlayAnim replaces it.
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine::anim {
class AnimationState;
class SkeletonAnimation;
}  // namespace engine::anim

namespace orvo::kit {

class SkeletonAnimationAgent : public engine::Behaviour {
 public:
  std::string AnimName;
  std::string IdleName = "idle";

  // Stores `onCompleted` (replacing the earlier one) and plays AnimName once on track 0.
  void PlayAnim(std::function<void()> onCompleted);
  // AnimName on track 0, looped.
  void StartLoop();
  // IdleName on track 0, looped.
  void StopLoop();

  void Start() override;
  void OnDestroy() override;

 private:
  engine::anim::AnimationState* State(const char* operation);
  void OnComplete();

  engine::Ref<engine::anim::SkeletonAnimation> renderer_;
  engine::anim::AnimationState* _state = nullptr;
  std::function<void()> _onPlayCompleted;
  int completeHandler_ = 0;
};

}  // namespace orvo::kit
