#pragma once
// Chapter 18: walking the tourist to the bazaar. On a street grid (a tile map in the page's own pixel
// space) the child turns the tourist left or right or sends her forward; every move walks her straight to
// the next stop in that direction, leaving footprints. A refresh puts her back at the start; reaching the
// bazaar ends the chapter.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/kit/maps/MapData.h"
#include "subgames/train/shell/TdChapterEvents.h"
#include "subgames/train/shell/TdChapterPage.h"

namespace engine::anim {
class Animator;
}  // namespace engine::anim
namespace engine::ui {
class Button;
}  // namespace engine::ui

namespace orvo::train {

class Chapter18LevelPlay;

// Clockwise, so a right turn adds one and a left turn three.
enum class Direction : int32_t { Right = 0, Down = 1, Left = 2, Up = 3 };

class Chapter18MainUI : public TdChapterPageOf<Chapter18CompleteEvent> {
 public:
  static constexpr double kHintSeconds = 2.0;

  Chapter18MainUI() : TdChapterPageOf(18, "mMask") {}
  Chapter18LevelPlay* Play() const;

  engine::Ref<engine::SceneObject> star;
  engine::Ref<engine::anim::Animator> guideClick;

 protected:
  void ResolveNodes() override;
  void StartPlay() override;
  engine::Routine StartGame() override;
  // An unfinished footstep clip stops with the page.
  void OnChapterClosed() override;
};

struct MapScene18MapData {
  MapScene18MapData(int x_, int y_, int value_) : x(x_), y(y_), value(value_) {}
  int x;
  int y;
  int value;
};

class Chapter18LevelPlay : public OrvoFramework::UILogicBase {
 public:
  static constexpr int kBlocked = 1;
  static constexpr int kStreet = 0;
  static constexpr int kStop = 6;
  static constexpr int kGoal = 8;
  static constexpr float kFootSpacing = 36.0f;  // map pixels
  static constexpr float kWalkSpeed = 100.0f;   // map pixels per second
  static constexpr double kAfterSuccess = 3.0;

  engine::Ref<engine::ui::Button> goLeftBtn;
  engine::Ref<engine::ui::Button> goRightBtn;
  engine::Ref<engine::ui::Button> goForwardBtn;
  engine::Ref<engine::ui::Button> refreshBtn;
  engine::Ref<engine::SceneObject> rolePosition;
  engine::Ref<engine::SceneObject> succImg;
  engine::Ref<engine::SceneObject> starSkeleton;
  engine::Ref<engine::SceneObject> footItemTemplate;
  engine::Ref<engine::SceneObject> footParent;
  engine::Vec2 roleInitPos{0, 0};
  engine::Vec2 roleCurPos{0, 0};
  std::shared_ptr<kit::MapData> mapData;
  std::vector<MapScene18MapData> dataList;
  Direction currentDirection = Direction::Right;
  std::vector<engine::Ref<engine::SceneObject>> footItemList;
  bool isComplete = false;
  bool isMoveing = false;

  static const char* DirectionName(Direction d);

  void GameStart();
  void InitMap();
  void LoadTemplateAndSetPosition(int dx, int dy, int value);
  void InitSpawnPoint();
  void MoveForward();
  void ChangeDirectionAndMove(Direction newDirection);
  void TurnLeft() { ChangeDirectionAndMove(static_cast<Direction>((static_cast<int>(currentDirection) + 3) % 4)); }
  void TurnRight() { ChangeDirectionAndMove(static_cast<Direction>((static_cast<int>(currentDirection) + 1) % 4)); }
  engine::Vec2 FindNearestTile(engine::Vec2 startPosition, Direction direction) const;
  engine::Vec2 FindNearestTileFrom(engine::Vec2 startPosition, Direction direction) const;
  int GetTileType(engine::Vec2 position) const;
  bool IsWalkable(engine::Vec2 position) const { return GetTileType(position) != -1; }
  static engine::Vec2 GetDirectionOffset(Direction direction);
  engine::Routine MoveCar(std::vector<engine::Vec2> path);
  void OnMoveComplete();
  engine::Routine PlayEndVoice();
  engine::Routine PlayClickVoice();
  void Refresh();

 private:
  static engine::Vec3 Centre(engine::Vec2 cell);
  void Walk(engine::Vec2 target);
};

}  // namespace orvo::train
