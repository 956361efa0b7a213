// The hub's configuration steps (page table, activity posters, their images, the localisation object) and
// the shipped visit content: the project list, the sub-game information and the three visit pages, played
// through the form manager from entering a project to playing it again.
#include <gtest/gtest.h>

#include <any>
#include <fstream>
#include <sstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/AssetSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/tests/LayoutCheck.h"
#include "services/ui/forms/UIForm.h"
#include "services/ui/manager/UIManager.h"
#include "shell/config/ConfigObjectManager.h"
#include "shell/gamebox/GameBox.h"
#include "shell/gamebox/HubActions.h"
#include "shell/gamebox/OrvoGameManager.h"
#include "shell/pages/SubTaskEndUI.h"
#include "shell/pages/SubTaskUI.h"
#include "shell/pages/TaskDisplay.h"
#include "shell/tests/ShellTestSupport.h"

namespace orvo::shell::testing {
namespace {

using UI::Framework::UIManager;

// A small real picture of the shipped content.
std::string PictureBytes() {
  // Binary mode keeps the PNG bytes as they are on every platform. If the picture cannot be
  // opened, the result is an empty string and no failure is raised here.
  std::ifstream in(std::string(ORVO_SOURCE_DIR) +
                       "/content/MainPackage/Assets/ProjectSpace/0Main_Orvoland/BundlePacks/MergeConfig/SubTaskInfo/Bus/Icon.png",
                   std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Most tests here write files into a package, start that package, run one configuration step to
// its end and then look at what the step left in the form manager, the configuration object or the
// log.
class ConfigSteps : public ShellContentTest {
 protected:
  void SetUp() override {
    ShellContentTest::SetUp();
    pages = world.CreateWith<UIManager>("UIRoot");
    config = world.CreateWith<ConfigObjectManager>("ConfigObjectManager");
  }
  // A fresh installation on that channel.
  void UseChannel(int channel) {
    // Store and settings are both replaced before LoadConfig reads them, so the channel comes from
    // the asset written here. A loop over several channels would otherwise carry state from one
    // pass into the next.
    store_ = std::make_shared<engine::storage::MemorySaveGameBackend>();
    engine::storage::SaveGameStore::Install(store_);
    AppConfig::Instance().ResetForTests();
    WriteAppConfig(false);
    WriteBuiltin("AppConfig/AppConfigAsset.asset",
                 R"({"type": "AppConfigAsset", "fields": {"RuntimePlatformType": 1, "ChannelType": )" +
                     std::to_string(channel) + R"(, "versionName": "1.0.0"}})");
    AppConfig::Instance().LoadConfig();
  }
  // Runs a configuration step to its end on the config object. The wrapper awaits the step and
  // then raises the flag, and the world is stepped until the flag is up or 5 seconds have passed.
  // The assertion leaves only this helper, so the calling test still goes on to its own checks.
  void Run(engine::Routine routine) {
    bool done = false;
    // Routine and flag are parameters rather than captures, because a coroutine keeps its
    // parameters in its own frame, while captures stay in the lambda object.
    auto wrapped = [](engine::Routine inner, bool* flag) -> engine::Routine {
      co_await std::move(inner);
      *flag = true;
    };
    config->StartRoutine(wrapped(std::move(routine), &done));
    ASSERT_TRUE(world.RunUntil([&] { return done; }, 5.0));
  }

  UIManager* pages = nullptr;
  ConfigObjectManager* config = nullptr;
};

TEST_F(ConfigSteps, ThePageTableComesFromTheMainPackageByNameWhateverTheDefaultPackage) {
  // The table holds a single page. Its group is written as the number 2, which has to arrive as
  // Group::Popup below.
  WritePackageFile("MainPackage", ConfigObjectManager::ConfigUIAssetPath,
                   R"({"type": "AppUIConfigAsset", "fields": {"result": {"Path": "Assets/result.template", "group": 2}}})");
  StartSourcePackage("MainPackage");
  // The second package holds just an unrelated text. A lookup that went to the default package
  // would find no page table there and the test would fail.
  WritePackageFile("BusPackage", "Assets/ProjectSpace/Bus/x.txt", "x");
  StartSourcePackage("BusPackage");  // a sub-game's package is the default one
  Run(config->AppUIConfigAssetInit());
  ASSERT_NE(UIManager::UIAsset(), nullptr);
  EXPECT_EQ(UIManager::UIAsset()->result.Path, "Assets/result.template");
  EXPECT_EQ(UIManager::UIAsset()->result.group, services::AppUIConfigAsset::Group::Popup);
}

TEST_F(ConfigSteps, APageTableThatCannotLoadLeavesTheFormManagerWithNone) {
  // The package starts normally but has no file at the page table's address, so it is the load of
  // the table that fails.
  WritePackageFile("MainPackage", "Assets/x.txt", "x");
  StartSourcePackage("MainPackage");
  // Without a table set beforehand, the null check below would also pass if the step did nothing.
  // With one, it proves that a failed load clears the old table.
  pages->SetPortrait(std::make_shared<services::AppUIConfigAsset>());  // from an earlier hub set-up
  Run(config->AppUIConfigAssetInit());
  EXPECT_EQ(UIManager::UIAsset(), nullptr);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "No page table at "));
}

TEST_F(ConfigSteps, PostersLoadOnEveryChannelButGoogle) {
  // Each pair is a channel number and whether the posters are expected to load on it. Channel 11
  // is the one that skips the load.
  const std::pair<int, bool> cases[] = {{0, true}, {12, true}, {11, false}};
  WritePackageFile("MainPackage", ConfigObjectManager::ConfigActivityAssetPath,
                   R"({"type": "ActivityAssetsConfigAsset", "fields": {"ActivityAssets": [{"activityType": 3, "imagePath": "P/signin.png"}]}})");
  StartSourcePackage("MainPackage");
  for (const auto& [channel, loaded] : cases) {
    SCOPED_TRACE(channel);
    UseChannel(channel);
    // The preset serves as a marker compared by pointer. A load puts a new object in its place,
    // while a skipped step leaves this very object.
    auto preset = std::make_shared<ActivityAssetsConfigAsset>();
    config->ActivityAssetsConfigAsset = preset;
    Run(config->ActivityConfigAssetInit());
    if (loaded) {
      // Fatal checks guard the lines after them: the size has to be 1 before element 0 is read.
      ASSERT_NE(config->ActivityAssetsConfigAsset, preset);
      ASSERT_EQ(config->ActivityAssetsConfigAsset->ActivityAssets.size(), 1u);
      EXPECT_EQ(config->ActivityAssetsConfigAsset->ActivityAssets[0].imagePath, "P/signin.png");
    } else {
      EXPECT_EQ(config->ActivityAssetsConfigAsset, preset);
    }
  }
}

// Unlike the page table, which is cleared when its load fails, the posters keep the object they
// had. Both failures write an error to the log.
TEST_F(ConfigSteps, PostersThatCannotLoadKeepTheConfigurationThereWas) {
  WritePackageFile("MainPackage", "Assets/x.txt", "x");
  StartSourcePackage("MainPackage");
  UseChannel(0);
  auto preset = std::make_shared<ActivityAssetsConfigAsset>();
  config->ActivityAssetsConfigAsset = preset;
  Run(config->ActivityConfigAssetInit());
  EXPECT_EQ(config->ActivityAssetsConfigAsset, preset);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "The activity posters could not be loaded"));
}

