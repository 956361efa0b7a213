#pragma once
// Chapter 3: dressing the driver. Each piece of the work clothes waits in a scrolling list and fits its
// own outlined slot on the driver only; a right drop dresses the driver and sparkles, a wrong drop after
// the piece came near the driver ("TriggerArea") shows the driver's "wrong" reaction. When every slot
// is dressed the closing narration plays and the chapter completes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/train/shell/TdChapterEvents.h"
#include "subgames/train/shell/TdChapterPage.h"
#include "subgames/train/shell/TdDragItem.h"

namespace engine::anim {
class Animator;
}  // namespace engine::anim
namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine::ui

namespace orvo::train {

class Chapter3LevelPlay;

class Chapter3MainUI : public TdChapterPageOf<Chapter3CompleteEvent> {
 public:
  static constexpr double kRoleAfter = 0.2;
  static constexpr double kRoleSeconds = 2.5;
  static constexpr double kHandSeconds = 2.0;

  Chapter3MainUI() : TdChapterPageOf(3, "mask") {}

  engine::Ref<engine::anim::Animator> roleAnim;
  engine::Ref<engine::anim::Animator> guideDrag;

  Chapter3LevelPlay* Play() const;

 protected:
  void ResolveNodes() override;
  engine::Routine StartGame() override;
};

// One clothing slot on the driver.
class Chapter3ResponseItem : public engine::Behaviour {
 public:
  static constexpr double kStarSeconds = 1.0;

  engine::Ref<engine::ui::Image> Image;
  engine::Ref<Chapter3LevelPlay> play;
  bool isComplete = false;
  bool IsComplete() const { return isComplete; }
  engine::Ref<engine::SceneObject> effNode1;
  engine::Ref<engine::SceneObject> effNode2;
  engine::Ref<engine::ui::CanvasGroup> canvasGroup;

  void Awake() override;
  // Dresses the driver with the piece, fades the outline and sparkles; then the slot goes and the play
  // checks whether the driver is dressed.
  void Succ();
  void SetStarActive(bool active);
  engine::Routine PlayStar();
};

class Chapter3LevelPlay : public OrvoFramework::UILogicBase {
 public:
  static constexpr double kBeforeEnd = 1.0;

  std::vector<engine::Ref<Chapter3ResponseItem>> items;
  engine::Ref<engine::SceneObject> errorRole;
  engine::Ref<engine::SceneObject> errorImg;
  engine::Ref<engine::ui::RectTransform> scrollViewRect;

  // Starts the ending once every slot is dressed (once per page).
  void CheckComplete();
  engine::Routine CompleteLevel();
  engine::Routine SetDragErrorEff();
  void GameStart() {}

 private:
  bool completing_ = false;
};

// A piece of the clothes in the scrolling list; its Posobj is its own slot.
class Chapter3DragItem : public TdSingleDragItem<Chapter3ResponseItem> {
 public:
  static constexpr const char* kTargetArea = "TriggerArea";

  engine::Ref<Chapter3LevelPlay> play;
  bool _isEnterTargetArea = false;
  int originalSiblingIndex = 0;
  engine::Ref<engine::Transform> originalParent;

 protected:
  // Drawn above the list and not clipped by it: under the scroll view's rect while dragged.
  void Raise() override;
  void Lower() override;
  void OnDropped() override;
  void Touch(engine::physics::Collider2D* other) override;

 private:
  engine::Transform* scrollViewRect() const;
};

}  // namespace orvo::train
