#pragma once
// Chapter 6: in the cab of the red truck the child starts the engine, sounds the horn and opens the route
// map, one guided button at a time; the map, the go sign and the wheel end the chapter.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/rubbish/shell/RChapterEvents.h"
#include "subgames/rubbish/shell/RChapterPage.h"

namespace engine::anim {
class Animator;
}
namespace engine::ui {
class Button;
}

namespace orvo::rubbish {

enum class EProcessState : int { Guide1 = 0, Guide2 = 1, Guide3 = 2 };

class RChapter6MainPlay : public OrvoFramework::UILogicBase {
 public:
  static constexpr double kShakeSeconds = 10.0;
  static constexpr float kShakeStrength = 2.0f;
  static constexpr int kShakeVibrato = 10;
  static constexpr float kShakeRandomness = 90.0f;
  static constexpr double kMapSeconds = 2.0;
  static constexpr double kGoSeconds = 3.0;

  std::vector<engine::Ref<engine::ui::Button>> guideBtns;
  engine::Ref<engine::SceneObject> shakeBg;
  engine::Ref<engine::anim::Animator> mapAnim;
  engine::Ref<engine::anim::Animator> goAnim;
  engine::Ref<engine::anim::Animator> clock1Anim;
  engine::Ref<engine::anim::Animator> clock2Anim;
  engine::Ref<engine::anim::Animator> fAnim;
  EProcessState state = EProcessState::Guide1;
  std::vector<std::string> guideVoices;
  engine::tween::TweenHandle _shakeTween;

  void GameStart();
  void SetupGuideButtonListeners();
  // Shows only the button of that index; -1 hides them all.
  void SetGuideBtnShow(int index);
  void StartGuide(int step);
  void HandleGuideButtonClick(int index);
  void CarStartPower();

  engine::Routine PlayGuideVoice(std::string audioName, int step);
  engine::Routine PlayBtnVoice(std::string audioName);
  engine::Routine SoundCtrl(std::string audioName, std::function<void()> cb);
  engine::Routine WaitPlayMapAnim();

 protected:
  void OnDestroy() override;

 private:
  void OnEngineClicked() { HandleGuideButtonClick(0); }
  void OnHornClicked() { HandleGuideButtonClick(1); }
  void OnMapClicked() { HandleGuideButtonClick(2); }
  using Handler = void (RChapter6MainPlay::*)();
  static Handler HandlerOf(size_t index);
  std::vector<engine::Ref<engine::ui::Button>> bound_;
};

class RChapter6MainUI : public RChapterPageOf<RChapter6CompleteEvent> {
 public:
  RChapter6MainUI();
  RChapter6MainPlay* play() const;

 protected:
  void StartPlay() override;
  engine::Routine StartGame() override;
};

}  // namespace orvo::rubbish