TEST_F(ConfigSteps, PosterImagesLoadOneByOneAndAnEmptyAddressKeepsItsPresetImage) {
  // Just the one picture is written, so the address P/missing.asset used below has nothing behind
  // it.
  WritePackageFile("MainPackage", "P/signin.png", PictureBytes());
  StartSourcePackage("MainPackage");
  auto posters = std::make_shared<ActivityAssetsConfigAsset>();
  auto preset = std::make_shared<engine::ui::Sprite>();
  // The failing address comes first on purpose: the picture in the third entry can load only if
  // one failure does not end the loop. The second entry has no address, so its preset image has to
  // survive.
  posters->ActivityAssets = {{ActivityAssetsConfigAsset::ActivityType::Signin, nullptr, "P/missing.asset"},
                             {ActivityAssetsConfigAsset::ActivityType::Signin, preset, ""},
                             {ActivityAssetsConfigAsset::ActivityType::Signin, nullptr, "P/signin.png"}};
  Run(config->LoadAllActivitySprites(posters));
  EXPECT_EQ(posters->ActivityAssets[0].image, nullptr);
  EXPECT_EQ(posters->ActivityAssets[1].image, preset);
  ASSERT_NE(posters->ActivityAssets[2].image, nullptr);
  EXPECT_NE(posters->ActivityAssets[2].image->texture, nullptr);
  EXPECT_EQ(config->ActivityAssetsConfigAsset, posters);

  // A null configuration is logged as an error, and the configuration stored by the call before
  // stays in place.
  Run(config->LoadAllActivitySprites(nullptr));
  EXPECT_EQ(config->ActivityAssetsConfigAsset, posters);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "LoadAllActivitySprites: there is no activity poster configuration"));
}

