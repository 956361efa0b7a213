// The visit types of the hub: the project list, entering a project and going home, the end of a
// sub-game, the one-time system set-up, the platform name, the sub-game entries and the field meta names.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/storage/StoredSettings.h"
#include "services/app/App.h"
#include "services/scenes/SceneManagerOrvo.h"
#include "shell/config/ConfigObjectManager.h"
#include "shell/gamebox/GameBox.h"
#include "shell/gamebox/HubActions.h"
#include "shell/gamebox/OrvoGameManager.h"
#include "shell/gamebox/PropertyAttributes.h"
#include "shell/middleware/MiddleWareShellPort.h"
#include "shell/network/WebServiceConfig.h"
#include "shell/tests/ShellTestSupport.h"

namespace orvo::shell::testing {
namespace {

using services::SceneManagerOrvo;

// Project name, English name and entrance scene path, in that order. The asset test further down
// spells out the same values in its JSON and compares the result with this constant.
const OrvolandMergeSubLevelData kBus{"公交车", "Bus", "Assets/ProjectSpace/Bus/Scenes/BusEntrance.engine"};
const OrvolandMergeSubLevelData kBook{"绘本", "PictureBook", "Assets/ProjectSpace/PictureBook/Scenes/Entrance.engine"};

// Records what the game box and the game manager do to the hub, with what they had set at that moment.
class VisitTest : public ShellContentTest {
 protected:
  // The manager is created before the actions are installed because the openPage action reads its
  // current sub-task. The actions write to one journal, so a test can check the order of steps
  // across pages, packages and scenes.
  void SetUp() override {
    ShellContentTest::SetUp();
    GameBox::Instance();  // made on the store of this test
    GameBox::Instance().BoxLevelModel.SetExitSubLevel();
    manager = world.CreateWith<OrvoGameManager>("GameManager");
    HubActions actions;
    actions.closeBGM = [this] { journal.push_back("closeBGM"); };
    // The open list stands in for the hub's pages: tests fill it, and closePage takes the page out
    // so a later question gets the new answer.
    actions.isPageOpen = [this](const std::string& page) {
      return std::find(open.begin(), open.end(), page) != open.end();
    };
    actions.closePage = [this](const std::string& page) {
      journal.push_back("close " + page);
      open.erase(std::remove(open.begin(), open.end(), page), open.end());
    };
    actions.openPage = [this](const std::string& page, const std::string& argument) {
      // Writes down the manager's sub-task and the level at the moment of the call, which lets a
      // test see what had been set before the page opened.
      journal.push_back("open " + page + "(" + argument + ") task=" + manager->curSubTaskEnName +
                        (GameBox::Instance().BoxLevelModel.IsInSubLevel() ? " in level" : ""));
    };
    actions.recordScene = [this](const std::string& path, bool load) {
      journal.push_back(std::string(load ? "load " : "record ") + path +
                        (GameBox::Instance().BoxLevelModel.IsInSubLevel() ? " in level" : ""));
    };
    actions.makeDefaultPackage = [this](const std::string& name) { journal.push_back("default " + name); };
    HubActions::Install(std::move(actions));
  }
  // Empties each place that can hold a lambda of this fixture or of a test, since those capture
  // the fixture or the test's locals and would outlive them.
  void TearDown() override {
    HubActions::Install({});
    Dox44::PMiddleWare::MiddleWareShellPort::SetVisitHandlers({});
    WebServiceConfig::SetSources(nullptr, nullptr);
    ShellContentTest::TearDown();
  }

