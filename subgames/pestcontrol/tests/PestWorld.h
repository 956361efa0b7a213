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
#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/input/Input.h"
#include "subgames/pestcontrol/car/JoyStickUI.h"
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

  // A pest with a hit collider on its child and a skeleton, below the stage's level; `withBody` gives it a
  // kinematic 2D body.
  SceneBug* Pest(const std::string& name, engine::Vec3 at, bool withBody = false) {
    const std::string body = withBody ? R"({"type": "Rigidbody2D", "gravityScale": 1},)" : "";
    auto* bug = world.FromJson(R"({"name": ")" + name + R"(", "components": [{"type": "Engine.Transform"}, )" + body + R"(
        {"type": "SceneBug", "Collider": {"ref": "Body", "component": "BoxCollider2D"}},
        {"type": "SceneBugAnim", "_animation": {"ref": "Pivot", "component": "SkeletonAnimation"}}],
      "children": [
        {"name": "Pivot", "components": [{"type": "Engine.Transform"}, {"type": "SkeletonAnimation",
          "skeletonData": "Assets/ProjectSpace/PestControlPlan/BundlePacks/Spine/TestBug.skeleton"}]},
        {"name": "Body", "components": [{"type": "Engine.Transform"}, {"type": "BoxCollider2D", "size": [0.6, 0.6]}]}]})",
                               &Stage()->Map->object());
    bug->transform().SetPosition(at);
    if (withBody) bug->GetComponent<engine::physics::Rigidbody2D>()->SetIsKinematic(true);
    return bug->GetComponent<SceneBug>();
  }
  // The animation the pest's skeleton plays on track 0.
  std::string Playing(SceneBug& bug) const {
    auto* skeleton = bug.object().FindChild("Pivot")->GetComponent<engine::anim::SkeletonAnimation>();
    auto entry = skeleton && skeleton->state() ? skeleton->state()->GetCurrent(0) : nullptr;
    return entry ? entry->animationName() : "";
  }

  kit::testing::FakeShell shell;
};

// The rouch car on the first level with the control page's joystick, and the level's throwable waiting
// out of the way.
class PestAim : public PestVisit {
 protected:
  void SetUp() override {
    PestVisit::SetUp();
    world.AddContentRoot(kFixtures);
    Enter();
    Car()->ChangeCar(Scene()->SubSystem.CarSystem->GetItem(CarType::RouchCar), true);
    auto* control = Scene()->GetView<PestControlUI>();
    stick = control->_joyObject->GetComponent<JoyStickUI>();
    throwable = world.Create("Level4DragItem");  // the level's throwable, waiting where the level put it
    throwable->transform().SetPosition({0, -20, 0});
    world.Step();
  }
  // A press and a release of the pointer where no widget is.
  void Release() {
    engine::InputInjector in;
    in.Press({960, 620});
    world.Step();
    in.Release({960, 620});
    while (!in.Idle()) world.Step();
  }
  engine::SceneObject* Line() const { return Car()->object().FindChild("LineGroup"); }
  int Throws() { return static_cast<int>(world.log().Count("[pestcontrol] throw at ")); }
  JoyStickUI* stick = nullptr;
  engine::SceneObject* throwable = nullptr;
};

}  // namespace orvo::pestcontrol::testing
