#pragma once
// The map of chapter 5, placed under the scene's "MapNode": a robot dragged cell by cell over a tile
// map; stepping on the slot of a missing part collects it. One level play per level.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "subgames/kit/maps/MapData.h"
#include "subgames/shapes/chapter5/GChapter5Data.h"

namespace engine {
class Camera;
namespace audio {
class AudioClip;
}
namespace anim {
class SkeletonAnimation;
}
namespace ui {
class SpriteRenderer;
}
}  // namespace engine

namespace orvo::shapes {

class GChapter5SceneLevelPlay;

class GChapter5ShowGraph : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> light;
  int partID = 0;
  void SetLightActive(bool active);
};

class GChapter5TargetGraph : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::SpriteRenderer> targetShowSprite;
  int type = 0;
  int partID = 0;
  bool isCorrect = false;
  void SetSprite(const std::string& url, int part, bool correct);
  void SetActive(bool active);
};

class GChapter5Scene : public engine::Behaviour {
 public:
  // The map's lower-left corner in the world, and map pixels per world unit.
  static constexpr float kOriginX = -6.765f;
  static constexpr float kOriginY = -3.847f;
  static constexpr float kPixelsPerUnit = 100.0f;
  static constexpr float kMoveRaise = 0.665f;
  static constexpr int kBlocked = 2;
  static constexpr double kGuideSeconds = 2.0;
  static constexpr double kEndPauseSeconds = 3.0;
  static constexpr const char* kStarAnimation = "animation";
  static constexpr const char* kMapAddress =
      "Assets/ProjectSpace/Graph/BundlePacks/Config/gChapter5Lv{0}MapData.json";

  engine::Ref<engine::SceneObject> role;
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::SceneObject> testRoot;
  bool isDragging = false;
  engine::Vec2 lastRolePos{0};
  std::vector<engine::Ref<GChapter5SceneLevelPlay>> lvPlay;
  engine::Ref<engine::anim::SkeletonAnimation> star;
  engine::Ref<engine::SceneObject> guideDrag;
  std::shared_ptr<kit::MapData> mapData;
  std::vector<GChapter5MapData> dataList;
  engine::Vec2 rolePos{0};
  engine::Ref<GChapter5SceneLevelPlay> curLevel;
  std::optional<LevelDataResult> curLevelData;
  std::shared_ptr<engine::audio::AudioClip> moveVoice;
  engine::Ref<engine::SceneObject> succImg;
  engine::Ref<engine::SceneObject> yellowStar;

  bool IsEnd() const { return _isEnd; }
  void SetIsEnd(bool value) { _isEnd = value; }
  bool IsStart() const { return _isStart; }
  void SetIsStart(bool value) { _isStart = value; }

  void Awake() override;
  void Update() override;

  void StartLevel(int levelID, std::optional<LevelDataResult> data);
  engine::Routine StartGuideDrag();
  int GetLvCount() const { return static_cast<int>(lvPlay.size()); }
  static std::string MapAddressOf(int levelID);

  // Cell arithmetic over the current map addressing.
  static engine::Vec2 CellCentre(int x, int y);
  static engine::Vec2 CellOfWorldPoint(float px, float py);
  static bool IsNeighbour(engine::Vec2 a, engine::Vec2 b);
  // The recorded cell at (x, y), or none.
  const GChapter5MapData* FindCell(int x, int y) const;
  void BuildGrid();
  void MoveRoleToCell(engine::Vec2 cell);

  // The level's last part is in: the star plays, then the play moves on.
  void PlayStar();
  void ShowSuccess();
  void PlayMoveVoice() const;

 private:
  void OnStarComplete();
  bool ReadPointerCell(engine::Vec2& cell) const;

  bool _isEnd = true;
  bool _isStart = false;
  int starHandler_ = 0;
  int levelLoads_ = 0;  // map loads started; an older one arriving late is dropped
};

class GChapter5SceneLevelPlay : public engine::Behaviour {
 public:
  engine::Ref<GChapter5Scene> scene;
  std::vector<engine::Ref<GChapter5ShowGraph>> showGraph;
  std::vector<engine::Ref<GChapter5TargetGraph>> targetGraph;
  int levelID = 0;
  std::vector<int> targetCellTypes;
  std::optional<LevelDataResult> data;
  std::shared_ptr<engine::audio::AudioClip> yeVoice;
  bool isEnd = false;

  void Awake() override;
  void InitLevel(const LevelDataResult& result);
  bool isStopMove(int cellType);

 private:
  engine::Routine CollectEffect(int cellType);
};

}  // namespace orvo::shapes
