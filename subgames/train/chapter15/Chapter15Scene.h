#pragma once
// Chapter 15's map: a tile map with five city markers and the train, cloned by the page under the scene's
// "MapNode" and drawn by its own camera into a render texture that the page shows. With the view locked
// on the train a tap on a cell drives the train there along a shortest chain of cells (eight
// directions); reaching the page's target city marks it and plays its voice, then hands back to the page.
// With the view free a drag pans the camera.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "subgames/kit/maps/MapData.h"

namespace engine {
class Camera;
class CameraRig2D;
class RenderTexture;
namespace anim {
class SkeletonAnimation;
}  // namespace anim
namespace ui {
class RawImage;
}  // namespace ui
}  // namespace engine

namespace orvo::train {

// A usable cell of the map.
struct MapSceneMapData {
  MapSceneMapData(int x_, int y_, int value_) : x(x_), y(y_), value(value_) {}
  int x;
  int y;
  int value;
};

// One cell of a path or of the search queue.
struct MapSceneMapItem {
  MapSceneMapItem(int x_, int y_) : x(x_), y(y_) {}
  int x;
  int y;
  bool operator==(const MapSceneMapItem& o) const { return x == o.x && y == o.y; }
  bool operator<(const MapSceneMapItem& o) const { return x != o.x ? x < o.x : y < o.y; }
};

// A city marker: its look before and after the train arrived, and a star burst on arrival.
class Chapter15ScenePlaceItem : public engine::Behaviour {
 public:
  static constexpr double kStarSeconds = 2.0;

  engine::Ref<engine::SceneObject> ReachImg;
  engine::Ref<engine::SceneObject> UnReachImg;
  engine::Ref<engine::anim::SkeletonAnimation> skeletonAnim;
  int index = 0;  // the city's tile value
  bool isComplete = false;

  void Awake() override;
  void SetReachState(bool isReach);
  engine::Routine ShowStarEff();

 private:
  void ShowStar(bool shown);
};

class Chapter15SceneManager : public engine::Behaviour {
 public:
  static constexpr float kPixelsPerUnit = 100.0f;
  // The map's cell (0, 0) corner lies at world point (-8, -8).
  static constexpr float kCellShift = 8.0f;
  static constexpr float kDriveSpeed = 5.0f;     // world units per second
  static constexpr float kPanPerPixel = 0.01f;   // world units per screen pixel
  static constexpr float kPanZ = -10.0f;
  static constexpr int kBlocked = 1;

  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::CameraRig2D> followCam;
  std::vector<engine::Ref<Chapter15ScenePlaceItem>> placeItems;
  engine::Ref<engine::SceneObject> carGo;

  bool _isDraging = false;
  engine::Ref<engine::SceneObject> _hitGo;
  engine::Vec2 _dragOffset{0.0f, 0.0f};
  std::shared_ptr<kit::MapData> mapData;
  std::vector<MapSceneMapData> dataList;
  engine::Vec2 carPos{0.0f, 0.0f};
  bool isCanDrag = false;
  int _cityTargetValue = 0;
  std::function<void()> _cb;
  bool isLocked = true;
  engine::Ref<engine::anim::SkeletonAnimation> carSkeleton;
  std::shared_ptr<engine::RenderTexture> currentRT;

  // The city voice of a tile value; empty for a value that is no city.
  static std::string CityVoice(int value);

  void SetLocked(bool locked);
  void SetCanDrag(bool canDrag) { isCanDrag = canDrag; }
  void SetTarget(int cityTargetValue, std::function<void()> cb);
  void SetRT(engine::ui::RawImage* rawImg);
  void SetRenderTextureResolution(int width, int height);
  void InitMap();
  void LoadTemplateAndSetPosition(int dx, int dy, int value);
  void InitSpawnPoint();
  engine::Vec2 ConvertWorldPosToCellPos(float worldPosX, float worldPosY) const;
  const MapSceneMapData* GetGridObject(int x, int y) const;
  std::optional<std::vector<MapSceneMapItem>> FindPath(int startX, int startY, int targetX, int targetY) const;
  static std::vector<MapSceneMapItem> ReconstructPath(const std::map<MapSceneMapItem, MapSceneMapItem>& cameFrom,
                                                      MapSceneMapItem start, MapSceneMapItem goal);
  std::vector<MapSceneMapItem> GetNeighbors(MapSceneMapItem point) const;
  engine::Routine MoveCar(std::vector<MapSceneMapItem> path);
  void OnMoveComplete();
  engine::Routine PlayAudioSequentially(int value);
  engine::Routine PlayAudio(std::string audioName, bool isLimitDrag);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnPress();
  engine::Vec3 CellCentre(int x, int y) const;
  engine::tween::TweenHandle drive_;
};

}  // namespace orvo::train
