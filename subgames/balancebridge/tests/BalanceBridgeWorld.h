#pragma once
// The shipped scene on a headless world: the package folder as content, loads through a fake hub, and
// handles on the scene's element, car, stage, audio and pages.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestWorld.h"
#include "foundation/elements/SceneElementManager.h"
#include "subgames/balancebridge/pages/BalanceBridgePages.h"
#include "subgames/balancebridge/scene/BalanceBridgeScene.h"
#include "subgames/kit/testing/FakeShell.h"

namespace orvo::balancebridge::testing {

inline const std::string kPackageDir = std::string(ORVO_SOURCE_DIR) + "/content/BalanceBridgePackage";
inline const std::string kEntrance = "Assets/ProjectSpace/BalanceBridge/Scenes/BalanceBridgeEntrance.engine";
inline const std::string kLevels = "Assets/ProjectSpace/BalanceBridge/BundlePacks/Levels/";

class BalanceBridgeVisit : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    BalanceBridgeLevelDataConfig::Reset();
    BalanceBridgeAudioClip::Clear();
    world.AddContentRoot(kPackageDir);
  }
  void TearDown() override {
    Dox44::SElement::SceneElementManager::Instance().ClearElements();
    BalanceBridgeLevelDataConfig::Reset();
    BalanceBridgeAudioClip::Clear();
  }

  // Loads the entrance scene and waits for the first level to play.
  void Enter() {
    world.runtime().scenes().LoadScene(kEntrance);
    ASSERT_TRUE(world.RunUntil([&] { return Scene() && Scene()->State() == BalanceBridgeSceneState::Playing; }, 5.0))
        << world.log().Joined();
  }
  BalanceBridgeScene* Scene() const {
    return Dox44::SElement::SceneElementManager::Instance().Resolve<BalanceBridgeScene>();
  }
  BalanceBridgeCar* Car() const { return Scene() ? Scene()->Car.get() : nullptr; }
  BalanceBridgeGameStage* Stage() const {
    return BalanceBridgeGameStage::IsInited() ? BalanceBridgeGameStage::Instance() : nullptr;
  }
  int MapID() const { return Stage() ? Stage()->mapID : -2; }
  template <class V>
  V* View() const {
    return Scene()->GetView<V>();
  }
  bool NextShown() const {
    auto* next = View<BalanceBridgeControlUI>()->mNextBtn.get();
    return next && next->object().activeInHierarchy();
  }
  bool Shown(const engine::Behaviour* page) const { return page && page->object().activeInHierarchy(); }
  // The level's object by name below the stage.
  engine::SceneObject* LevelNode(const std::string& path) const {
    auto* map = Stage() ? Stage()->Map.get() : nullptr;
    return map ? map->object().FindChild(path) : nullptr;
  }
  // Runs until the stage shows that map with its level object in place.
  bool WaitForMap(int id, double seconds = 5.0) {
    return world.RunUntil([&] { return MapID() == id && Stage()->Map; }, seconds);
  }
  // The car drives into the level's win trigger.
  void TouchWin() {
    auto* trigger = LevelNode("WinTrigger")->GetComponent<BalanceBridgeWinLevelTrigger>();
    ASSERT_NE(trigger, nullptr);
    trigger->OnTriggerEnter2D(Car()->GetComponent<engine::physics::Collider2D>());
  }

  kit::testing::FakeShell shell;
};

}  // namespace orvo::balancebridge::testing
