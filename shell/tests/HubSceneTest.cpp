// The hub scene: its set-up order on every load, the entrance taps (real-time cool-down, drop, delayed
// hand-over to the opener and the game box), a missing project list or sub-task information, and a return
// from a sub-game after which the new page wires the new scene's entrances.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "foundation/elements/SceneElementManager.h"
#include "services/config/AppUIConfigAsset.h"
#include "services/ui/manager/UIManager.h"
#include "shell/config/ConfigObjectManager.h"
#include "shell/gamebox/GameBox.h"
#include "shell/gamebox/HubActions.h"
#include "shell/gamebox/OrvoGameManager.h"
#include "shell/home/Home.h"
#include "shell/home/HomeScene.h"
#include "shell/home/HubServices.h"
#include "shell/tests/ShellTestSupport.h"

namespace orvo::shell {
namespace {

constexpr const char* kProjects = R"({"type": "OrvolandMergeConfig", "fields": {"SubLevelDatas": [
    {"ProjectName": "公交车", "ProjectEnName": "Bus", "EntranceScenePath": "Assets/ProjectSpace/Bus/Scenes/BusEntrance.engine"},
    {"ProjectName": "绘本", "ProjectEnName": "HarwickGoodStory",
     "EntranceScenePath": "Assets/ProjectSpace/HarwickGoodStory/Scenes/HarwickGoodStoryEntrance.engine"}]}})";
constexpr const char* kSubTasks = R"({"type": "SubTaskInfoConfigAsset", "fields": {"tasks": [
    {"subTasks": [{"subTaskName_en": "Bus", "subTaskName": "公交车", "subTaskPath": "p1"},
                  {"subTaskName_en": "Train", "subTaskName": "火车", "subTaskPath": "p2"}]},
    {"subTasks": [{"subTaskName_en": "HarwickGoodStory", "subTaskName": "绘本", "subTaskPath": "p3"}]}]}})";

// A routine that records its start, waits a frame and records its end, so that a step started before the
// last one ended shows in the trace.
engine::Routine TracedStep(std::vector<std::string>* trace, std::string name) {
  trace->push_back(name);
  co_await engine::NextFrame();
  trace->push_back(name + " done");
}

class HubSceneTest : public testing::ShellContentTest {
 protected:
  void SetUp() override {
    ShellContentTest::SetUp();
    WriteAppConfig(false);
    GameBox::Instance().BoxLevelModel.SetExitSubLevel();
    auto* managerObject = world.Create("GameManager");
    manager = managerObject->AddComponent<OrvoGameManager>();
    configs = managerObject->AddComponent<ConfigObjectManager>();
    manager->configObjectManager = configs;
  }
  void TearDown() override {
    engine::Time::SetTimeScale(1);
    HubServices::Install({});
    HubActions::Install({});
    Dox44::SElement::SceneElementManager::Instance().ClearElements();
    ShellContentTest::TearDown();
  }

  void WriteLists(bool projects = true, bool subTasks = true) {
    if (projects) WritePackageFile("MainPackage", OrvolandMergeConfig::AssetPath, kProjects);
    if (subTasks) WritePackageFile("MainPackage", HomeScene::SubTaskInfoConfigPath, kSubTasks);
    WritePackageFile("MainPackage", "Assets/Placeholder.txt", "x");
  }