TEST_F(ConfigSteps, TheLocalisationObjectIsMadeUnderTheManager) {
  WritePackageFile("MainPackage", ConfigObjectManager::LanguageObjectInitPath, R"({"name": "LanguageManager"})");
  StartSourcePackage("MainPackage");
  Run(config->LanguageManagerInit());
  // The count is asserted before GetChild(0) is used. The "(Clone)" ending in the name shows that
  // an instance of the template was made.
  ASSERT_EQ(config->transform().childCount(), 1u);
  EXPECT_EQ(config->transform().GetChild(0)->object().name(), "LanguageManager(Clone)");
}

TEST_F(ConfigSteps, ALocalisationTemplateThatCannotLoadIsLoggedAndNotMade) {
  WritePackageFile("MainPackage", "Assets/x.txt", "x");
  StartSourcePackage("MainPackage");
  Run(config->LanguageManagerInit());
  EXPECT_EQ(config->transform().childCount(), 0u);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "The localisation object could not be loaded"));
}

// The shipped main package: the page table, the project list and the sub-game information.
class ShippedVisit : public ShellContentTest {
 protected:
  // Points the asset system at the content folder of the source tree before the package starts, so
  // these tests read the shipped files and not files written by a test. GameBox is one instance
  // shared by the whole process, so any sub-game an earlier test entered is left first.
  void SetUp() override {
    ShellContentTest::SetUp();
    engine::assets::AssetSystem::Current().SetContentRoot(std::filesystem::path(ORVO_SOURCE_DIR) / "content");
    StartSourcePackage("MainPackage");
    pages = world.CreateWith<UIManager>("UIRoot");
    GameBox::Instance().BoxLevelModel.SetExitSubLevel();
    manager = world.CreateWith<OrvoGameManager>("GameManager");
    config = world.CreateWith<ConfigObjectManager>("ConfigObjectManager");
    // The visit pages look up their sub-game through this pointer. Without it they log an error
    // and leave their texts as they were.
    manager->configObjectManager = config;
  }
  void TearDown() override {
    // The installed openSubTask action holds a pointer to this fixture, so it is removed before
    // the fixture goes away.
    HubActions::Install({});
    GameBox::Instance().BoxLevelModel.SetExitSubLevel();
    ShellContentTest::TearDown();
  }
  // Steps the world until the load is done, for at most 5 seconds, and returns the asset. The
  // checks do not stop the test, so after a failed load the caller may get null and has to test
  // for it before use.
  template <class T>
  std::shared_ptr<T> Load(const std::string& address) {
    auto handle = engine::assets::AssetSystem::Current().LoadAssetAsync<T>(address);
    EXPECT_TRUE(world.RunUntil([&] { return handle->isDone(); }, 5.0));
    EXPECT_TRUE(handle->succeeded()) << address << ": " << handle->error();
    return handle->template GetAsset<T>();
  }
  // Pages do not appear at once, so this polls the form manager until the form at that path exists
  // and its logic is a Page. Returns null, with a failure recorded, if that has not happened after
  // 5 seconds.
  template <class Page>
  Page* OpenPage(const std::string& path) {
    Page* page = nullptr;
    EXPECT_TRUE(world.RunUntil(
        [&] {
          auto* form = dynamic_cast<UI::Framework::UIForm*>(pages->GetUIForm(path));
          page = form ? dynamic_cast<Page*>(form->Logic()) : nullptr;
          return page != nullptr;
        },
        5.0))
        << path;
    return page;
  }

