#pragma once
// The material-connecting board of chapter 3, a world object placed under the scene's "MapNode" with
// its own camera. Three pairs of materials, each of one colour; the child presses one of a pair and
// drags cell by cell to its partner. A cell carries one colour at a time; when every pair is joined by
// cells of its own colour the level is solved. Two levels on one board.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "subgames/kit/maps/MapData.h"

namespace engine {
class Camera;
}

namespace orvo::rubbish {

struct MapSceneR3MapData {
  int x = 0;
  int y = 0;
  int value = 0;
};

struct MapSceneR3TargetData {
  int x = 0;
  int y = 0;
  int value = 0;
  int correlationX = 0;
  int correlationY = 0;
};

class RChapter3CellItem : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> orangeCell;
  engine::Ref<engine::SceneObject> greenCell;
  engine::Ref<engine::SceneObject> blueCell;
  int type = 0;

  // Shows exactly one picture: 1 orange, 2 green, 3 blue; any other value none.
  void SetCellShowColor(int type);
};

class RChapter3SceneManager : public engine::Behaviour {
 public:
  static constexpr float kOriginX = -5.42f;
  static constexpr float kOriginY = -2.44f;
  static constexpr float kCellSize = 1.2f;
  static constexpr float kPixelsPerUnit = 100.0f;
  static constexpr int kHole = 1;
  static constexpr double kAfterCleanSeconds = 1.0;
  static constexpr double kAfterGreatSeconds = 2.0;
  static constexpr double kBeforeCompleteSeconds = 3.0;
  static constexpr const char* kMapAddress = "Assets/ProjectSpace/RubbishCar/BundlePacks/Config/rubbishCar19Data.json";
  static constexpr const char* kItemTemplate = "Assets/ProjectSpace/RubbishCar/BundlePacks/Prefebs/RChapter3SceneItem.template";

  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::SceneObject> root;
  engine::Ref<engine::SceneObject> succObj;
  std::vector<engine::Ref<engine::SceneObject>> levels;
  int curLevel = 0;
  std::shared_ptr<kit::MapData> mapData;
  std::vector<MapSceneR3MapData> dataList;
  engine::Ref<engine::SceneObject> _hitGo;
  bool _isDraging = false;
  bool _isEnd = false;
  bool _isCanDrag = false;
  engine::Vec2 mapOrigin{kOriginX, kOriginY};
  // Cell key ("x_y") to the level's endpoints, with the order they were entered in.
  std::map<std::string, MapSceneR3TargetData> levelDataDic;
  std::map<std::string, int> cellDatas;
  std::map<std::string, int> lineCellDatas;
  std::map<std::string, engine::Ref<engine::SceneObject>> cellGoDic;
  std::map<std::string, engine::Ref<RChapter3CellItem>> cellItems;
  engine::Vec2 lastCell{0, 0};

  static std::string KeyOf(int x, int y);
  // The two endpoints of each colour of a level, in the order they are entered.
  static const std::vector<MapSceneR3TargetData>& LevelEndpoints(int levelID);

  void Awake() override;
  void Update() override;

  void SetCanDrag(bool canDrag) { _isCanDrag = canDrag; }
  void InitLevels(int levelID);
  void InitMap();
  void LoadCellAndSetPosition(int x, int y, int value);
  engine::Vec2 ConvertWorldPosToCellPos(float x, float y) const;
  const MapSceneR3MapData* GetGridObject(int x, int y) const;
  void HandleMouseDown();
  void HandleMouseDrag();
  // The stroke ends (the pointer went up).
  void ShouldEndDrag();
  void ClearCellsByType(int type);
  engine::Routine LoadMapItem(engine::Vec2 position, engine::Vec2 cell, int type);
  void PlayClickVoice(int type);
  void PlayAudio(const std::string& address);
  void StartFindPath();
  bool BFSFindPath(engine::Vec2 start, engine::Vec2 end, int type) const;
  engine::Routine GameOver();

  bool IsEndpoint(int x, int y) const { return cellDatas.count(KeyOf(x, y)) > 0; }
  // A spawn of the cell's item is under way.
  bool IsSpawning(int x, int y) const { return spawning_.count(KeyOf(x, y)) > 0; }

 private:
  bool PointerCell(engine::Vec2& cell) const;
  void Spawn(int x, int y, int type);

  std::vector<std::string> levelOrder_;  // levelDataDic's keys in the order they were entered
  std::set<std::string> spawning_;
  int generation_ = 0;  // a level set up anew drops the spawns of the one before
};

}  // namespace orvo::rubbish
