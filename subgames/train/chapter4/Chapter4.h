#pragma once
// Chapter 4: seats back in the five-by-five grid. Each level the rows change places and three or four
// seats, each from another row, leave the grid as loose pictures; the child drags each back to its
// seat, and a voice names the seat's row (by its row position) and column (by its order in the row).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/train/shell/TdChapterEvents.h"
#include "subgames/train/shell/TdChapterPage.h"
#include "subgames/train/shell/TdDragItem.h"

namespace engine::ui {
class CanvasGroup;
}  // namespace engine::ui

namespace orvo::train {

class Chapter4LevelPlay;

class Chapter4MainUI : public TdChapterPageOf<Chapter4CompleteEvent> {
 public:
  Chapter4MainUI() : TdChapterPageOf(4, "mask") {}
  Chapter4LevelPlay* Play() const;

 protected:
  void StartPlay() override;
  engine::Routine StartGame() override;
};

// One seat of the grid.
class Chapter4ResponseItem : public engine::Behaviour {
 public:
  static constexpr double kSparkleSeconds = 0.6;
  static constexpr double kBeforeRow = 0.2;
  static constexpr double kRowSeconds = 1.5;
  static constexpr double kColSeconds = 1.5;

  engine::Ref<Chapter4LevelPlay> level;
  int row = 0;
  int col = 0;
  engine::Ref<engine::ui::CanvasGroup> canvasGroup;

  void Awake() override;
  // The answer routine of a seat put back: sparkle, the row's voice, the column's voice, then the count.
  engine::Routine Succ();
  void SetImageAlpha(bool active);
};

class Chapter4DragItem;

class Chapter4LevelPlay : public OrvoFramework::UILogicBase {
 public:
  static constexpr double kLevelEndSeconds = 3.0;

  int CompleteCounts = 1;
  std::vector<engine::Ref<engine::SceneObject>> rowList;
  std::vector<engine::Ref<Chapter4DragItem>> dragList;
  engine::Ref<engine::SceneObject> successObj;
  engine::Ref<engine::SceneObject> effNode;
  engine::Ref<engine::SceneObject> endEffNode;
  engine::Ref<Chapter4MainUI> main;
  int curCompleteCounts = 0;
  int curRandomCounts = 0;
  int curLevelComplete = 0;

  const std::vector<std::string>& RowAudios() const { return rowAudios; }
  const std::vector<std::string>& ColAudios() const { return colAudios; }

  void GameStart();
  void StartLevel();
  void RandomRowList();
  std::vector<engine::SceneObject*> SelectRandomCells();
  void CheckCompleteProgress();
  engine::Routine NextLevel();
  void SetMask(bool active);

 private:
  std::vector<std::string> rowAudios;
  std::vector<std::string> colAudios;
  bool completed_ = false;
};

// A loose picture below the grid; its Posobj is set each level to the seat it belongs to.
class Chapter4DragItem : public TdSingleDragItem<Chapter4ResponseItem> {
 public:
  engine::Ref<engine::Transform> parent;
  int originalSiblingIndex = 0;

 protected:
  void Raise() override;
  void Lower() override;
  void OnDropped() override;
};

}  // namespace orvo::train
