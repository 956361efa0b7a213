#pragma once
// Chapter 19: drawing the road. The page clones a map scene (drawn through a render texture) where the
// child draws road cells with a finger from the train to the end cell; on each release a search looks
// for an unbroken chain, and when there is one the train drives along it. The closing words end the
// sub-game.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/kit/maps/MapData.h"
#include "subgames/train/shell/TdChapterEvents.h"
#include "subgames/train/shell/TdChapterPage.h"

namespace engine {
class Camera;
class RenderTexture;
namespace anim {
class Animator;
}  // namespace anim
namespace ui {
class Button;
class RawImage;
}  // namespace ui
}  // namespace engine

namespace orvo::train {

class Chapter19LevelPlay;
class Chapter19SceneManager;

enum class Chapter19Dir : int32_t { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

struct MapScene19MapData {
  MapScene19MapData(int x_, int y_, int value_) : x(x_), y(y_), value(value_) {}
  int x;
  int y;
  int value;
};

// One drawn road cell.
class Chapter19RoadItem : public engine::Behaviour {
 public:
  std::string roadID;
  engine::Ref<engine::SceneObject> upImg;
  engine::Ref<engine::SceneObject> downImg;
  engine::Ref<engine::SceneObject> leftImg;
  engine::Ref<engine::SceneObject> rightImg;

  void Awake() override;
  void SetRoadID(std::string id) { roadID = std::move(id); }
};

class Chapter19SceneManager : public engine::Behaviour {
 public:
  static constexpr float kPixelsPerUnit = 100.0f;
  // The grid's cell (0, 0) corner lies at world point (-6, -3).
  static constexpr float kShiftX = 6.0f;
  static constexpr float kShiftY = 3.0f;
  static constexpr float kDriveSpeed = 5.0f;
  static constexpr int kBlocked = 1;
  static constexpr int kEnd = 6;
  static constexpr double kGuideSeconds = 1.0;
  static constexpr const char* kGuideAnim1 = "Chapter19HandDrag1Anim";
  static constexpr const char* kGuideAnim2 = "Chapter19HandDrag2Anim";

  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::SceneObject> train;
  engine::Ref<engine::SceneObject> cellParentNode;
  engine::Ref<engine::SceneObject> pinkStar;
  engine::Ref<engine::SceneObject> skeletonStar;
  std::shared_ptr<kit::MapData> mapData;
  engine::Ref<engine::SceneObject> _hitGo;
  engine::Vec2 trainPos{0, 0};
  engine::Vec2 endPos{0, 0};
  bool _isDraging = false;
  bool _isCanDrag = false;
  bool _isEnd = false;
  engine::Ref<engine::anim::Animator> guideStep1;
  engine::Ref<engine::anim::Animator> guideStep2;
  engine::Ref<engine::anim::Animator> guideStep3;
  std::vector<MapScene19MapData> dataList;
  std::set<std::string> rodeDataModelSet;
  engine::Vec2 lastCell{0, 0};
  std::vector<engine::Ref<engine::SceneObject>> rodeList;
  std::vector<engine::Ref<Chapter19RoadItem>> roadItems;
  std::shared_ptr<engine::RenderTexture> currentRT;
  bool _isClickedUI = false;

  static std::string KeyOf(engine::Vec2 cell);

  void SetCanDrag(bool isCanDrag) { _isCanDrag = isCanDrag; }
  bool IsEnd() const { return _isEnd; }
  void SetRT(engine::ui::RawImage* rawImg);
  void SetRenderTextureResolution(int width, int height);
  void SetGuideActive(int index);
  engine::Routine StartGuide(std::function<void()> cb);
  void InitMap();
  void LoadCellAndSetPosition(int dx, int dy, int value);
  void InitSpawnPoint();
  engine::Vec2 ConvertWorldPosToCellPos(float worldPosX, float worldPosY) const;
  const MapScene19MapData* GetGridObject(int x, int y) const;
  bool IsCellExists(engine::Vec2 target) const { return rodeDataModelSet.count(KeyOf(target)) > 0; }
  engine::Vec2 CheckDirection(engine::Vec2 target, Chapter19Dir direction) const;
  void HandleMouseDown();
  void HandleMouseDrag();
  void StartFindPath();
  std::optional<std::vector<engine::Vec2>> FindPath(engine::Vec2 start, engine::Vec2 end) const;
  static std::vector<engine::Vec2> GetNeighbors(engine::Vec2 position);
  static std::vector<engine::Vec2> ReconstructPath(const std::map<std::pair<int, int>, engine::Vec2>& cameFrom, engine::Vec2 current);
  engine::Routine LoadMapItem(engine::Vec3 position);
  engine::Routine MoveCar(std::vector<engine::Vec2> path);
  engine::Routine PlayEndEff();
  engine::Routine PlayAudio(std::string audioName);
  void ClearAll();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The usable cell under the pointer, or none.
  std::optional<engine::Vec2> PointerCell() const;
  void AddRoad(engine::Vec2 cell);
  engine::Vec3 Centre(engine::Vec2 cell) const;
  engine::tween::TweenHandle drive_;
  int clears_ = 0;  // refreshes so far; a road cell still loading from before one is dropped
  size_t endKeys_ = 0;  // end cells in the road set
};

class Chapter19MainUI : public TdChapterPageOf<Chapter19CompleteEvent> {
 public:
  Chapter19MainUI() : TdChapterPageOf(19, "mMask") {}
  Chapter19LevelPlay* Play() const;
  Chapter19SceneManager* SceneManager() const { return sceneManager.get(); }
  void SetMask(bool active) { SetMaskActive(active); }

  engine::Ref<engine::SceneObject> sceneTemplate;
  engine::Ref<Chapter19SceneManager> sceneManager;
  engine::Ref<engine::ui::RawImage> rawImg;

  void LoadeScene();

 protected:
  void ResolveNodes() override;
  void StartPlay() override;
  engine::Routine StartGame() override;
  // The closing words, the success picture and 3 s before the record.
  void OnChapterComplete() override;
  void OnChapterClosed() override;

 private:
  bool open_ = false;
  bool sceneFailed_ = false;
};

class Chapter19LevelPlay : public OrvoFramework::UILogicBase {
 public:
  engine::Ref<Chapter19MainUI> mainUI;
  engine::Ref<engine::ui::Button> refreshBtn;
  engine::Ref<engine::SceneObject> clickGuide;

  void GameStart();
  engine::Routine StartUIGuide();
};

}  // namespace orvo::train