  // The shapes game entered through the form manager with the shipped page table and sub-game information:
  // its overlay page, open; the sub-games it is asked to open go to opened_.
  SubTaskUI* EnterShapes() {
    // Page table and sub-game information have to be in place before OpenProject, since the
    // overlay is opened through the first and the information page is filled from the second.
    pages->SetPortrait(Load<services::AppUIConfigAsset>(ConfigObjectManager::ConfigUIAssetPath));
    EXPECT_NE(UIManager::UIAsset(), nullptr);
    auto info = Load<SubTaskInfoConfigAsset>("Assets/ProjectSpace/0Main_Orvoland/BundlePacks/MergeConfig/SubTaskInfoConfigAsset.asset");
    // The next line dereferences the asset, and Load has already recorded the failure.
    if (!info) return nullptr;
    config->ParseSubTaskConfig(*info);
    // The actions that deal with music, scenes and the sub-game itself are replaced. The page
    // actions keep their defaults, so pages really open and close in the form manager.
    HubActions actions;
    actions.closeBGM = [] {};
    actions.recordScene = [](const std::string&, bool) {};
    actions.unloadActiveScene = [] {};
    // Returning true tells the hub that the sub-game was accepted, which it needs before it goes
    // on to the overlay.
    actions.openSubTask = [this](const std::string& name, const std::string&) {
      opened_.push_back(name);
      return true;
    };
    HubActions::Install(std::move(actions));
    // The project is held by value, because the loaded list is a temporary that may be gone after
    // this statement.
    auto graph = *Load<OrvolandMergeConfig>(OrvolandMergeConfig::AssetPath)->GetSubByProjectEnName("Graph");
    EXPECT_TRUE(OpenProject(graph));
    auto* overlay = OpenPage<SubTaskUI>(templates + "subTaskMain.template");
    // A non-fatal check, because the fatal ASSERT macros can be used only in functions that return
    // void.
    EXPECT_NE(overlay, nullptr);
    return overlay;
  }

  const std::string templates = "Assets/ProjectSpace/0Main_Orvoland/BundlePacks/Templates/";
  std::vector<std::string> opened_;
  UIManager* pages = nullptr;
  OrvoGameManager* manager = nullptr;
  ConfigObjectManager* config = nullptr;
};

TEST_F(ShippedVisit, TheProjectListAndTheSubGameInformationNameTheSameTenProjects) {
  auto list = Load<OrvolandMergeConfig>(OrvolandMergeConfig::AssetPath);
  auto info = Load<SubTaskInfoConfigAsset>("Assets/ProjectSpace/0Main_Orvoland/BundlePacks/MergeConfig/SubTaskInfoConfigAsset.asset");
  ASSERT_TRUE(list && info);
  ASSERT_EQ(list->SubLevelDatas.size(), 10u);
  EXPECT_EQ(list->GetSubByProjectEnName("Graph")->EntranceScenePath, "Assets/ProjectSpace/Graph/Scenes/GraphEntrance.engine");
  EXPECT_EQ(list->GetSubByProjectEnName("HarwickGoodStory")->EntranceScenePath,
            "Assets/ProjectSpace/HarwickGoodStory/Scenes/HarwickGoodStoryEntrance.engine");
  EXPECT_TRUE(list->GetSubByProjectEnName("Bus").has_value());
  config->ParseSubTaskConfig(*info);
  // Equal sizes are asserted first, since the loop reads both lists with one index. It also
  // requires the two lists to be in the same order, not just to hold the same projects.
  ASSERT_EQ(config->subTaskDataList.size(), list->SubLevelDatas.size());
  for (size_t i = 0; i < list->SubLevelDatas.size(); ++i) {
    const auto& project = list->SubLevelDatas[i];
    const SubTaskData& data = config->subTaskDataList[i];
    SCOPED_TRACE(project.ProjectEnName);
    EXPECT_EQ(data.SubTaskName_en, project.ProjectEnName);
    EXPECT_EQ(data.SubTaskName, project.ProjectName);
    EXPECT_EQ(data.SubTaskPath, project.EntranceScenePath);
    EXPECT_FALSE(data.SubTaskInfo.empty());
    ASSERT_NE(data.SubTaskIocn, nullptr);
    EXPECT_NE(data.SubTaskIocn->texture, nullptr);  // a real picture, not a stand-in
    ASSERT_EQ(data.Images.size(), 2u);  // the task-information page has two toggles
    for (const auto& picture : data.Images) {
      ASSERT_NE(picture.image, nullptr);
      EXPECT_NE(picture.image->texture, nullptr);
      EXPECT_FALSE(picture.content.empty());
    }
  }
}

