#pragma once
// Chapter 16: landmarks from the right angle. Four landmarks come in a random order; each shows a photo
// taken from one of three angles beside the landmark seen from another angle. The child turns the view
// with the angle buttons until it matches the photo, which takes a photo (shutter, then a voice about the
// landmark); "next" then moves on. After the last landmark the chapter completes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/train/shell/TdChapterEvents.h"
#include "subgames/train/shell/TdChapterPage.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace orvo::train {

class Chapter16MainPlay;

enum class EAngleType : int32_t { Top = 0, Left = 1, Right = 2 };
enum class BuildType : int32_t { ZhongLou = 0, GuLou = 1, DaYanTa = 2, XiaoYanTa = 3 };

class Chapter16MainUI : public TdChapterPageOf<Chapter16CompleteEvent> {
 public:
  Chapter16MainUI() : TdChapterPageOf(16, "mask") {}
  Chapter16MainPlay* Play() const;
  void SetMask(bool isActive) { SetMaskActive(isActive); }

 protected:
  void StartPlay() override;
  engine::Routine StartGame() override;
};

// One landmark: its photo from one angle and the landmark from the angle the child turns it to.
class Chapter16LevelPlay : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Image> photoTopImg;
  engine::Ref<engine::ui::Image> photoLeftImg;
  engine::Ref<engine::ui::Image> photoRightImg;
  engine::Ref<engine::ui::Image> buildTopImg;
  engine::Ref<engine::ui::Image> buildLeftImg;
  engine::Ref<engine::ui::Image> buildRightImg;
  bool isComplete = false;
  EAngleType correctType = EAngleType::Top;
  BuildType buildType = BuildType::ZhongLou;
  engine::Ref<Chapter16MainPlay> mainPlay;

  // The voice about a landmark; empty for a type outside the four.
  static std::string VoiceOf(BuildType type);

  void Awake() override;
  void RandomPhoto();
  void RandomBuild();
  void SetShowBuildAngle(EAngleType type);
  engine::Routine PlayCorrectEffect(std::string audioName);
  // The angle the landmark is seen from now.
  EAngleType ShownAngle() const { return shown_; }

 private:
  EAngleType shown_ = EAngleType::Top;
};

class Chapter16MainPlay : public OrvoFramework::UILogicBase {
 public:
  std::vector<engine::Ref<Chapter16LevelPlay>> levels;
  engine::Ref<engine::ui::Button> topBtn;
  engine::Ref<engine::ui::Button> rightBtn;
  engine::Ref<engine::ui::Button> leftBtn;
  engine::Ref<engine::ui::Button> nextBtn;
  engine::Ref<engine::SceneObject> effNode;
  engine::Ref<engine::SceneObject> guideGo;
  engine::Ref<Chapter16MainUI> mainUI;
  int curLevelIndex = 0;

  void GameStart();
  void RandomLevels();
  Chapter16LevelPlay* GetPlayLevel() const;
  void SwitchLevel();
  void _handleClickTopBtn();
  void _handleClickLeftBtn();
  void _handleClickRightBtn();
  void _handleClickNextBtn();
  engine::Routine PlayClickBtnVoice();
  void SetEffNode(bool active);
  void SetGuideGoActive(bool isActive);

 private:
  void Turn(EAngleType type);
  bool completed_ = false;
};

}  // namespace orvo::train
