#pragma once
// The start page: the background music starts, the intro narration plays, the start button shows its
// animation, and only then (0.3 s later) does the start button record page 1 and move on.
#include "engine/core/Routine.h"
#include "framework/pages/UILogicBase.h"

namespace engine::anim {
class Animator;
}  // namespace engine::anim

namespace orvo::train {

class TdMainTaskStart : public OrvoFramework::UILogicBase {
 public:
  static constexpr double kArmDelaySeconds = 0.3;

  bool _isPlaySoundEnd = false;
  engine::Ref<engine::anim::Animator> animator;

  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClose() override;

  void OnClickStartBtn();
  void AutoNextTask();

 private:
  engine::Routine PlayBGM();
  engine::Routine StartGame();
};

}  // namespace orvo::train
