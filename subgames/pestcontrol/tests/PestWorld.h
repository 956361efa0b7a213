#pragma once
// The shipped scene on a headless world: the package folder as content, loads through a fake hub, and
// handles on the scene's element, car, stage, audio and pages.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestWorld.h"
#include "foundation/elements/SceneElementManager.h"
#include "foundation/store/Storage.h"
#include "subgames/kit/testing/FakeShell.h"
#include "subgames/pestcontrol/audio/PestAudio.h"
#include "subgames/pestcontrol/car/PestCarAttack.h"
#include "subgames/pestcontrol/car/PestCarTriggers.h"
#include "subgames/pestcontrol/pests/SceneBug.h"
#include "subgames/pestcontrol/pages/PestPages.h"
#include "subgames/pestcontrol/scene/PestScene.h"

namespace orvo::pestcontrol::testing {

inline const std::string kPackageDir = std::string(ORVO_SOURCE_DIR) + "/content/PestControlPlanPackage";
inline const std::string kEntrance = "Assets/ProjectSpace/PestControlPlan/Scenes/PestControlPlanEntrance.engine";
inline const std::string kLevels = "Assets/ProjectSpace/PestControlPlan/BundlePacks/Levels/";
inline const std::string kFixtures = std::string(ORVO_TEST_DATA_DIR);

inline bool StoredBool(const std::string& key) {
  auto& store = Dox44::Utils::WXStorage::Storage::Instance();
  return store.HasKey(key) && store.GetBool(key);
}

class PestVisit : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    CarDataConfig::Reset();
    LevelDataConfig::Reset();
    world.AddContentRoot(kPackageDir);
  }
  void TearDown() override {
    Dox44::SElement::SceneElementManager::Instance().ClearElements();
    CarDataConfig::Reset();
    LevelDataConfig::Reset();
  }

  // The list of the first three shipped levels only, so that level 3 is the last.
  static void UseThreeLevels() {
    auto config = std::make_shared<LevelDataConfig>();
    config->All = {{1, "Level01", "Level01"}, {2, "Level02", "Level02"}, {3, "Level03", "Level03"}};
    LevelDataConfig::cachedInstance = config;
  }
  // Loads the entrance scene and waits for the first level to play.
  void Enter() {
    world.runtime().scenes().LoadScene(kEntrance);
    ASSERT_TRUE(world.RunUntil([&] { return Scene() && Scene()->State() == PestSceneState::Playing; }, 5.0))
        << world.log().Joined();
  }
  PestScene* Scene() const { return Dox44::SElement::SceneElementManager::Instance().Resolve<PestScene>(); }
  PestCar* Car() const { return Scene() ? Scene()->Car.get() : nullptr; }
  GameStage* Stage() const { return GameStage::IsInited() ? GameStage::Instance() : nullptr; }
  int MapID() const { return Stage() ? Stage()->mapID : -2; }
  PestSceneLevelLoader* Loader() const { return Scene()->GetController<PestSceneLevelLoader>(); }
  PestLevelPassUI* PassPage() const { return Scene()->GetView<PestLevelPassUI>(); }
  bool Shown(const engine::Behaviour* page) const { return page && page->object().activeInHierarchy(); }
  // The level's object by name below the stage.
  engine::SceneObject* LevelNode(const std::string& path) const {
    auto* map = Stage() ? Stage()->Map.get() : nullptr;
    return map ? map->object().FindChild(path) : nullptr;
  }
  bool WaitForMap(int id, double seconds = 5.0) {
    return world.RunUntil([&] { return MapID() == id && Stage()->Map && !Scene()->Loading(); }, seconds);
  }
  // A collider of the car that carries the "Player" tag.
  engine::physics::Collider2D* CarCollider() const { return Car()->GetComponent<engine::physics::Collider2D>(); }
  void TouchGoal() {
    auto* goal = LevelNode("Goal")->GetComponent<WinLevelTrigger>();
    ASSERT_NE(goal, nullptr);
    goal->OnTriggerEnter2D(CarCollider());
  }
  // The one-shot sources playing now, by clip name.
  std::vector<std::string> OneShots() const {
    std::vector<std::string> out;
    for (auto& source : PestAudioManager::Instance()->_normalSoundSourceList)
      if (source && source->object().activeSelf() && source->clip()) out.push_back(source->clip()->name());
    return out;
  }

  kit::testing::FakeShell shell;
};

}  // namespace orvo::pestcontrol::testing
