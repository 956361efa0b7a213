#pragma once
// Chapter 18: recyclables lie scattered in a residential area; the child drags each piece into the bin of
// its kind. Every correct drop plays the put-down sound and the bin's animation; the first piece into a
// bin also plays the clip about its kind. All bins full end the chapter with praise, a victory sound and
// a reward.
#include <vector>

#include "engine/core/Routine.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/rubbish/shell/RChapterEvents.h"
#include "subgames/rubbish/shell/RChapterPage.h"
#include "subgames/rubbish/shell/RDragItem.h"
#include "subgames/rubbish/shell/RStarBurst.h"

namespace engine::anim {
class SkeletonGraphic;
}

namespace orvo::rubbish {

class RChapter18MainUI;
class RChapter18MainPlay;

class RChapter18ResponseItem : public RResponseItem {
 public:
  engine::Ref<RChapter18MainPlay> play;
  int completeCounts = 0;
  engine::Ref<engine::anim::SkeletonGraphic> skeleAnim;
  int type = 0;
  int curCounts = 0;

  // The clip about the bin's kind that its first piece plays; empty for another type.
  static const char* FirstClipOf(int type);

  void OnDestroy() override;
  void Succ() override;
  engine::Routine PlayCorrectEff();
  void OnAnimationComplete();
  engine::Routine FirstEff();
  void AnimEnd();

 private:
  void SetPageMask(bool active);
  RStarBurst burst_;
};

class RChapter18DragItem : public RSiblingDragItemOf<RChapter18ResponseItem> {
 public:
  int index = 0;

 protected:
  engine::Routine OnCorrectDrop(RResponseItem& target) override;
  engine::Routine OnWrongDrop() override;
};

class RChapter18MainPlay : public OrvoFramework::UILogicBase {
 public:
  static constexpr double kAfterVictorySeconds = 3.0;

  engine::Ref<RChapter18MainUI> mainUI;
  std::vector<engine::Ref<RChapter18ResponseItem>> items;
  engine::Ref<engine::SceneObject> rewardUI;

  void GameStart() {}
  void CheckCompleteAll();
  engine::Routine CompleteAll();
  void SetPageMask(bool active);
};

class RChapter18MainUI : public RChapterPageOf<RChapter18CompleteEvent> {
 public:
  RChapter18MainUI();
  RChapter18MainPlay* play() const;
};

}  // namespace orvo::rubbish
