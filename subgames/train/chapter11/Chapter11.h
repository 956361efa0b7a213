#pragma once
// Chapter 11: left or right at each junction. The cab display shows the way to take; the child presses
// the left or the right button. A right choice drives the train on through the junction's animation
// while the running sound loops and a praise voice plays, then the next junction comes; a wrong choice
// says it is not this way and waves the flag on the display. The horn sounds at any time. After the
// last junction the chapter completes.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/train/shell/TdChapterEvents.h"
#include "subgames/train/shell/TdChapterPage.h"

namespace engine::anim {
class Animator;
class SkeletonGraphic;
}  // namespace engine::anim
namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace orvo::train {

class Chapter11LevelPlay;
class Chapter11OperationCtrl;

enum class EChapter11AnswerType { Left = 0, Right = 1 };

class Chapter11MainUI : public TdChapterPageOf<Chapter11CompleteEvent> {
 public:
  static constexpr double kBeforeUnmask = 2.0;

  Chapter11MainUI() : TdChapterPageOf(11, "mask") {}
  Chapter11LevelPlay* Play() const;

 protected:
  void StartPlay() override;
  engine::Routine StartGame() override;
  void OnChapterClosed() override;
};

// One junction: its right way and the animation that drives the train through it.
class Chapter11Level : public engine::Behaviour {
 public:
  static constexpr double kSkeletonSeconds = 1.0;
  static constexpr double kAfterAnimation = 5.0;

  engine::Ref<Chapter11LevelPlay> play;
  EChapter11AnswerType answerType = EChapter11AnswerType::Left;
  std::function<void()> cb;
  engine::Ref<engine::anim::Animator> animator;
  int levelID = 0;
  engine::Ref<engine::anim::SkeletonGraphic> skeletonGraphic;

  void Awake() override;
  void PlayAnim(std::function<void()> callback);
  engine::Routine PlayAnimationAndWait(std::string animationName);
  void OnAnimationComplete();
};

// The cab's controls: the two ways, the horn and the display.
class Chapter11OperationCtrl : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Button> ChooseLeftBtn;
  engine::Ref<engine::ui::Button> ChooseRightBtn;
  engine::Ref<engine::ui::Button> VoiceBtn;
  engine::Ref<engine::ui::Image> CorrectImg;
  engine::Ref<Chapter11LevelPlay> play;
  EChapter11AnswerType correctAnswer = EChapter11AnswerType::Left;
  std::vector<std::string> succVoices;
  engine::Ref<engine::anim::Animator> anim;

  void Awake() override;
  void SetCurLevelParams(EChapter11AnswerType answer, const std::string& url);
  void PlayAnim();
  std::string GetRandomSuccVoice() const;
  void OnClickLeftBtn();
  void OnClickRightBtn();
  void OnClickVoiceBtn();
  engine::Routine PlayCorrectEff(std::string audioName);
  engine::Routine PlayErrorEff(std::string audioName);
  engine::Routine SoundCtrl(std::string audioName, bool isWait);

 private:
  void Choose(EChapter11AnswerType way);
};

class Chapter11LevelPlay : public OrvoFramework::UILogicBase {
 public:
  static constexpr int kDisplays = 5;

  std::vector<engine::Ref<Chapter11Level>> levels;
  engine::Ref<Chapter11OperationCtrl> operationCtrl;
  int mCurLevel = -1;

  void GameStart();
  void CheckNextLevel();
  // The shown junction, or null before the first and after the last.
  Chapter11Level* GetCurLevel() const;
  // The display picture of the shown junction ("" past the fifth).
  std::string GetCorrectUrlByIndex() const;
  void PlayGuideAnim();

 private:
  bool completed_ = false;
};

}  // namespace orvo::train
