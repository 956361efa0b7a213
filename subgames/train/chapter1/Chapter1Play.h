#pragma once
// The play of chapter 1 on "mMainPlay": levels of a train body with empty slots and a palette of parts.
// Parts are dragged onto the slots of the current part type; a filled type brings the next type's
// slots, the last type the next level; the last level is the closing scene (the whistle) that ends the
// chapter.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/train/shell/TdDragItem.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace orvo::train {

class Chapter1MainUI;
class Chapter1Play;
class Chapter1LevelPlay;

// One slot of a level.
class Chapter1ResponseItem : public engine::Behaviour {
 public:
  int Type = 0;
  engine::Ref<engine::ui::Image> part;
  bool isComplete = false;
  bool IsComplete() const { return isComplete; }

  // Shows the fitted part and hides the empty slot.
  void Succ();
};

// One level: its slots, the number of part types (the palette), the counters and the three drawings.
class Chapter1LevelPlay : public OrvoFramework::UILogicBase {
 public:
  static constexpr double kNextLevelSeconds = 2.0;
  static constexpr double kAfterWhistleSeconds = 1.0;

  std::vector<engine::Ref<Chapter1ResponseItem>> targetsObj;
  std::vector<engine::Ref<engine::SceneObject>> parts;
  std::vector<engine::Ref<engine::ui::Text>> partsNum;
  engine::Ref<Chapter1Play> play;
  int type = 1;
  engine::Ref<engine::SceneObject> DesignUpImg;
  engine::Ref<engine::SceneObject> DesignLeftImg;
  engine::Ref<engine::SceneObject> DesignRightImg;

  void SetDesignImgActive(int view);
  // Counter k shows the empty slots of type k + 1.
  void SetPartsCount();
  // After a hit: when the current type is full, the star and the next type; else the mask goes.
  void CheckComplete();
  void SwitchPart();
  engine::Routine SetGameOver();
  engine::Routine NextLevel();
  // Empty slots of part type `t`.
  int EmptySlots(int t) const;
};

class Chapter1Play : public OrvoFramework::UILogicBase {
 public:
  static constexpr double kStarSeconds = 2.0;

  std::vector<engine::Ref<Chapter1LevelPlay>> levels;
  engine::Ref<engine::SceneObject> effectNode;
  engine::Ref<engine::SceneObject> endEffNode;
  engine::Ref<Chapter1MainUI> mainUI;
  int levelIndex = 0;

  void StartLevel();
  void NextLevel();
  void SetDesignImgActive(int view);
  engine::Routine PlayCompleteStarEffect();
  void GameStart() { StartLevel(); }
  int GetCurLevelIndex() const { return levelIndex; }
  void SetEndEffActive(bool active);
  Chapter1LevelPlay* CurrentLevel() const;
  void SetMask(bool active);

 private:
  bool completed_ = false;
};

// A palette part: it may fill the slots in its Posobj of the level's current type that are still empty.
class ChapterPartDragItem : public TdListDragItem<Chapter1ResponseItem> {
 public:
  static constexpr double kGreatAfter = 0.5;  // of the success sound's length
  static constexpr double kRetryAfter = 0.8;  // of the error sound's length

  engine::Ref<Chapter1MainUI> mainUI;
  engine::Ref<Chapter1LevelPlay> levelCtrl;

 protected:
  bool Accepts(const Chapter1ResponseItem& slot) const override;
  void OnDragBegan() override;
  void OnDropped() override;
};

}  // namespace orvo::train