  // Fakes for every service the set-up calls; each records itself in the trace.
  void InstallTracingServices() {
    HubServices s;
    s.clearClipCache = [this] { trace.push_back("clip cache cleared"); };
    s.configInit = [this] { return TracedStep(&trace, "ConfigInit"); };
    s.umInit = [this] { trace.push_back("carrier start"); };
    s.userDataInit = [this] { return TracedStep(&trace, "user store"); };
    s.audioInit = [this] { return TracedStep(&trace, "audio"); };
    s.playBGM = [this] { trace.push_back("music"); };
    s.playClickBubble = [this] { trace.push_back("bubble click"); };
    s.resetOpener = [this] {
      trace.push_back(std::string("sub-tasks ") + std::to_string(configs->subTaskDataList.size()));
      return TracedStep(&trace, "opener reset");
    };
    s.activityInit = [this] {
      trace.push_back(std::string("activities, projects ") +
                      (home && home->MergeConfig ? std::to_string(home->MergeConfig->SubLevelDatas.size()) : "none"));
    };
    HubServices::Install(std::move(s));
  }
  void InstallTracingPages() {
    HubActions a;
    a.closeBGM = [this] { trace.push_back("music off"); };
    a.isPageOpen = [this](const std::string& page) { return std::count(open.begin(), open.end(), page) > 0; };
    a.closePage = [this](const std::string& page) {
      trace.push_back("close " + page + (home && home->StateModel().CurrentState() == HomeState::Standby ? " in Standby" : ""));
      std::erase(open, page);
    };
    a.openPage = [this](const std::string& page, const std::string& argument) {
      trace.push_back("open " + page + "(" + argument + ") task " + manager->curSubTaskEnName);
      open.push_back(page);
    };
    a.openPageWithoutArgument = [this](const std::string& page) {
      trace.push_back("open " + page + " task " + manager->curSubTaskEnName);
      open.push_back(page);
    };
    a.openSubTask = [this](const std::string& name, const std::string& path) {
      trace.push_back("open sub-task " + name + " " + path);
      return openerAccepts;
    };
    a.recordScene = [](const std::string&, bool) {};
    a.makeDefaultPackage = [](const std::string&) {};
    HubActions::Install(std::move(a));
  }

  // The hub scene's objects: the element with its controller, registered and initialised, and the
  // set-up component, which starts on the next frame.
  void BuildHubScene() {
    auto* homeObject = world.Create("Home");
    homeObject->AddComponent<engine::ui::RectTransform>();
    input = homeObject->AddComponent<HomeInputController>();
    home = homeObject->AddComponent<Home>();
    Dox44::SElement::SceneElementManager::Instance().RegisterElement(home);
    world.CreateWith<HomeScene>("HomeScene");
  }
  bool RunUntilOpened(const std::string& page) {
    return world.RunUntil([&] { return std::count(open.begin(), open.end(), page) > 0; }, 5.0);
  }
  SubLevelEntrance* MakeEntrance(const std::string& name, const std::string& project, bool isOpen) {
    auto* object = world.Create(name);
    object->AddComponent<engine::ui::Button>();
    world.Create("Picture", object);
    world.Create("Drop", object);
    auto* entrance = object->AddComponent<SubLevelEntrance>();
    entrance->ProjetEnName = project;
    entrance->isOpen = isOpen;
    return entrance;
  }

  OrvoGameManager* manager = nullptr;
  ConfigObjectManager* configs = nullptr;
  Home* home = nullptr;
  HomeInputController* input = nullptr;
  std::vector<std::string> trace;
  std::vector<std::string> open;
  bool openerAccepts = true;
};

TEST_F(HubSceneTest, SetUpRunsItsStepsInOrderEachWaitingForTheLast) {
  WriteLists();
  StartSourcePackage("MainPackage");
  InstallTracingServices();
  InstallTracingPages();
  open = {"loding"};
  BuildHubScene();
  ASSERT_TRUE(RunUntilOpened("home")) << ::testing::PrintToString(trace);
  const std::vector<std::string> expected = {
      "clip cache cleared", "ConfigInit", "ConfigInit done", "carrier start", "user store", "user store done",
      "audio", "audio done", "music", "sub-tasks 3", "opener reset", "opener reset done",
      "activities, projects 2", "close loding in Standby", "open home task Home"};
  EXPECT_EQ(trace, expected);
  EXPECT_EQ(home->StateModel().CurrentState(), HomeState::Standby);
  EXPECT_TRUE(input->enabled());
  EXPECT_TRUE(world.log().Contains("子职业项目配置加载完成，项目数量：2 1 : 公交车 2 : 绘本 "));
}

struct MissingList {
  bool projects, subTasks;
  const char* error;
};

class HubSceneMissingListTest : public HubSceneTest, public ::testing::WithParamInterface<MissingList> {};