  OrvoGameManager* manager = nullptr;
  std::vector<std::string> open;
  std::vector<std::string> journal;
};

TEST_F(VisitTest, EnterGameRunsItsStepsInOrderAndClosesOnlyOpenHubPages) {
  struct Case {
    std::vector<std::string> open;
    std::vector<std::string> closes;
  };
  // The middle case has only the second page open and the last has none, so a close sent without
  // asking isPageOpen first would show up in the journal.
  const Case cases[] = {
      {{"home", "UserCentre_GameInfo"}, {"close home", "close UserCentre_GameInfo"}},
      {{"UserCentre_GameInfo"}, {"close UserCentre_GameInfo"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closes.size());
    open = c.open;
    journal.clear();
    // Leaves the level of the previous case, otherwise the page entry would already carry the in
    // level mark.
    GameBox::Instance().BoxLevelModel.SetExitSubLevel();
    GameBox::Instance().EnterGame(kBus);
    std::vector<std::string> expected{"closeBGM"};
    expected.insert(expected.end(), c.closes.begin(), c.closes.end());
    expected.push_back("open subTaskMain(Bus) task=Bus");  // the names are set, the level not yet
    expected.push_back("record " + kBus.EntranceScenePath + " in level");
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(manager->curSubTaskName, kBus.ProjectName);
    EXPECT_EQ(manager->curSubTaskEntranceScenePath, kBus.EntranceScenePath);
    EXPECT_EQ(GameBox::Instance().BoxLevelModel.CurrentSubLevel, kBus);
  }
}

TEST_F(VisitTest, SecondEnterGameOverwritesAndTheFirstEntranceBecomesThePreviousScene) {
  // Starts from the installed actions and drops only one, so the other steps still go to the
  // journal.
  HubActions actions = HubActions::Current();
  actions.recordScene = nullptr;  // the scene loader's own bookkeeping
  HubActions::Install(std::move(actions));
  // A known starting point: the first visit makes Bus current and Home previous, the second makes
  // PictureBook current and Bus previous.
  SceneManagerOrvo::CurrentScene = SceneManagerOrvo::HomeScene;
  GameBox::Instance().EnterGame(kBus);
  GameBox::Instance().EnterGame(kBook);
  EXPECT_EQ(SceneManagerOrvo::CurrentScene, kBook.EntranceScenePath);
  EXPECT_EQ(SceneManagerOrvo::PreviousScene, kBus.EntranceScenePath);
  EXPECT_EQ(manager->curSubTaskEnName, "PictureBook");
  EXPECT_EQ(manager->curSubTaskName, kBook.ProjectName);
  EXPECT_EQ(GameBox::Instance().BoxLevelModel.CurrentSubLevel, kBook);
}

// The load entry has no in level mark, which proves that the level was cleared before the scene
// load was asked for.
TEST_F(VisitTest, BackHomeRestoresTheMainPackageClearsTheLevelThenLoadsTheHub) {
  GameBox::Instance().EnterGame(kBus);
  journal.clear();
  GameBox::Instance().BackHome();
  EXPECT_EQ(journal, (std::vector<std::string>{"default MainPackage",
                                               std::string("load ") + SceneManagerOrvo::HomeScene}));
  EXPECT_FALSE(GameBox::Instance().BoxLevelModel.IsInSubLevel());
  EXPECT_EQ(manager->curSubTaskEnName, "Bus");  // only the next hub set-up resets it
}

// The overlay is closed only when it is open. The result page opens while the level is still set,
// and ending the sub-task does not leave it.
TEST_F(VisitTest, SubTaskOverOpensTheResultWithTheEnglishNameWithOrWithoutTheOverlay) {
  GameBox::Instance().EnterGame(kBus);
  struct Case {
    bool overlayOpen;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {true, {"close subTaskMain", "open result(Bus) task=Bus in level"}},
      {false, {"open result(Bus) task=Bus in level"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.overlayOpen);
    open = c.overlayOpen ? std::vector<std::string>{"subTaskMain"} : std::vector<std::string>{};
    journal.clear();
    manager->SubTaskOver();
    EXPECT_EQ(journal, c.expected);
    EXPECT_EQ(GameBox::Instance().BoxLevelModel.CurrentSubLevel, kBus);
  }
}

TEST_F(VisitTest, TheSubGamesShellPortReachesTheGameManager) {
  GameBox::Instance().EnterGame(kBus);
  journal.clear();
  // A sub-game's way into the hub: the two calls below must have the same effect as calling the
  // game manager and the game box directly.
  Dox44::PMiddleWare::MiddleWareShellPort port;
  port.SubTaskOver();
  port.BackHome();
  EXPECT_EQ(journal, (std::vector<std::string>{"open result(Bus) task=Bus in level", "default MainPackage",
                                               std::string("load ") + SceneManagerOrvo::HomeScene}));
  // Once the manager is gone the call only logs.
  engine::Object::DestroyImmediate(&manager->object());
  journal.clear();
  port.SubTaskOver();
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(world.log().Contains("SubTaskOver: the hub's game manager is gone"));
}

// Starts from a visited project, so the Home values can only come from OnInit. The scene path is
// emptied along with the names.
TEST_F(VisitTest, OnInitMakesTheCurrentSubTaskHome) {
  GameBox::Instance().EnterGame(kBus);
  manager->OnInit();
  EXPECT_EQ(manager->curSubTaskName, "Home");
  EXPECT_EQ(manager->curSubTaskEnName, "Home");
  EXPECT_EQ(manager->curSubTaskEntranceScenePath, "");
}

TEST_F(VisitTest, PlatformNameFromThePlatformTypeAndDerivedAgainWhileEmpty) {
  int type = 0;
  // The second source gives the platform type and reads the local by reference, so changing the
  // local changes the next answer.
  WebServiceConfig::SetSources(nullptr, [&] { return type; });
  const std::pair<int, const char*> cases[] = {{1, "Android"}, {2, "Android"}, {3, "ios"},
                                               {4, "ios"},     {0, ""},        {5, ""}};
  for (const auto& [platformType, name] : cases) {
    SCOPED_TRACE(platformType);
    // A derived name is kept, so without this each case would get the name of the one before.
    manager->platformName.clear();
    type = platformType;
    EXPECT_EQ(manager->GetPlatformName(), name);
  }
  // Unknown leaves it empty, so the next read derives it again; a derived name is kept.
  manager->platformName.clear();
  type = 0;
  EXPECT_EQ(manager->GetPlatformName(), "");
  type = 3;
  EXPECT_EQ(manager->GetPlatformName(), "ios");
  type = 1;
  // The type now says Android, but the name derived a moment ago stays.
  EXPECT_EQ(manager->GetPlatformName(), "ios");
}

// The copy is only marked for destruction at this point, so its object can still be asked. The
// first manager must remain the instance, or the names set on it would be lost to callers.
TEST_F(VisitTest, ALaterGameManagerRemovesItselfAndTheFirstStays) {
  auto* copy = world.CreateWith<OrvoGameManager>("GameManager (scene copy)");
  EXPECT_TRUE(copy->object().IsDestroyPending());
  EXPECT_FALSE(manager->object().IsDestroyPending());
  EXPECT_EQ(OrvoGameManager::Instance(), manager);
}

// A counting system for the one-time set-up.
class CountingSystem : public services::FenSystem {
 public:
  // Only borrows the counter, which must therefore live until the system is unregistered.
  explicit CountingSystem(int* oinits) : oinits_(oinits) {}
  void Init() override {}
  void Destroy() override {}
  void OInit() override { ++*oinits_; }

 private:
  int* oinits_;
};

// Uses the base fixture because VisitTest creates the game box in its own set-up, before the
// counting system could be registered.
TEST_F(ShellContentTest, TheFirstGameBoxOfAnInstallationRunsTheSystemSetUpOnce) {
  int oinits = 0;
  services::App::Instance().RegisterSystem(std::make_unique<CountingSystem>(&oinits));
  // With the stored settings gone, the next game box sees a new installation; disposing of the
  // current one forces that new box to be made.
  world.settings().DeleteAll();
  GameBox::Instance().Dispose();
  GameBox::Instance();
  EXPECT_EQ(oinits, 1);
  EXPECT_TRUE(GameBox::Instance().hasOInitSystem.Value());
  GameBox::Instance().Dispose();  // a later run of the same installation
  GameBox::Instance();
  // The second box finds the stored flag and skips the set-up, so the count stays at 1.
  EXPECT_EQ(oinits, 1);
  // Unregistered before the local counter goes out of scope. The box is disposed of as well, so a
  // later test makes its own.
  services::App::Instance().UnregisterSystem<CountingSystem>();
  GameBox::Instance().Dispose();
}

TEST(OrvolandMergeConfigTest, LooksProjectsUpByExactEnglishNameAndListsTheirNames) {
  OrvolandMergeConfig config;
  // Two projects share the English name Bus, which shows that the lookup returns the first match
  // in list order.
  config.SubLevelDatas = {kBus, kBook, {"公交车二", "Bus", "second"}};
  EXPECT_EQ(config.GetSubByProjectEnName("Bus"), kBus);  // the first of two
  EXPECT_EQ(config.GetSubByProjectEnName("PictureBook"), kBook);
  EXPECT_EQ(config.GetSubByProjectEnName("bus"), std::nullopt);
  EXPECT_EQ(config.GetSubByProjectEnName("Unknown"), std::nullopt);
  EXPECT_TRUE(config.Contain("绘本"));
  // Contain compares the project name, not the English one that GetSubByProjectEnName uses.
  EXPECT_FALSE(config.Contain("Bus"));
  // Numbers start at 1 and each entry ends with a space, the last one included.
  EXPECT_EQ(config.GetNamesString(), "1 : 公交车 2 : 绘本 3 : 公交车二 ");
}

// Checks the field names in the asset against the type: a field that was not read would leave the
// entry different from the constant.
TEST_F(ShellContentTest, TheProjectListLoadsFromItsAsset) {
  WriteBuiltin("Merge.asset", R"({"type": "OrvolandMergeConfig", "fields": {"SubLevelDatas": [
      {"ProjectName": "公交车", "ProjectEnName": "Bus", "EntranceScenePath": "Assets/ProjectSpace/Bus/Scenes/BusEntrance.engine"}]}})");
  auto config = engine::assets::AssetSystem::Current().LoadBuiltin<OrvolandMergeConfig>("Merge.asset");
  ASSERT_NE(config, nullptr);
  ASSERT_EQ(config->SubLevelDatas.size(), 1u);
  EXPECT_EQ(config->SubLevelDatas[0], kBus);
}

// Derives a different text for every field, so a value copied into the wrong one is noticed.
// Item("A", 2) has the name A-zh, the path A/path and the images A-0 and A-1.
SubTaskItem Item(const std::string& en, int images) {
  SubTaskItem item;
  item.subTaskName_en = en;
  item.subTaskName = en + "-zh";
  item.subTaskPath = en + "/path";
  item.subTaskInfoTranslateID = en + "-id";
  item.SubTaskInfo = en + "-info";
  // A new sprite for each item: shared pointers compare by address, so equality later means the
  // very same sprite was passed on.
  item.IocnImage = std::make_shared<engine::ui::Sprite>();
  for (int i = 0; i < images; ++i)
    item.images.push_back({std::make_shared<engine::ui::Sprite>(), en + "-" + std::to_string(i)});
  return item;
}

TEST_F(ShellContentTest, ParseSubTaskConfigFlattensTheGroupsInAssetOrder) {
  SubTaskInfoConfigAsset asset;
  // Groups of three and two items, so the flat list must have five entries, with D following C
  // across the group border.
  asset.tasks = {TaskConfig{{Item("A", 2), Item("B", 0), Item("C", 1)}}, TaskConfig{{Item("D", 0), Item("E", 3)}}};
  auto* manager = world.CreateWith<ConfigObjectManager>("ConfigObjectManager");
  // Parsing has to replace this entry, not add to it; otherwise the size below would be 6.
  manager->subTaskDataList.push_back({});  // a list from an earlier hub set-up
  manager->ParseSubTaskConfig(asset);
  const auto& list = manager->GetSubTaskDataList();
  ASSERT_EQ(list.size(), 5u);
  const char* names[] = {"A", "B", "C", "D", "E"};
  const size_t imageCounts[] = {2, 0, 1, 0, 3};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(names[i]);
    // Maps the flat index back to its group: 0 to 2 are in the first, 3 and 4 in the second, so
    // index 4 is item 1 of group 1.
    const SubTaskItem& item = asset.tasks[i < 3 ? 0 : 1].subTasks[i < 3 ? i : i - 3];
    EXPECT_EQ(list[i].SubTaskName_en, names[i]);
    EXPECT_EQ(list[i].SubTaskName, item.subTaskName);
    EXPECT_EQ(list[i].SubTaskPath, item.subTaskPath);
    EXPECT_EQ(list[i].SubTaskInfo, item.SubTaskInfo);
    EXPECT_EQ(list[i].SubTaskInfoTranslateID, item.subTaskInfoTranslateID);
    EXPECT_EQ(list[i].SubTaskIocn, item.IocnImage);
    // Asserted, not just expected, because the loop below indexes by this count.
    ASSERT_EQ(list[i].Images.size(), imageCounts[i]);
    for (size_t k = 0; k < imageCounts[i]; ++k) {
      EXPECT_EQ(list[i].Images[k].image, item.images[k].image);
      EXPECT_EQ(list[i].Images[k].content, item.images[k].content);
    }
  }
}

}  // namespace

