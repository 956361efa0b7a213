#pragma once
// Chapter 13: horn, lights and brake before the tunnel. The train runs towards a tunnel with sheep
// beside the track; a voice guides the child through three steps, each done by pressing the one control
// shown: the horn (the sheep startle and bleat), the lights for the tunnel, and the brake. 3 s after the
// brake the chapter completes.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/train/shell/TdChapterEvents.h"
#include "subgames/train/shell/TdChapterPage.h"
#include "subgames/train/shell/TdTwoLooks.h"

namespace engine::anim {
class Animator;
}  // namespace engine::anim
namespace engine::ui {
class Button;
}  // namespace engine::ui

namespace orvo::train {

class Chapter13LevelPlay;

enum class EChapter13ProcessState { Guide1 = 0, Guide2 = 1, Guide3 = 2 };

class Chapter13MainUI : public TdChapterPageOf<Chapter13CompleteEvent> {
 public:
  Chapter13MainUI() : TdChapterPageOf(13, "mask") {}
  Chapter13LevelPlay* Play() const;

 protected:
  void StartPlay() override;
  engine::Routine StartGame() override;
};

// A sheep beside the track: calm (State1) or startled (State2).
class Chapter13ResponseItem : public TdTwoLooks {};

class Chapter13LevelPlay : public OrvoFramework::UILogicBase {
 public:
  static constexpr int kSteps = 3;
  static constexpr double kPauseAfter = 2.0;
  static constexpr double kZoomSeconds = 12.0;
  static constexpr float kZoomScale = 1.15f;
  static constexpr double kShakeCycle = 4.0;
  static constexpr float kShakeStrength = 6.0f;
  static constexpr double kStartleAfter = 0.1;
  static constexpr double kEndAfter = 3.0;
  static constexpr const char* kRotateAnim = "Chapter13RotateAnim";

  engine::Ref<engine::SceneObject> lightEff;
  std::vector<engine::Ref<Chapter13ResponseItem>> animals;
  engine::Ref<engine::SceneObject> moveBg;
  engine::Ref<engine::SceneObject> shakeBg;
  bool isLightOpened = false;
  engine::tween::TweenHandle _moveTween;
  engine::tween::TweenHandle _shakeTween;
  std::vector<engine::Ref<engine::ui::Button>> guideBtns;
  engine::Ref<engine::anim::Animator> animator;
  EChapter13ProcessState state = EChapter13ProcessState::Guide1;
  std::vector<std::string> guideVoices;

  void GameStart();
  void SetupGuideButtonListeners();
  void SetGuideBtnShow(int index);
  void TrainMove();
  void HandleGuideButtonClick(int index);
  void StartGuide(int step);
  void SetItemState(bool isShowCommonState);
  engine::Routine PlayGuideVoice(std::string audioName, int step);
  engine::Routine PlayVoice();
  engine::Routine StopMove();

  void OnDestroy() override;

 private:
  void StopTweens();
};

}  // namespace orvo::train
