#pragma once
// The scene's road: the entry, the scene element with its level model and loader, the stage that holds
// the level on screen, and the level changes (next, next with wrap-around, restart) and the win.
#include <functional>
#include <memory>
#include <string>

#include "engine/camera/CameraRig2D.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider2D.h"
#include "foundation/elements/ElementParts.h"
#include "foundation/elements/GenericSceneElement.h"
#include "foundation/elements/SceneElementConfig.h"
#include "foundation/runtime/BehaviourSingleton.h"
#include "subgames/pestcontrol/car/PestCar.h"
#include "subgames/pestcontrol/scene/PestData.h"

namespace orvo::pestcontrol {

enum class PestSceneState { Null = 0, Standby = 1, Playing = 2, Win = 3 };
std::string ToString(PestSceneState state);

class PestSceneLevelModel : public Dox44::SElement::ElementModel {
 public:
  std::shared_ptr<LevelItem> CurrentLevel;
};

class PestScene : public Dox44::SElement::GenericSceneElement<PestScene, PestSceneState> {
 public:
  engine::Ref<PestCar> Car;  // injected
  engine::Ref<engine::SceneObject> UIRoot;
  int LoadLevelID = 1;

  PestSceneLevelModel* LevelModel = nullptr;
  SubsystemManager SubSystem;

  void OnInit(std::any data) override;

  void EnterFirstScene();
  // The level changes and the restart are ignored while a level loads: a second load would skip a level
  // or load one twice.
  void ChangeNextLevel();
  engine::Routine ChangeNextLevelGame();
  void ChangeNextLevel2();
  // Keeps the old level until the new one has arrived; the scene's state stays as it is.
  void RestartCurrentLevel();
  void SetGameWin();
  void ChangeCar(std::shared_ptr<CarItem> item);
  bool IsLastLevel() const;
  // Whether a level load is under way.
  bool Loading() const;
  PestSceneState State() const;
  void SetState(PestSceneState state);

  // The states' entries.
  void OnPlaying();
  void OnWin();

 private:
  // Loads `item` as the current level; none logs and stops.
  bool Load(std::shared_ptr<LevelItem> item, std::function<void()> onCompleted);
};

class StageMap;

class PestSceneLevelLoader : public Dox44::SElement::ElementBehavior<PestScene> {
 public:
  // The rig that follows the car: its confiner takes the level's bound, its lens the level's view.
  engine::Ref<engine::CameraRig2D> VirtualCamera;
  engine::Ref<engine::SceneObject> LevelObject;
  std::function<void()> OnLoadCompleted;
  bool Loading = false;

  void LoadLevel(std::shared_ptr<LevelItem> item, std::function<void()> onCompleted);
  void LoadCompleted(engine::SceneObject* instance, std::shared_ptr<LevelItem> item);
  void UnLoad();
};

class PestSceneStandbyState : public Dox44::StateKit::SKState<PestScene> {};
class PestScenePlayingState : public Dox44::StateKit::SKState<PestScene> {
 public:
  void begin() override { _context->OnPlaying(); }
};
class PestSceneWinState : public Dox44::StateKit::SKState<PestScene> {
 public:
  void begin() override { _context->OnWin(); }
};

class GameStage : public Dox44::Utils::BehaviourSingleton<GameStage> {
 public:
  engine::Ref<StageMap> Map;
  int mapID = -1;
  std::string MapTemplateName;

  void InstallMap(StageMap& map);
  void UnLoad();
};

// On the root of every level template.
class StageMap : public engine::Behaviour {
 public:
  engine::Ref<engine::physics::PolygonCollider2D> CameraBoundCollider;
  engine::Ref<engine::Transform> SpawnPoint;
  float CameraFieldofView = 60;
};

class PestSceneEnter : public engine::Behaviour {
 public:
  engine::Ref<Dox44::SElement::SceneElementConfig> mElementConfig;
  void Start() override;
  engine::Routine Enter();
};

// The built-in scene opened when the entrance runs without the hub: it carries the middleware's host,
// and this opens the entrance again through it.
class PestBeforeGameOpener : public engine::Behaviour {
 public:
  std::string EntranceScene{"Assets/ProjectSpace/PestControlPlan/Scenes/PestControlPlanEntrance.engine"};
  void Start() override;
};

}  // namespace orvo::pestcontrol