TEST_P(HubSceneMissingListTest, IsLoggedAndTheSetUpStillOpensTheHub) {
  const MissingList& c = GetParam();
  WriteLists(c.projects, c.subTasks);
  StartSourcePackage("MainPackage");
  InstallTracingServices();
  InstallTracingPages();
  configs->subTaskDataList.assign(4, SubTaskData{});  // left from an earlier visit
  BuildHubScene();
  ASSERT_TRUE(RunUntilOpened("home"));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, c.error));
  EXPECT_EQ(configs->subTaskDataList.size(), c.subTasks ? 3u : 0u);
  EXPECT_EQ(home->MergeConfig != nullptr, c.projects);
  // With no list an entrance finds no project and says so.
  input->HandleEnterScene("Bus");
  EXPECT_EQ(world.log().Contains(engine::LogLevel::Warning, "未找到对应关卡配置！"), !c.projects);
}

INSTANTIATE_TEST_SUITE_P(Lists, HubSceneMissingListTest,
                         ::testing::Values(MissingList{false, true, "The project list cannot be loaded"},
                                           MissingList{true, false, "The sub-task information cannot be loaded"}));

// Taps at time scale 0: the cool-down counts real seconds, so a paused game still locks taps.
TEST_F(HubSceneTest, EntranceTapsCoolDownInRealSeconds) {
  WriteLists();
  StartSourcePackage("MainPackage");
  InstallTracingServices();
  InstallTracingPages();
  BuildHubScene();
  ASSERT_TRUE(RunUntilOpened("home"));
  auto* bus = MakeEntrance("BusEntrance", "Bus", true);
  auto* locked = MakeEntrance("LockedEntrance", "Train", false);
  auto* unnamed = MakeEntrance("EmptyEntrance", "", true);
  input->subLevelEntrance = {bus, locked, unnamed};
  input->Init();
  engine::Time::SetTimeScale(0);
  world.RunFor(5.0);  // past the first cool-down, which starts at 0

  auto tap = [](SubLevelEntrance* e) { e->GetComponent<engine::ui::Button>()->onClick.Invoke(); };
  struct Step {
    SubLevelEntrance* entrance;
    double waitAfter;
    const char* expected;
  };
  const Step steps[] = {
      {bus, 4.9, "点击了入口按钮：BusEntrance"},
      {bus, 0.2, "点击过快，冷却中"},       // 4.9 s later
      {locked, 4.9, "入口未解锁或入口为空！"},  // 5.1 s after the first: passes, refused, starts the cool-down
      {bus, 0.2, "点击过快，冷却中"},       // 4.9 s after the locked tap
      {unnamed, 5.1, "入口未解锁或入口为空！"},
      {bus, 0, "点击了入口按钮：BusEntrance"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.expected);
    world.log().Clear();
    tap(step.entrance);
    EXPECT_TRUE(world.log().Contains(step.expected)) << world.log().Joined();
    if (step.waitAfter > 0) world.RunFor(step.waitAfter);
  }
  // Paused, the 1.5 s hand-over waits in scaled time.
  EXPECT_FALSE(world.log().Contains("进入子关卡"));
}

TEST_F(HubSceneTest, AnAcceptedTapDropsAtOnceAndHandsOverAfterOneAndAHalfSeconds) {
  WriteLists();
  StartSourcePackage("MainPackage");
  InstallTracingServices();
  InstallTracingPages();
  BuildHubScene();
  ASSERT_TRUE(RunUntilOpened("home"));
  auto* bus = MakeEntrance("BusEntrance", "Bus", true);
  auto* unknown = MakeEntrance("NoSuchEntrance", "NoSuchProject", true);
  world.Step();  // the entrances start: the drop decoration hides, the picture shrinks to nothing
  EXPECT_FALSE(unknown->objDrop->activeSelf());
  input->subLevelEntrance = {bus, unknown};
  input->Init();
  world.RunFor(5.0);

  trace.clear();
  input->OnClickEntrance(unknown);
  EXPECT_TRUE(unknown->objDrop->activeSelf());
  EXPECT_EQ(trace, std::vector<std::string>{"bubble click"});
  world.RunFor(1.4);
  EXPECT_FALSE(world.log().Contains("未找到对应关卡配置！"));
  world.RunFor(0.3);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "未找到对应关卡配置！"));
  EXPECT_EQ(trace, std::vector<std::string>{"bubble click"});

  world.RunFor(5.0);
  trace.clear();
  open = {"home"};
  input->OnClickEntrance(bus);
  world.RunFor(1.7);
  EXPECT_TRUE(world.log().Contains("进入子关卡 公交车... 路径: Assets/ProjectSpace/Bus/Scenes/BusEntrance.engine"));
  const std::vector<std::string> expected = {
      "bubble click", "open sub-task Bus Assets/ProjectSpace/Bus/Scenes/BusEntrance.engine", "music off",
      "close home in Standby", "open subTaskMain(Bus) task Bus"};
  EXPECT_EQ(trace, expected);

  // An opener that refuses (an update already runs) leaves the hub as it is.
  world.RunFor(5.0);
  trace.clear();
  openerAccepts = false;
  input->OnClickEntrance(bus);
  world.RunFor(1.7);
  EXPECT_EQ(trace, (std::vector<std::string>{"bubble click",
                                             "open sub-task Bus Assets/ProjectSpace/Bus/Scenes/BusEntrance.engine"}));
}

