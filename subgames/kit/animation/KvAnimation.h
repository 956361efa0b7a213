#pragma once
// Plays clips of the object's legacy animation component in a routine with start and end actions. The
// speed given to a play changes only the wait before the end action (clip length / speed), not the
// playback. PlayAnimationLoop is the guarded form: ignored while IsPlaying.
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine::anim {
class Animation;
}

namespace orvo::kit {

class KvAnimation : public engine::Behaviour {
 public:
  using Action = std::function<void()>;

  bool IsPlaying = false;

  void PlayAnimationLoop();
  void EndAnimationLoop();
  // An empty clip name means the default clip.
  void PlayAnimation(const std::string& clipName, Action endAct, Action startAct);
  void PlayAnimation(Action endAct);
  void PlayAnimation(const std::string& clipName, Action endAct, float speed);
  void PlayAnimation(const std::string& clipName);
  void PlayAnimation();
  float GetAniClipLength();
  // Stops the picture; play routines already started still run their end actions.
  void StopAnimation();

  void Start() override;

 private:
  std::string DefaultClipName() const;
  void Play(std::string clipName, Action endAct, Action startAct, float speed);
  engine::Routine PlayRoutine(std::string clipName, Action endAct, Action startAct, float speed);

  engine::Ref<engine::anim::Animation> ani;
  engine::RoutineHandle playHandle_;
  bool guardedPlayStarted_ = false;
};

}  // namespace orvo::kit
