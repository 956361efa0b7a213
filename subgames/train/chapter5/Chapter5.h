#pragma once
// Chapter 5: planning a rail route between two cities. The child selects at most ten cities on a
// scrolling map; the start button looks for a chain of directed links among the selected cities from
// the start city to the destination (depth first, in link order) and, when there is one, runs the
// train along it leaving footprints, then completes the chapter.
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "subgames/train/shell/TdChapterEvents.h"
#include "subgames/train/shell/TdChapterPage.h"

namespace engine::anim {
class Animator;
}  // namespace engine::anim
namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace orvo::train {

class Chapter5LevelPlay;

class Chapter5MainUI : public TdChapterPageOf<Chapter5CompleteEvent> {
 public:
  static constexpr double kLineSeconds = 3.0;
  static constexpr double kAfterTask = 1.0;

  Chapter5MainUI() : TdChapterPageOf(5, "mask") {}

  engine::SceneObject* lineV = nullptr;
  engine::SceneObject* lineH = nullptr;
  engine::SceneObject* smallMap = nullptr;
  engine::Ref<engine::anim::Animator> animLineV;
  engine::Ref<engine::anim::Animator> animLineH;

  Chapter5LevelPlay* Play() const;
  void SetLineActive(bool active);

 protected:
  void ResolveNodes() override;
  engine::Routine StartGame() override;
};

// One city of the map.
class Chapter5PointItem : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Button> btn;
  engine::Ref<engine::SceneObject> activation;
  int index = 0;
  bool isActive = false;
  std::vector<int> linkPoints;
  engine::Ref<Chapter5LevelPlay> play;

  void Start() override;
  void OnDestroy() override;
  void SetActiveState();
  void OnClick();
  engine::Routine PlayClickVoice();
  engine::Routine PlayVoice();
};

class Chapter5LevelPlay : public engine::Behaviour {
 public:
  static constexpr int kMaxActive = 10;
  static constexpr double kSpeed = 1.0;          // map units per second
  static constexpr double kFootSpacing = 1.2;    // map units
  static constexpr double kBeforeSuccess = 2.0;
  static constexpr double kAfterSuccess = 3.0;
  static constexpr double kMapMoveSeconds = 0.5;

  engine::Ref<engine::ui::Image> car;
  engine::Ref<engine::SceneObject> footItemTemplate;
  engine::Ref<engine::Transform> footParent;
  engine::Ref<engine::ui::Button> startBtn;
  engine::Ref<engine::ui::Button> refreshBtn;
  engine::Ref<engine::SceneObject> pointsParent;
  std::vector<engine::Ref<Chapter5PointItem>> points;
  std::vector<int> path;
  int maxActiveCount = kMaxActive;
  int curActiveCount = 0;
  std::vector<int> includePoints;
  engine::Ref<engine::SceneObject> succImg;
  // The overlay canvas counts in pixels: one map unit is this many pixels of the map.
  float unitLength = 100.0f;

  void Awake() override;
  void OnDestroy() override;

  void HandlerClickStartBtn();
  void HandlerClickRefreshBtn();
  bool FindPath();
  // Depth first from `current`: each link of the current city in its listed order, to a selected city
  // not yet visited. `path` holds the route found.
  static bool DFS(int current, int destination, std::vector<int>& visited, std::vector<int>& path,
                  const std::vector<int>& selected, const std::map<int, std::vector<int>>& links);
  engine::Routine StartMove();
  engine::Routine MoveCar();
  engine::Routine PlayErrorVoice();
  void MoveScrollToEndPoint();
  void RevertToInit();
  // The map's move of the opening, still running.
  bool MapMoving() const;
  bool Running() const { return running_; }

 private:
  Chapter5PointItem* PointByIndex(int index) const;
  engine::Vec3 MapPoint(const engine::Vec3& world) const;
  void PlaceFootprint(const engine::Vec3& local);
  void MoveMap(engine::Vec2 to);
  bool running_ = false;
  engine::tween::TweenHandle mapMove_;
};

}  // namespace orvo::train