// The real form manager and a small "home" page: after a visit and the return, the new page is a new
// instance whose entrances reach the new hub scene's controller.
class HubReturnTest : public HubSceneTest {
 protected:
  static constexpr const char* kHomePage = "Assets/Pages/home.template";
  void SetUp() override {
    HubSceneTest::SetUp();
    WriteLists();
    WritePackageFile("MainPackage", kHomePage, R"({"name": "home", "components": [
        {"type": "RectTransform"},
        {"type": "HomeUI", "subLevelEntrance": [{"ref": "BusEntrance", "component": "SubLevelEntrance"}]}],
      "children": [{"name": "BusEntrance", "components": [{"type": "RectTransform"}, {"type": "Button"},
        {"type": "SubLevelEntrance", "ProjetEnName": "Bus", "isOpen": true}],
        "children": [{"name": "Picture"}, {"name": "Drop"}]}]})");
    StartSourcePackage("MainPackage");
    pages = world.CreateWith<UI::Framework::UIManager>("UIRoot");
    auto table = std::make_shared<services::AppUIConfigAsset>();
    table->home.asset = std::make_shared<engine::TemplateAsset>();
    table->home.Path = kHomePage;
    pages->SetPortrait(table);
    InstallTracingServices();
    HubActions a;  // the real pages; the rest recorded
    a.closeBGM = [] {};
    a.openSubTask = [this](const std::string& name, const std::string& path) {
      trace.push_back("open sub-task " + name + " " + path);
      return true;
    };
    a.recordScene = [](const std::string&, bool) {};
    a.makeDefaultPackage = [](const std::string&) {};
    HubActions::Install(std::move(a));
  }
  engine::ui::Button* HomeEntranceButton() {
    auto* form = pages->GetUIForm(kHomePage);
    if (!form) return nullptr;
    engine::Transform* entrance = form->Handle()->transform().Find("BusEntrance");
    return entrance ? entrance->sceneObject()->GetComponent<engine::ui::Button>() : nullptr;
  }
  // Taps the page's entrance and tells whether the hub scene's controller took it over to the opener.
  bool TapReachesTheOpener() {
    world.RunFor(5.1);
    trace.clear();
    engine::ui::Button* button = HomeEntranceButton();
    if (!button) return false;
    button->onClick.Invoke();
    world.RunFor(1.7);
    return std::count(trace.begin(), trace.end(),
                      "open sub-task Bus Assets/ProjectSpace/Bus/Scenes/BusEntrance.engine") == 1;
  }

  UI::Framework::UIManager* pages = nullptr;
};

TEST_F(HubReturnTest, EntrancesWorkAgainAfterAVisit) {
  BuildHubScene();
  ASSERT_TRUE(world.RunUntil([&] { return HomeEntranceButton() != nullptr; }, 5.0));
  EXPECT_TRUE(TapReachesTheOpener());
  world.Step(2);  // the page closes
  EXPECT_FALSE(pages->HasUIForm(kHomePage));

  // Back home: the sub-game's scene replaced the hub scene, and the hub scene loads again.
  engine::Object::Destroy(&home->object());
  world.Step();
  Dox44::SElement::SceneElementManager::Instance().ClearElements();
  BuildHubScene();
  ASSERT_TRUE(world.RunUntil([&] { return HomeEntranceButton() != nullptr; }, 5.0));
  EXPECT_TRUE(TapReachesTheOpener());
}

}  // namespace
}  // namespace orvo::shell