// Entering the shapes game, its information, its end, then play again, through the form manager.
TEST_F(ShippedVisit, AVisitOpensTheOverlayItsInformationAndTheResultFromThePageTable) {
  SubTaskUI* overlay = nullptr;
  ASSERT_NO_FATAL_FAILURE(overlay = EnterShapes());
  EXPECT_EQ(overlay->currentSubtask, "Graph");

  overlay->TaskInfoBtn->Press();
  auto* display = OpenPage<TaskDisplay>(templates + "subTaskMain_TaskInfo.template");
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->m_TaskNameText->text, "平面图形");
  EXPECT_EQ(display->displayImage->sprite, display->imageInfos[0].image);
  // The carousel makes its first step 3 seconds after opening, so after 3.2 seconds it has gone
  // from picture 0 to picture 1. The next step would come at 9 seconds.
  world.RunFor(3.2);
  EXPECT_EQ(display->currentIndex, 1);
  display->Close();
  EXPECT_FALSE(pages->HasUIForm(templates + "subTaskMain_TaskInfo.template"));

  // Ending the sub-task has to close the overlay and open the result page; both are checked below.
  manager->SubTaskOver();
  auto* result = OpenPage<SubTaskEndUI>(templates + "result.template");
  ASSERT_NE(result, nullptr);
  EXPECT_FALSE(pages->HasUIForm(templates + "subTaskMain.template"));
  EXPECT_EQ(result->m_TaskNameText->text, "平面图形");
  // Every project has its entrance on the result page, named by its English name.
  std::set<std::string> entrances;
  for (const auto& entrance : result->subLevelEntrance) {
    ASSERT_TRUE(entrance);
    EXPECT_NE(entrance->GetComponent<engine::ui::Button>(), nullptr) << entrance->name();
    entrances.insert(entrance->name());
  }
  // The names were collected in a set, so this proves that each project has an entrance, but not
  // that no entrance appears twice.
  for (const auto& data : config->subTaskDataList) EXPECT_EQ(entrances.count(data.SubTaskName_en), 1u) << data.SubTaskName_en;

  result->PlayAgainBtn->Press();
  EXPECT_FALSE(pages->HasUIForm(templates + "result.template"));
  // The first "Graph" comes from entering in EnterShapes, the second from the play-again button.
  EXPECT_EQ(opened_, (std::vector<std::string>{"Graph", "Graph"}));
  EXPECT_NE(OpenPage<SubTaskUI>(templates + "subTaskMain.template"), nullptr);
  // Each line only has to be somewhere in the log; their order is not checked.
  for (const char* line : {"[page] subTaskMain open: Graph", "[page] subTaskMain_TaskInfo open: Graph",
                           "[page] subTaskMain_TaskInfo picture 2/2", "[page] subTaskMain closed",
                           "[page] result shows 平面图形", "[page] result closed", "[page] play again: Graph"})
    EXPECT_TRUE(world.log().Contains(line)) << line;
}

// The information and result pages as a visit fills them keep the layout rules: their names and texts are
// readable on their panels (not white on cream) and nothing overlaps.
TEST_F(ShippedVisit, TheFilledInformationAndResultPagesKeepTheLayoutRules) {
  SubTaskUI* overlay = nullptr;
  ASSERT_NO_FATAL_FAILURE(overlay = EnterShapes());
  ASSERT_NE(overlay, nullptr);
  overlay->TaskInfoBtn->Press();
  auto* display = OpenPage<TaskDisplay>(templates + "subTaskMain_TaskInfo.template");
  ASSERT_NE(display, nullptr);
  // Two frames pass between filling the page and measuring its layout.
  world.Step(2);
  // Empty texts would give the layout check nothing to judge, so both have to be filled before its
  // result means anything.
  ASSERT_FALSE(display->m_TaskInfoText->text.empty());
  ASSERT_FALSE(display->m_ImageInfoText->text.empty());
  // CheckLayout returns one text per broken rule. Each is reported as a failure of its own, and an
  // empty list passes.
  for (const std::string& finding : engine::ui::testing::CheckLayout(display->object()))
    ADD_FAILURE() << "subTaskMain_TaskInfo: " << finding;
  display->Close();

  manager->SubTaskOver();
  auto* result = OpenPage<SubTaskEndUI>(templates + "result.template");
  ASSERT_NE(result, nullptr);
  world.Step(2);
  for (const std::string& finding : engine::ui::testing::CheckLayout(result->object()))
    ADD_FAILURE() << "result: " << finding;
}

}  // namespace
}  // namespace orvo::shell::testing
