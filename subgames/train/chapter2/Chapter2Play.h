#pragma once
// The play of chapter 2: levels of turnable track cells. A tap selects a cell, a tap on the selected
// cell turns it a quarter turn clockwise; the start button checks that every train's track reaches the
// end point, then the level's run, its voice and a celebration lead to the next level.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/train/chapter2/TrackSearch.h"

namespace engine::anim {
class SkeletonGraphic;
class TrackEntry;
}  // namespace engine::anim
namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace orvo::train {

class Chapter2LevelPlay;
class Chapter2MainPlay;

class Chapter2CellItem : public engine::Behaviour {
 public:
  std::vector<CellDirection> dir;
  int cellID = 0;
  bool isSelected = false;
  engine::Ref<engine::ui::Button> clickBtn;
  engine::Ref<engine::ui::Image> highLight;
  engine::Ref<Chapter2LevelPlay> levelPlay;
  CellDirection correctDir = CellDirection::None;
  int rotate = -90;

  void Awake() override;
  void OnDestroy() override;
  void SetHighLight(bool active);
  void OnClickSelectBtn();
  static CellDirection FixDir(CellDirection d) { return orvo::train::FixDir(d); }

 private:
  engine::Ref<engine::ui::Button> bound_;
};

class Chapter2LevelPlay : public OrvoFramework::UILogicBase {
 public:
  static constexpr double kPauseSeconds = 3.0;

  std::vector<engine::Ref<Chapter2CellItem>> cells;
  engine::Ref<engine::ui::Button> startBtn;
  std::vector<int> trainsInCellID;
  int trainsEndPointID = 0;
  engine::Ref<Chapter2MainPlay> play;
  engine::Ref<engine::anim::SkeletonGraphic> skeletonAnim;
  std::array<std::string, 4> weiQiVoices;

  void Awake() override;
  void OnDestroy() override;

  void SetCellActive(int cellID);
  void OnClickStartBtn();
  engine::Routine StartPlayVoice(std::string path);
  engine::Routine PlayEndVoice();
  void OnAnimationComplete(engine::anim::TrackEntry& entry);

  // The grid as the cells now stand, with the trains' positions and paths of the last check.
  TrackSearch& search() { return search_; }
  // From a successful check on, start presses are ignored: the level is left for the next one.
  bool passed() const { return passed_; }

 private:
  int LevelIndex() const;
  void Unsubscribe();
  TrackSearch search_;
  engine::Ref<engine::ui::Button> bound_;
  int completeHandler_ = 0;
  bool passed_ = false;
};

class Chapter2MainPlay : public OrvoFramework::UILogicBase {
 public:
  std::vector<engine::Ref<Chapter2LevelPlay>> levels;
  int levelIndex = 0;

  void StartLevel();
  void NextLevel();
  void GameStart() { StartLevel(); }

 private:
  bool completed_ = false;
};

}  // namespace orvo::train