// A configuration type whose fields carry meta names.
struct MetaNamedConfig : engine::ConfigAsset {
  int plain = 0;
  int named = 0;
};

}  // namespace orvo::shell::testing

// Registers both fields in the same way; only the test attaches a meta name, and only to one of
// them.
ENGINE_REGISTER_TYPE(orvo::shell::testing::MetaNamedConfig, "Orvo.Tests.MetaNamedConfig") {
  t.Base<engine::ConfigAsset>();
  t.Field("plain", &orvo::shell::testing::MetaNamedConfig::plain);
  t.Field("named", &orvo::shell::testing::MetaNamedConfig::named);
}

namespace orvo::shell::testing {
namespace {

TEST(PropertyMetaNameTest, TheLastAttributeOfAFieldGivesItsMetaName) {
  // Meta names are looked up by type and field name together, so this one key serves all the calls
  // below.
  const std::type_index type = typeid(MetaNamedConfig);
  PropertyMetaName::Attach(type, "named", PropertyMetaName("first"));
  PropertyMetaName::Attach(type, "named", PropertyMetaName("last"));
  EXPECT_EQ(PropertyMetaName::GetMetaName(type, "named"), "last");
  // A field without an attribute and a field that does not exist give the same answer, no value,
  // and so does a null argument. Callers cannot tell these cases apart.
  EXPECT_EQ(PropertyMetaName::GetMetaName(type, "plain"), std::nullopt);
  EXPECT_EQ(PropertyMetaName::GetMetaName(type, "missing"), std::nullopt);
  EXPECT_EQ(PropertyMetaName::GetMetaName(nullptr), std::nullopt);
  EXPECT_EQ(PropertyDisplayName("显示名").DisplayName, "显示名");
}

}  // namespace
}  // namespace orvo::shell::testing
