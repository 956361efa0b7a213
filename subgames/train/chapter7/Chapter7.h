#pragma once
// Chapter 7: driving the train from the cab in six guided steps. A voice names each step and only its
// control lights up: power on, accelerator, horn, lights, slow down, power off. The cab shakes while the
// power is on (harder while the train speeds up) and the view ahead zooms in while the train runs; the
// zoom waits for the horn and the lights. The arrival closes the chapter.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/train/shell/TdChapterEvents.h"
#include "subgames/train/shell/TdChapterPage.h"

namespace engine::anim {
class Animator;
}  // namespace engine::anim
namespace engine::ui {
class Button;
}  // namespace engine::ui

namespace orvo::train {

class Chapter7LevelPlay;

enum class EProcessState { Guide1 = 0, Guide2 = 1, Guide3 = 2, Guide4 = 3, Guide5 = 4, Guide6 = 5 };

class Chapter7MainUI : public TdChapterPageOf<Chapter7CompleteEvent> {
 public:
  Chapter7MainUI() : TdChapterPageOf(7, "mask") {}
  Chapter7LevelPlay* Play() const;

 protected:
  void StartPlay() override;
  engine::Routine StartGame() override;
};

class Chapter7LevelPlay : public OrvoFramework::UILogicBase {
 public:
  static constexpr int kSteps = 6;
  static constexpr double kPauseAfter = 2.0;
  static constexpr double kZoomSeconds = 10.0;
  static constexpr float kZoomScale = 1.8f;
  static constexpr double kGentleCycle = 10.0;
  static constexpr float kGentleStrength = 2.0f;
  static constexpr double kHardCycle = 6.0;
  static constexpr float kHardStrength = 4.0f;
  static constexpr double kEndAfter = 1.0;

  engine::Ref<engine::SceneObject> shakeBg;
  engine::Ref<engine::SceneObject> moveBg;
  engine::Ref<engine::SceneObject> lightImg;
  engine::Ref<engine::SceneObject> powerState1;
  engine::Ref<engine::SceneObject> powerState2;
  engine::Ref<engine::SceneObject> acceleratorState1;
  engine::Ref<engine::SceneObject> acceleratorState2;
  engine::Ref<engine::SceneObject> succImg;
  engine::Ref<Chapter7MainUI> mainUI;
  engine::tween::TweenHandle _shakeTween;
  engine::tween::TweenHandle _moveTween;
  bool _isOpenLight = false;
  engine::Ref<engine::anim::Animator> animator;
  std::vector<engine::Ref<engine::ui::Button>> guideBtns;
  std::vector<std::string> guideVoices;
  EProcessState state = EProcessState::Guide1;

  void GameStart();
  void SetupGuideButtonListeners();
  // `off` true shows the "off" picture (the first), false the "on" one.
  void SetStartPowerState(bool off);
  // `released` true shows the released accelerator (the first), false the pressed one.
  void SetAcceleratorState(bool released);
  void SetSuccImg(bool active);
  // Shows button `index` alone; -1 hides them all.
  void SetGuideBtnShow(int index);
  void HandleGuideButtonClick(int index);
  void StartGuide(int step);
  void TrainStartPower(bool isMove);
  void TrainMove();
  void TrainChangeSpeed();
  void TrainStopPower();
  void LightCtrl();
  void PlayAnim();
  engine::Routine PlayGuideVoice(std::string audioName, int step);
  engine::Routine PlayBtnVoice(std::string audioName);
  engine::Routine SoundCtrl(std::string audioName, std::function<void()> cb);
  engine::Routine PlaySuccEff();

  // The running shake's cycle in seconds, 0 without one.
  double ShakeCycle() const;

  void OnDestroy() override;

 private:
  void StopShake();
  bool completed_ = false;
};

}  // namespace orvo::train
