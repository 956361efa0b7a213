#pragma once
// Chapter 19: back at the recycling centre. Three presses of the guide button each play the machine
// sound and one stage of the truck's animation; after the third stage a success picture shows and the
// chapter completes 3 s later. The page's mask stays up; the button lies above it.
#include <string>

#include "engine/core/Routine.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/rubbish/shell/RChapterEvents.h"
#include "subgames/rubbish/shell/RChapterPage.h"

namespace engine::anim {
class SkeletonGraphic;
class TrackEntry;
}  // namespace engine::anim
namespace engine::ui {
class Button;
}

namespace orvo::rubbish {

class RChapter19MainPlay : public OrvoFramework::UILogicBase {
 public:
  static constexpr double kBeforeCompleteSeconds = 3.0;

  engine::Ref<engine::ui::Button> guideBtn;
  engine::Ref<engine::anim::SkeletonGraphic> CarSkeleton;
  engine::Ref<engine::SceneObject> succImg;
  int guideStep = 0;

  // The truck's stage of a step: "up1" to "up3"; empty for another step.
  static std::string StageOf(int step);

  void OnDestroy() override;
  void GameStart();
  void StartGuide();
  void HandleGuideClick();
  engine::Routine PlayGuideVoice();
  void PlaySkeleton();
  void OnAnimationComplete(engine::anim::TrackEntry& entry);
  engine::Routine PlayEnd();

 private:
  void StopListening();
  bool bound_ = false;
  int completeHandler_ = 0;
};

class RChapter19MainUI : public RChapterPageOf<RChapter19CompleteEvent> {
 public:
  RChapter19MainUI();
  RChapter19MainPlay* play() const;

 protected:
  void StartPlay() override;
  engine::Routine StartGame() override;
};

}  // namespace orvo::rubbish
