#pragma once
// The scene's road: the entry, the scene element with its level model and loader, the stage that holds
// the level on screen, and the win flow that goes to the next level or tells the hub the game is over.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/CameraRig2D.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider2D.h"
#include "foundation/elements/ElementParts.h"
#include "foundation/elements/GenericSceneElement.h"
#include "foundation/elements/SceneElementConfig.h"
#include "foundation/runtime/BehaviourSingleton.h"
#include "subgames/balancebridge/audio/BalanceBridgeAudio.h"
#include "subgames/balancebridge/car/BalanceBridgeCar.h"
#include "subgames/balancebridge/scene/BalanceBridgeLevels.h"

namespace orvo::balancebridge {

enum class BalanceBridgeSceneState { Null = 0, Standby = 1, Playing = 2, Win = 3 };
std::string ToString(BalanceBridgeSceneState state);
enum class EBalanceBridgeWinType { Auto = 0, Manual = 1 };

class BalanceBridgeSceneLevelModel : public Dox44::SElement::ElementModel {
 public:
  std::shared_ptr<BalanceBridgeLevelItem> CurrentBalanceBridgeLevel;
  float CurrentTimer = 0;
  bool mLevelPlaying = false;

  int IntegerCurrentTimer() const { return static_cast<int>(CurrentTimer); }
  void StartLevel() {
    CurrentTimer = 0;
    mLevelPlaying = true;
  }
  void StopLevel() { mLevelPlaying = false; }
  void SetItem(std::shared_ptr<BalanceBridgeLevelItem> item) { CurrentBalanceBridgeLevel = std::move(item); }
  void HandleUpdate() override;
};

class BalanceBridgeScene : public Dox44::SElement::GenericSceneElement<BalanceBridgeScene, BalanceBridgeSceneState> {
 public:
  engine::Ref<BalanceBridgeCar> Car;  // injected
  engine::Ref<engine::SceneObject> UIRoot;
  int LoadLevelID = 1;

  EBalanceBridgeWinType mBalanceBridgeWinType = EBalanceBridgeWinType::Auto;
  BalanceBridgeSceneLevelModel* LevelModel = nullptr;
  BalanceBridgeSubsystemManager SubSystem;

  void OnInit(std::any data) override;

  void LoadFirstLevel();
  // Both are ignored while a level loads or a win is under way (two loads would register elements twice).
  void RestartCurrentLevel();
  void ChangeNextLevel();
  bool IsLastLevel() const;
  void SetGameWin(EBalanceBridgeWinType kind);
  EBalanceBridgeWinType GetGameWinType() const { return mBalanceBridgeWinType; }
  void SetCarState(engine::Transform* spawnPoint);
  Clip GetBGMClip() const;
  BalanceBridgeSceneState State() const;
  void SetState(BalanceBridgeSceneState state);
  bool UsesCar() const;
  // Whether a level load or a win transition is under way.
  bool Busy() const;

  // The win state's entry.
  void OnWin();

 private:
  void Load(std::shared_ptr<BalanceBridgeLevelItem> item, std::function<void()> onCompleted);
  void RunWinTransition(bool automatic);
  bool _inTransition = false;
};

class BalanceBridgeStageMap;

class BalanceBridgeSceneLevelLoader : public Dox44::SElement::ElementBehavior<BalanceBridgeScene> {
 public:
  engine::Ref<engine::CameraRig2D> VirtualCamera;  // follows the car or the spawn point, confined per level
  engine::Ref<engine::SceneObject> LevelObject;
  std::function<void()> OnLoadCompleted;
  bool Loading = false;

  void LoadLevel(std::shared_ptr<BalanceBridgeLevelItem> item, std::function<void()> onCompleted);
  void UnLoad();

 private:
  void Arrived(engine::SceneObject* level, std::shared_ptr<BalanceBridgeLevelItem> item, int ticket);
  int _ticket = 0;
};

class BalanceBridgeSceneStandbyState : public Dox44::StateKit::SKState<BalanceBridgeScene> {};
class BalanceBridgeScenePlayingState : public Dox44::StateKit::SKState<BalanceBridgeScene> {};
class BalanceBridgeSceneWinState : public Dox44::StateKit::SKState<BalanceBridgeScene> {
 public:
  void begin() override { _context->OnWin(); }
};

class BalanceBridgeGameStage : public Dox44::Utils::BehaviourSingleton<BalanceBridgeGameStage> {
 public:
  engine::Ref<BalanceBridgeStageMap> Map;
  int mapID = -1;
  std::string MapTemplateName;

  void InstallMap(BalanceBridgeStageMap& map);
  void UnLoad();
};

// On the root of every level template: registers the level's elements while it lives.
class BalanceBridgeStageMap : public engine::Behaviour {
 public:
  std::vector<engine::Ref<Dox44::SElement::SceneElement>> SceneElements;
  engine::Ref<engine::physics::PolygonCollider2D> CameraBoundCollider;
  engine::Ref<engine::Transform> SpawnPoint;
  float CameraFieldofView = 60;

  void Awake() override;
  void OnDestroy() override { UnregisterElements(); }
  // Once, when the level leaves the stage: a level that replaces it may register the same IDs before
  // this one is really destroyed.
  void UnregisterElements();

 private:
  bool _registered = false;
};

class BalanceBridgeSceneEnter : public engine::Behaviour {
 public:
  engine::Ref<Dox44::SElement::SceneElementConfig> mElementConfig;
  void Start() override;
  engine::Routine Enter();
};

// The usual end of a level: the win sound and the settlement page at once, the win 3 s later. The wait
// runs on `host`, so it ends with the level that started it.
void StartLevelWin(engine::Behaviour& host);

// At the end of a car level's road.
class BalanceBridgeWinLevelTrigger : public BalanceBridgeCarTrigger {
 public:
  // Once per level: every collider of the car enters on its own.
  void HandlePlayerEnter(BalanceBridgeCar& car) override;

 private:
  bool _started = false;
};

}  // namespace orvo::balancebridge
