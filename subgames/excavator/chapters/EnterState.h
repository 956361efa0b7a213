#pragma once
// The story's timed intro: music, one narration after a pause, and a step on by itself 9.5 s after it
// starts, whatever the narration's length.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace orvo::excavator {

class EnterState : public engine::Behaviour {
 public:
  static constexpr const char* kMusic = "3、场景3_故事介绍_过场动画bgm";
  static constexpr const char* kVoice = "场景3画外音_voice";

  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine Run();
};

}  // namespace orvo::excavator
