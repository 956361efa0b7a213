#pragma once
// The play of chapter 1 on "mMainPlay": two rooms of drop targets. Each target takes as many correct
// drops as it has tidied things (correctObj), showing one more with its star per drop; a room whose
// targets are all complete plays its clean effect, and both rooms clean end the chapter.
#include <vector>

#include "engine/core/Routine.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/rubbish/shell/RDragItem.h"

namespace engine::anim {
class Animator;
}
namespace engine::ui {
class Button;
}

namespace orvo::rubbish {

class RChapter1MainUI;
class RChapter1MainPlay;

class RChapter1ResponseItem : public RResponseItem {
 public:
  engine::Ref<RChapter1MainPlay> play;
  std::vector<engine::Ref<engine::SceneObject>> correctObj;
  std::vector<engine::Ref<engine::SceneObject>> starSkeleton;
  int completeCounts = 0;

  void Succ() override;
};

class RChapter1DragItem : public RDragItemOf<RChapter1ResponseItem> {
 protected:
  engine::Routine OnCorrectDrop(RResponseItem& target) override;
  engine::Routine OnWrongDrop() override;
};

class RChapter1MainPlay : public OrvoFramework::UILogicBase {
 public:
  // The clean effect's waits: after the clean sound has loaded, before the sound, after it, and before
  // the chapter's completion.
  static constexpr double kBeforeMaskSeconds = 1.0;
  static constexpr double kBeforeCleanSoundSeconds = 1.5;
  static constexpr double kAfterCleanSoundSeconds = 3.5;
  static constexpr double kBeforeCompleteSeconds = 3.0;

  std::vector<engine::Ref<RChapter1ResponseItem>> bedRoomResponse;
  std::vector<engine::Ref<RChapter1ResponseItem>> bathRoomResponse;
  engine::Ref<engine::anim::Animator> bedRoomAnim;
  engine::Ref<engine::anim::Animator> bathRoomAnim;
  engine::Ref<RChapter1MainUI> mainUI;
  engine::Ref<engine::SceneObject> bedRoomObj;
  engine::Ref<engine::SceneObject> bathRoomObj;
  engine::Ref<engine::ui::Button> guideBtn;
  bool _isCompleteBedRoom = false;
  bool _isCompleteBathRoom = false;

  void GameStart();
  void SetGuideBtnShow(bool active);
  void SetShowScene(bool isShowBedRoom);
  void CheckComplete();
  engine::Routine PlayCompleteEff(int type);

  void OnDestroy() override;

 private:
  void OnGuideClicked();
  void SetPageMask(bool active);
  engine::Ref<engine::ui::Button> boundGuide_;
};

}  // namespace orvo::rubbish
