#pragma once
// Chapter 10: how waste LED bulbs are recycled, driven by three step buttons shown one at a time: shake
// the first bulb, shake the second (the bulbs then travel along the line into the furnace), light the
// furnace (glass is made). A result panel with two narrations closes the chapter.
#include <string>
#include <vector>

#include "engine/core/Routine.h"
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

class RChapter10MainPlay : public OrvoFramework::UILogicBase {
 public:
  static constexpr double kFirstEnterSeconds = 1.0;
  static constexpr double kSecondEnterSeconds = 0.4;
  static constexpr double kShakeSeconds = 1.1;
  static constexpr double kScrollSeconds = 1.0;
  static constexpr double kTravelSeconds = 3.0;
  static constexpr double kAfterDropSeconds = 1.0;
  static constexpr double kFlamesSeconds = 3.0;
  static constexpr double kFireSeconds = 4.0;
  static constexpr double kMeltShakeSeconds = 2.0;
  static constexpr double kBeforeGlassSeconds = 1.5;
  static constexpr double kBeforeResultSeconds = 4.0;
  static constexpr double kBeforeCompleteSeconds = 3.0;

  engine::Ref<engine::ui::Button> GuideStep1;
  engine::Ref<engine::ui::Button> GuideStep2;
  engine::Ref<engine::ui::Button> GuideStep3;
  engine::Ref<engine::SceneObject> dengpao1;
  engine::Ref<engine::SceneObject> dengpao2;
  engine::Ref<engine::SceneObject> guanzi4;
  engine::Ref<engine::SceneObject> resultPart;
  engine::Ref<engine::SceneObject> succImg;
  engine::Ref<engine::anim::Animator> dengpaoEnterAnim;
  engine::Ref<engine::anim::Animator> guanzi1YaoHuangAnim;
  engine::Ref<engine::anim::Animator> dengpaoMoveAnim;
  engine::Ref<engine::anim::Animator> fireLightAnim;
  engine::Ref<engine::anim::Animator> scrllMoveAnim;
  std::vector<engine::Ref<engine::SceneObject>> moveHideObjs;

  void GameStart();
  // Shows only the button of that step (0 to 2); any other value hides all three.
  void SetGuideButtonShowState(int index);
  void HandlerGuideBtnClick(int index);
  void StartProcess();

  engine::Routine PlayDengPaoEnterAnim(int step);
  engine::Routine PlayGuanzi1Anim(int step);
  engine::Routine PlayDengpaoMoveAnim();
  engine::Routine FireProcess();
  engine::Routine PlayFireAnim();
  engine::Routine PlayScrollMoveAnim(int step);
  engine::Routine PlayNotWaitVoice(std::string address);
  engine::Routine ShowResultPart();

 protected:
  void OnDestroy() override;

 private:
  void OnStep1() { HandlerGuideBtnClick(0); }
  void OnStep2() { HandlerGuideBtnClick(1); }
  void OnStep3() { HandlerGuideBtnClick(2); }
  void Bind(bool add);
  bool bound_ = false;
};

class RChapter10MainUI : public RChapterPageOf<RChapter10CompleteEvent> {
 public:
  RChapter10MainUI();
  RChapter10MainPlay* play() const;

 protected:
  void StartPlay() override;
  engine::Routine StartGame() override;
};

}  // namespace orvo::rubbish
