#pragma once
// Chapter 7: the drive at the start of each rubbish route. The child steers the truck over the town's tile
// map with three buttons (turn left, forward, turn right); each press drives it in a straight line to the
// next stopping cell. Reaching one of the route's destinations ends the chapter and hands the cell to the
// navigator, where the next route's drive starts.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/kit/maps/MapData.h"
#include "subgames/rubbish/shell/RChapterEvents.h"
#include "subgames/rubbish/shell/RChapterPage.h"
#include "subgames/rubbish/shell/RubbishType.h"

namespace engine::anim {
class SkeletonGraphic;
}
namespace engine::ui {
class Button;
}

namespace orvo::rubbish {

enum class Direction : int { Right = 0, Down = 1, Left = 2, Up = 3 };

struct MapSceneR7MapData {
  int x = 0;
  int y = 0;
  int value = 0;
};

// How a route treats the map's values: where it ends, where it stops, what it may start a run on.
struct RChapter7RouteCells {
  std::vector<int> endType;
  std::vector<int> specialCellType;
  std::vector<int> walkCellType;
};

class RChapter7MainPlay : public OrvoFramework::UILogicBase {
 public:
  static constexpr float kPixelsPerSecond = 100.0f;
  static constexpr float kFootSpacing = 36.0f;
  static constexpr double kBeforeCompleteSeconds = 3.0;
  static constexpr int kOffRoad = 1;
  static constexpr int kRoad = 0;
  static constexpr const char* kMapAddress = "Assets/ProjectSpace/RubbishCar/BundlePacks/Config/rubbishCommonMap.json";

  engine::Ref<engine::ui::Button> goLeftBtn;
  engine::Ref<engine::ui::Button> goRightBtn;
  engine::Ref<engine::ui::Button> goForwardBtn;
  engine::Ref<engine::ui::Button> refreshBtn;
  engine::Ref<engine::SceneObject> rolePosition;
  engine::Ref<engine::SceneObject> succImg;
  std::vector<engine::Ref<engine::anim::SkeletonGraphic>> targetSkeleton;
  std::vector<engine::Ref<engine::anim::SkeletonGraphic>> starSkeleton;
  engine::Ref<engine::SceneObject> footItemTemplate;
  engine::Ref<engine::SceneObject> footParent;
  Vector2Int roleInitPos;
  Vector2Int roleCurPos;
  std::shared_ptr<kit::MapData> mapData;
  std::vector<MapSceneR7MapData> dataList;
  Direction currentDirection = Direction::Right;
  std::vector<engine::Ref<engine::SceneObject>> footItemList;
  RubbishType roadType = RubbishType::None;
  bool isComplete = false;
  bool isMoveing = false;
  std::vector<int> endType;
  std::vector<int> specialCellType;
  std::vector<int> walkCellType;

  // The route's own values, appended after the stop every route shares (9) and the plain road (0).
  static const RChapter7RouteCells& RouteCellsOf(RubbishType type);
  // The index of the route's destination and star animations; -1 for none.
  static int RouteIndex(RubbishType type);

  void GameStart(RubbishType type);
  void SetTargetSkeleton();
  void SetSuccStarSkeleton(bool isShow);
  void InitMap();
  void LoadTemplateAndSetPosition(int x, int y, int value);
  void InitSpawnPoint();
  void MoveForward();
  void TurnLeft();
  void TurnRight();
  void Refresh();
  void ChangeDirectionAndMove(int direction);
  Vector2Int FindNearestTile(Vector2Int cell, int direction) const;
  Vector2Int FindNearestTileFrom(Vector2Int cell, int direction) const;
  // The value of the cell; -1 for a position that is not a cell.
  int GetTileType(Vector2Int cell) const;
  bool IsWalkable(Vector2Int cell) const { return GetTileType(cell) != -1; }
  bool isIncludeEndType(int value) const;
  bool isIncludeRoad(int value) const;
  bool isWalkRoad(int value) const;
  bool IsStop(Vector2Int cell) const;
  static Vector2Int GetDirectionOffset(int direction);
  engine::Routine MoveCar(std::vector<Vector2Int> path);
  void OnMoveComplete();
  engine::Routine PlayEndVoice();
  void PlayClickVoice();

  // The centre of a cell in the truck parent's local pixels.
  static engine::Vec3 CentreOf(Vector2Int cell);

 protected:
  void OnDestroy() override;

 private:
  void Bind(bool add);
  void PlaceTruck(Vector2Int cell);
  void FaceTruck(Vector2Int from, Vector2Int to);
  void LayFootprint(engine::Vec3 at);
  void ClearFootprints();
  bool bound_ = false;
};

class RChapter7MainUI : public RChapterPageOf<RChapter7CompleteEvent> {
 public:
  static constexpr double kGuideSeconds = 2.0;

  RChapter7MainUI();
  RChapter7MainPlay* play() const;

  // The record key of the route's drive ("" for none) and the route of a drive's key (None for others).
  static std::string KeyOf(RubbishType type);
  static RubbishType RouteOfKey(const std::string& key);

  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void SetGuideState(bool isShow);
  // Named as the page's completion handler elsewhere: the chapter's completion records the route's key.
  void OnChapterPartResultEvent(OrvoFramework::EventHandlerBase& e) { OnChapterPartDragResultEvent(e); }

  RubbishType rubbishType = RubbishType::None;
  engine::SceneObject* pos1Guide = nullptr;
  engine::SceneObject* pos2Guide = nullptr;
  engine::SceneObject* pos3Guide = nullptr;

 protected:
  void StartPlay() override;
  engine::Routine StartGame() override;
};

}  // namespace orvo::rubbish
