/*
 * Follows the scene from loading the entrance to playing, winning, restarting and changing levels,
 * and checks the states of scene and car, the log, the stored flags and the templates asked for.
 * Storage, the level list and the shell are arranged before the entrance loads, because entry
 * depends on them. Level changes take time: a test requests one, then waits for the map, since
 * requests made during a load are dropped. Some tests go past the scene and call the loader or the
 * configuration class themselves.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "subgames/pestcontrol/tests/PestWorld.h"

namespace orvo::pestcontrol {
namespace {

using testing::kEntrance;
using testing::kLevels;
using testing::PestVisit;
using testing::StoredBool;

// The car's index is appended to these prefixes. Saved cars are stored under them, so a changed
// key would leave earlier saves unread.
const std::string kUnlock = "PersistenceData_System.Boolean_CarItem_IsUnlock_";
const std::string kSelected = "PersistenceData_System.Boolean_CarItem_IsSelected_";

TEST_F(PestVisit, FirstRunOwnsTheFirstCarAndStartsLevelOne) {
  Enter();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(StoredBool(kUnlock + std::to_string(i)), i == 0);
    EXPECT_EQ(StoredBool(kSelected + std::to_string(i)), i == 0);
    // A missing key and a stored false are told apart here: entry writes the flag for unselected
    // cars too.
    EXPECT_TRUE(Dox44::Utils::WXStorage::Storage::Instance().HasKey(kSelected + std::to_string(i)));
  }
  EXPECT_TRUE(world.log().Contains("Start vent game scene flow"));
  EXPECT_TRUE(world.log().Contains("Load level :Level01"));
  EXPECT_TRUE(world.log().Contains("LoadCompleted: SpawnPoint  : (-10.00, -2.20, 0.00)"));
  EXPECT_TRUE(world.log().Contains("切换车辆： 挖掘车"));
  EXPECT_TRUE(world.log().Contains("[PestScene] changes from PestSceneStandbyState to PestScenePlayingState"))
      << world.log().Joined();
  EXPECT_EQ(Car()->State(), PestCardState::Moving);
  EXPECT_EQ(Car()->Model->CurrentItem->Data.Index, 0);
  EXPECT_TRUE(OneShots().empty()) << "the first car comes without the change cue";
  EXPECT_EQ(MapID(), 1);
  EXPECT_EQ(Stage()->MapTemplateName, "Level01");
  EXPECT_EQ(shell->instantiations, std::vector<std::string>{kLevels + "Level01.template"});
  // The rig keeps the view inside the level's bound, with the level's field of view.
  auto* rig = Loader()->VirtualCamera.get();
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(rig->confinerShape.get(), Stage()->Map->CameraBoundCollider.get());
  EXPECT_FLOAT_EQ(rig->lens.fieldOfView, Stage()->Map->CameraFieldofView);
  EXPECT_FALSE(engine::Camera::main()->orthographic);
}

TEST_F(PestVisit, WithoutTheHubOnlyTheBeforeGameSceneLoads) {
  shell->inited = false;
  bool built = false;
  world.runtime().scenes().RegisterBuilder("Scenes/BeforeGameScene.engine", [&](engine::Scene&) { built = true; });
  world.runtime().scenes().LoadScene(kEntrance);
  world.RunFor(1.0);
  EXPECT_TRUE(built);
  EXPECT_TRUE(world.log().Contains("Start vent game scene flow"));
  EXPECT_EQ(Scene(), nullptr) << "no element was initialised";
  EXPECT_FALSE(world.log().Contains("Load level :"));
  EXPECT_TRUE(shell->loadRequests.empty());
}

// Wins stop the car and ask for the pass page on every level but the last; the pass page's next goes on,
// the control page's next wraps from the last level to the first.
TEST_F(PestVisit, WinsAndNextLevelsWalkTheListAndWrapOnlyFromTheControlPage) {
  UseThreeLevels();
  Enter();
  struct Case {
    int map;
    bool page;
  };
  for (const Case c : {Case{1, true}, Case{2, true}, Case{3, false}}) {
    SCOPED_TRACE(c.map);
    ASSERT_TRUE(WaitForMap(c.map));
    ASSERT_EQ(Scene()->State(), PestSceneState::Playing);
    // On the last level no page opens and the previous picture has to stay, so the pointer is
    // compared in both directions.
    const auto* before = PassPage()->capture().get();
    TouchGoal();
    EXPECT_EQ(Scene()->State(), PestSceneState::Win);
    EXPECT_EQ(Car()->State(), PestCardState::Standby);
    EXPECT_EQ(Shown(PassPage()), c.page);
    EXPECT_EQ(PassPage()->capture().get() != before, c.page) << "a new picture of the level just won";
    // Hidden by hand, or the page of level 2 would still be up at level 3, where none is expected.
    PassPage()->object().SetActive(false);
    if (c.map < 3) Scene()->ChangeNextLevel();
  }
  Scene()->ChangeNextLevel();  // nothing after the last level on the pass page's road
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "does not exist"));
  // The failed request above must not leave the scene loading, or this one would be dropped. From
  // level 3 it goes to 1.
  Scene()->ChangeNextLevel2();
  ASSERT_TRUE(WaitForMap(1));
  EXPECT_EQ(Scene()->State(), PestSceneState::Playing);
  EXPECT_EQ(Car()->State(), PestCardState::Moving);
  // During play the control page's next skips ahead.
  Scene()->ChangeNextLevel2();
  ASSERT_TRUE(WaitForMap(2));
  EXPECT_EQ(Scene()->State(), PestSceneState::Playing);
}

TEST_F(PestVisit, RestartKeepsTheOldLevelUntilTheNewOneLandsAndIgnoresRepeats) {
  Enter();
  // A reference that turns false once the object is destroyed, so the end of the old level can be
  // seen.
  engine::Ref<engine::SceneObject> old(&Stage()->Map->object());
  const size_t loads = shell->instantiations.size();
  Scene()->RestartCurrentLevel();
  // Four calls make one load: the first restart wins and both next-level requests are lost, which
  // is why the map is still 1 afterwards.
  Scene()->RestartCurrentLevel();
  Scene()->ChangeNextLevel();
  Scene()->ChangeNextLevel2();
  EXPECT_TRUE(old) << "no unload before the new level arrives";
  EXPECT_EQ(shell->instantiations.size(), loads + 1) << "repeats during the load are ignored";
  ASSERT_TRUE(world.RunUntil([&] { return !Scene()->Loading(); }, 2.0));
  // The old level goes only after the new one has landed; one more frame lets its destruction take
  // effect.
  world.Step();
  EXPECT_FALSE(old);
  EXPECT_EQ(MapID(), 1);
  // A dropped restart makes no click either.
  EXPECT_EQ(OneShots(), std::vector<std::string>{"ResetButtonClick"});
  EXPECT_EQ(Scene()->State(), PestSceneState::Playing);
}

// The edge case kept as it is: a restart after winning the last level reloads it, but the scene stays
// won and the car stands by until a level change.
TEST_F(PestVisit, RestartAfterTheLastWinStaysWonUntilALevelChange) {
  UseThreeLevels();
  Enter();
  for (int id : {2, 3}) {
    TouchGoal();
    Scene()->ChangeNextLevel();
    ASSERT_TRUE(WaitForMap(id));
  }
  TouchGoal();
  Scene()->RestartCurrentLevel();
  ASSERT_TRUE(WaitForMap(3));
  EXPECT_EQ(Scene()->State(), PestSceneState::Win);
  EXPECT_EQ(Car()->State(), PestCardState::Standby);
  Scene()->ChangeNextLevel2();
  ASSERT_TRUE(WaitForMap(1));
  EXPECT_EQ(Scene()->State(), PestSceneState::Playing);
  EXPECT_EQ(Car()->State(), PestCardState::Moving);
}

// A level's arrival moves the car to the spawn point and resets its modifiers, but keeps its velocity.
TEST_F(PestVisit, ALevelsArrivalPlacesTheCarAndKeepsItsVelocity) {
  Enter();
  Car()->MoveModel->SetSpeedChangePrec(0.5f);
  Car()->MoveModel->SetLooseSpeedDirection(PestCarLooseSpeedDirection::Left);
  Car()->Body->SetVelocity({3, 1});
  auto* level = engine::InstantiateAddress(kLevels + "Level02.template");
  // Called directly and with no world step since the velocity was set, so neither physics nor
  // driving can change it before the checks.
  Loader()->LoadCompleted(level, Scene()->SubSystem.LevelSystem->GetLevelByID(2));
  EXPECT_FLOAT_EQ(Car()->Body->velocity().x, 3.0f);
  EXPECT_FLOAT_EQ(Car()->Body->velocity().y, 1.0f);
  EXPECT_FLOAT_EQ(Car()->transform().position().x, level->FindChild("SpawnPoint")->transform().position().x);
  EXPECT_FLOAT_EQ(Car()->MoveModel->SpeedChangePrec, 1.0f);
  EXPECT_EQ(Car()->MoveModel->LooseSpeedDirection, PestCarLooseSpeedDirection::Null);
}

// Template names with "04" or "06" get an orthographic camera (fixture levels of this test folder).
TEST_F(PestVisit, TheCameraIsOrthographicOnlyForTemplatesNamedWith04Or06) {
  world.AddContentRoot(testing::kFixtures);
  auto config = std::make_shared<LevelDataConfig>();
  // The two kinds of camera alternate, so a lens carried over from the level before would fail at
  // each change.
  config->All = {{1, "A", "Level01"}, {2, "B", "Test04"}, {3, "C", "Test05"}, {4, "D", "Test06"}};
  // A cached list is used in place of loading one, so it has to be set before Enter.
  LevelDataConfig::cachedInstance = config;
  Enter();
  for (const auto& [id, ortho] : std::vector<std::pair<int, bool>>{{1, false}, {2, true}, {3, false}, {4, true}}) {
    SCOPED_TRACE(id);
    if (id > 1) {
      Scene()->ChangeNextLevel2();
      ASSERT_TRUE(WaitForMap(id));
    }
    EXPECT_EQ(engine::Camera::main()->orthographic, ortho);
    EXPECT_EQ(Loader()->VirtualCamera->lens.orthographic, ortho);
    // The rig writes its lens to the camera as it runs; a change made to the camera alone would be
    // undone by now.
    world.Step(2);
    EXPECT_EQ(engine::Camera::main()->orthographic, ortho) << "the rig hands the camera the same lens";
  }
}

TEST_F(PestVisit, NoSelectedCarSelectsTheFirstOwnedOneAndPlays) {
  auto& store = Dox44::Utils::WXStorage::Storage::Instance();
  // A stored false differs from a missing key, which would get the first-run default of car 0
  // selected. Here no car is selected, and of the owned cars 0 and 2 the lower index is chosen.
  store.SetBool(kSelected + "0", false);
  store.SetBool(kUnlock + "2", true);
  Enter();
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "GetSelectedItem error "));
  EXPECT_TRUE(StoredBool(kSelected + "0"));
  EXPECT_FALSE(StoredBool(kSelected + "2"));
  EXPECT_EQ(Car()->Model->CurrentItem->Data.Index, 0);
  EXPECT_EQ(MapID(), 1);
}

TEST_F(PestVisit, BadInputLogsAndStopsTheStepWithoutACrash) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    const char* log;
  };
  // The first case leaves its null asset in the shell. The later ones do not meet it, as they
  // cache a list of their own.
  const std::vector<Case> cases = {
      {"no level list", [&] { shell->assets["Assets/ProjectSpace/PestControlPlan/BundlePacks/Configs/LevelDataConfig.asset"] = nullptr; },
       "no configuration at Assets/ProjectSpace/PestControlPlan/BundlePacks/Configs/LevelDataConfig.asset"},
      {"no row", [&] {
         auto config = std::make_shared<LevelDataConfig>();
         config->All = {{2, "B", "Level02"}};
         LevelDataConfig::cachedInstance = config;
       }, "the level list has no level 1"},
      {"no template", [&] {
         auto config = std::make_shared<LevelDataConfig>();
         config->All = {{1, "A", "Missing"}};
         LevelDataConfig::cachedInstance = config;
       }, "Missing.template did not arrive"},
      {"no stage map", [&] {
         auto config = std::make_shared<LevelDataConfig>();
         config->All = {{1, "A", "NoMap"}};
         LevelDataConfig::cachedInstance = config;
       }, "NoMap.template has no StageMap"},
  };
  world.AddContentRoot(testing::kFixtures);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cache outlives a scene load, so a list left by an earlier run would hide the missing
    // asset. Resetting has to come before arrange, which may fill the cache.
    CarDataConfig::Reset();
    LevelDataConfig::Reset();
    c.arrange();
    world.runtime().scenes().LoadScene(kEntrance);
    world.RunFor(1.0);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, c.log)) << world.log().Joined();
    ASSERT_NE(Scene(), nullptr);
    EXPECT_EQ(Scene()->State(), PestSceneState::Standby);
    // Both requests have to return without a crash while the scene is still in standby.
    Scene()->RestartCurrentLevel();
    Scene()->ChangeNextLevel2();
    world.Step(3);
    // The elements of this case are removed so that Scene() finds the next case's own.
    Dox44::SElement::SceneElementManager::Instance().ClearElements();
    world.log().Clear();
  }
}

// Two requests while nothing is cached start two loads; both callers are answered once, at the first
// completion, and the second completion calls nobody.
TEST_F(PestVisit, TwoConfigurationRequestsLoadTwiceAndAnswerBothAtTheFirstArrival) {
  CarDataConfig::RegisterAddress();
  // Held loads keep the first request open, so the second one still finds nothing cached.
  shell->holdLoads = true;
  int first = 0, second = 0;
  CarDataConfig* got = nullptr;
  CarDataConfig::GetInstance([&](CarDataConfig* c) {
    ++first;
    got = c;
  });
  CarDataConfig::GetInstance([&](CarDataConfig*) { ++second; });
  EXPECT_EQ(shell->loadRequests.size(), 2u);
  shell->ReleaseLoads(1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->AllCar.size(), 4u);
  shell->ReleaseLoads();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  // Cached now: answered at once, without a load.
  CarDataConfig::GetInstance([&](CarDataConfig*) { ++first; });
  // The count has risen with no step or release in between, so a cached answer comes inside the
  // call itself.
  EXPECT_EQ(first, 2);
  EXPECT_EQ(shell->loadRequests.size(), 2u);
}

}  // namespace
}  // namespace orvo::pestcontrol
