// The excavator's lowest layer: its singletons, the scene loader, the event bus, the host bridge and the
// overlay.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "subgames/excavator/core/ConnectMgr.h"
#include "subgames/excavator/core/EventDispatcher.h"
#include "subgames/excavator/core/ExcavatorPathHelper.h"
#include "subgames/excavator/core/SceneMgr.h"
#include "subgames/excavator/core/TotalMgr.h"
#include "subgames/excavator/tests/ExcavatorWorld.h"

namespace orvo::excavator {
namespace {

using testing::ExcavatorWorld;

// A singleton whose creation hook skips the registration, so only the search can find it.
class SearchedOnly : public Singleton<SearchedOnly> {
 public:
  // This name is what the failed search prints, as in "Expected exactly 1 SearchedOnly but found
  // 2."
  static constexpr std::string_view kTypeName = "SearchedOnly";
  void Awake() override {}
};

class SingletonTest : public ExcavatorWorld {};

// Only the surplus component is removed: its object still exists and can be asked for the
// component, which is now null. Destroying the object that holds the registered instance clears
// the registration, so IsInitialized turns false after the next step.
TEST_F(SingletonTest, ASecondInstanceLosesItsBehaviourAndTheFirstStaysRegistered) {
  auto* first = world.CreateWith<ConnectMgr>("Bridge");
  auto* secondObject = world.Create("Bridge2");
  secondObject->AddComponent<ConnectMgr>();
  world.Step(2);
  EXPECT_EQ(ConnectMgr::Instance(), first);
  EXPECT_EQ(secondObject->GetComponent<ConnectMgr>(), nullptr);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error,
                                   "Trying to instantiate a second instance of singleton class ConnectMgr. "
                                   "Additional Instance was destroyed"));
  engine::Object::Destroy(&first->object());
  world.Step();
  EXPECT_FALSE(ConnectMgr::IsInitialized());
}

TEST_F(SingletonTest, TheSearchFindsExactlyOneAndRunsOnceUntilTheNextDestruction) {
  auto* a = world.CreateWith<SearchedOnly>("A");
  auto* b = world.CreateWith<SearchedOnly>("B");
  world.Step();
  // With nothing registered, this first call to Instance runs the search. It finds both A and B,
  // so it registers neither, logs the count and returns null.
  EXPECT_EQ(SearchedOnly::Instance(), nullptr);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "Expected exactly 1 SearchedOnly but found 2."));
  // This leaves exactly one instance alive, so a fresh search would succeed. The null results
  // below therefore show that the earlier failure is remembered.
  engine::Object::Destroy(&b->object());
  world.Step();
  // No second search: the destroyed object was not the registered one.
  EXPECT_EQ(SearchedOnly::Instance(), nullptr);
  EXPECT_FALSE(SearchedOnly::ConfirmInitialized());
  (void)a;
}

// Each helper puts the bare name between a fixed folder and a fixed extension, so callers pass
// "1_hi" and get a path ending in Audios/1_hi.mp3.
TEST(ExcavatorPathHelperTest, AddressesLieInThePackagesFolders) {
  EXPECT_EQ(ExcavatorPathHelper::GetMainStoryTemplatesPath("EnterState"),
            "Assets/ProjectSpace/Excavator/BundlePacks/Templates/MainStoryTemplates/EnterState.template");
  EXPECT_EQ(ExcavatorPathHelper::PlayerBarTemplatesPath("Bar"),
            "Assets/ProjectSpace/Excavator/BundlePacks/Templates/PlayerBar/Bar.template");
  EXPECT_EQ(ExcavatorPathHelper::AudiosDirectoryPath("1_hi"), "Assets/ProjectSpace/Excavator/BundlePacks/Audios/1_hi.mp3");
}

// A scene loader over stand-in scenes, started on the story scene.
class SceneMgrTest : public ExcavatorWorld {
 protected:
  void SetUp() override {
    ExcavatorWorld::SetUp();
    for (const char* name : {"StartScene", "MainMenuScene", "ExcessiveScene", "DiggerRun", "WordCardScene"})
      StandInScene(name);
    loading = world.Create("Loading");
    loading->SetActive(false);
    mgr = world.CreateWith<SceneMgr>("SceneMgr");
    mgr->_ScenesNames = {"StartScene", "MainMenuScene", "ExcessiveScene", "DiggerRun", "WordCardScene", "garden"};
    mgr->_loadingAni = loading;
    mgr->_firstScenePath = "Assets/ProjectSpace/Excavator/Scenes/StoryScene.engine";
    world.Step(3);
  }
  // Runs one change to its end. A refused change leaves IsLoading false, so this returns at once
  // without failing, and callers have to check the scene name where it matters. A timeout ends
  // only this helper, not the test that called it.
  void Change(const std::string& name) {
    mgr->ChangeScene(name);
    ASSERT_TRUE(world.RunUntil([&] { return !mgr->IsLoading; }, 5.0));
  }

  engine::SceneObject* loading = nullptr;
  SceneMgr* mgr = nullptr;
};

// The name kept for the current scene is "ExcavatorStoryScene", which differs from the file name
// StoryScene in the path, so code comparing scene names must not derive it from the path.
TEST_F(SceneMgrTest, StartLoadsTheStorySceneAdditivelyThroughTheMiddleware) {
  ASSERT_EQ(shell->sceneLoads.size(), 1u);
  EXPECT_EQ(shell->sceneLoads[0].first, "Assets/ProjectSpace/Excavator/Scenes/StoryScene.engine");
  EXPECT_EQ(shell->sceneLoads[0].second, engine::LoadSceneMode::Additive);
  EXPECT_EQ(mgr->_currentSceneName, "ExcavatorStoryScene");
  EXPECT_FALSE(mgr->IsLoading);
}

TEST_F(SceneMgrTest, AChangeShowsTheLoadingAnimationAndKeepsOneListedSceneLoaded) {
  mgr->ChangeScene("MainMenuScene");
  // IsLoading is set within the ChangeScene call itself, while the animation is given some steps
  // to appear.
  EXPECT_TRUE(mgr->IsLoading);
  EXPECT_TRUE(world.RunUntil([&] { return loading->activeSelf(); }, 1.0));
  ASSERT_TRUE(world.RunUntil([&] { return !mgr->IsLoading; }, 5.0));
  EXPECT_FALSE(loading->activeSelf());
  EXPECT_TRUE(SceneLoaded("MainMenuScene"));
  // The one unload counted by the shell belongs to the story scene, the only scene that was loaded
  // before this change.
  EXPECT_EQ(shell->unloadCalls, 1);
  Change("StartScene");
  EXPECT_TRUE(SceneLoaded("StartScene"));
  EXPECT_FALSE(SceneLoaded("MainMenuScene"));
  EXPECT_EQ(mgr->LastSceneName(), "MainMenuScene");
}

// Covers three refusals: the scene already shown, a name missing from _ScenesNames, and a request
// made during a load. The first two are visible at once because IsLoading stays false.
TEST_F(SceneMgrTest, ChangesWhileLoadingToTheCurrentOrAnUnlistedSceneAreRefused) {
  Change("MainMenuScene");
  mgr->ChangeScene("MainMenuScene");
  EXPECT_FALSE(mgr->IsLoading);
  mgr->ChangeScene("Home");
  EXPECT_FALSE(mgr->IsLoading);
  mgr->ChangeScene("StartScene");
  mgr->ChangeScene("DiggerRun");  // dropped: the first is loading
  ASSERT_TRUE(world.RunUntil([&] { return !mgr->IsLoading; }, 5.0));
  // The extra steps give a queued request time to start, so ending on StartScene shows that the
  // second request was dropped and not postponed.
  world.Step(3);
  EXPECT_EQ(mgr->_currentSceneName, "StartScene");
  EXPECT_FALSE(SceneLoaded("DiggerRun"));
}

// The target depends on the scene being left, not on the visit history. The cases share one
// manager, so each starts where the previous one ended. The last case begins on MainMenuScene
// already: its first visit is refused and returns at once, then WordCardScene loads and going back
// leads to MainMenuScene.
TEST_F(SceneMgrTest, BackLastSceneGoesWhereItsSceneSends) {
  struct Case {
    std::vector<std::string> visits;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{"StartScene"}, "StartScene"},
      {{"MainMenuScene"}, "StartScene"},
      // Not back to the scene visited before it.
      {{"DiggerRun", "ExcessiveScene"}, "MainMenuScene"},
      {{"MainMenuScene", "WordCardScene"}, "MainMenuScene"},
  };
  for (const auto& c : cases) {
    for (const auto& visit : c.visits) Change(visit);
    mgr->BackLastScene();
    ASSERT_TRUE(world.RunUntil([&] { return !mgr->IsLoading; }, 5.0));
    EXPECT_EQ(mgr->_currentSceneName, c.expected) << "after " << c.visits.back();
  }
}

// The change from the story scene records "ExcavatorStoryScene" as the last scene. Setting
// "DiggerRun" is ignored and leaves that value, while "StartScene" replaces it.
TEST_F(SceneMgrTest, TheLastSceneNameSetterKeepsOnlyStartScene) {
  Change("MainMenuScene");
  mgr->SetLastSceneName("DiggerRun");
  EXPECT_EQ(mgr->LastSceneName(), "ExcavatorStoryScene");
  mgr->SetLastSceneName("StartScene");
  EXPECT_EQ(mgr->LastSceneName(), "StartScene");
}

TEST_F(SceneMgrTest, LeavingTheTouchScenesTurnsTheMouseEmulationOn) {
  struct Case {
    const char* left;
    bool emulated;
  };
  for (const Case c : {Case{"DiggerRun", true}, Case{"WordCardScene", false}}) {
    Change(c.left);
    // The flag is cleared after arriving, so only the act of leaving can turn it on. Leaving
    // DiggerRun does so; leaving WordCardScene keeps it false.
    engine::Input::SetSimulateMouseWithTouches(false);
    Change(c.left == std::string("MainMenuScene") ? "StartScene" : "MainMenuScene");
    EXPECT_EQ(engine::Input::simulateMouseWithTouches(), c.emulated) << "leaving " << c.left;
  }
  // The flag is static and outlives the fixture, and the last case leaves it false, so it is set
  // again for the tests that follow.
  engine::Input::SetSimulateMouseWithTouches(true);
}

// A failed load must still end the loading state: the animation is hidden, IsLoading drops, and
// the old scene stays both loaded and current. If IsLoading stayed set, every later change would
// be refused.
TEST_F(SceneMgrTest, ASceneThatCannotLoadIsLoggedAndTheChildStaysWithLaterChangesAccepted) {
  Change("MainMenuScene");
  mgr->ChangeScene("garden");
  ASSERT_TRUE(world.RunUntil([&] { return !mgr->IsLoading; }, 5.0));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "[excavator] scene garden cannot be loaded"));
  EXPECT_FALSE(loading->activeSelf());
  EXPECT_EQ(mgr->_currentSceneName, "MainMenuScene");
  EXPECT_TRUE(SceneLoaded("MainMenuScene"));
  Change("StartScene");
  EXPECT_EQ(mgr->_currentSceneName, "StartScene");
}

class EventDispatcherTest : public ::testing::Test {
 protected:
  // The dispatcher is shared by the whole process, and the handlers point at local variables of a
  // finished test. Only "A" and "B" are cleared here, so a test using another event name has to
  // clear it itself.
  void TearDown() override {
    for (const char* e : {"A", "B"}) bus.ClearEvents(e);
  }
  // Builds a new handler on each call. Two handlers made with the same arguments share the
  // counter's address and the name, and that is enough for UnRegist to find one registered
  // earlier.
  MyEventHandler Counting(const char* name, int* counter) {
    return {counter, name, [counter](const EventArgs&) { ++*counter; }};
  }
  EventDispatcher& bus = EventDispatcher::Instance();
  engine::LogCapture log;
};

// Duplicates are kept: two registrations give 2 calls, and after one removal the next dispatch
// brings the total to 3. Removing the last one makes the event unregistered, and dispatching an
// event without handlers does nothing.
TEST_F(EventDispatcherTest, AHandlerRegisteredTwiceIsCalledTwiceAndUnregisteringOnceLeavesOne) {
  int calls = 0;
  bus.Regist("A", Counting("count", &calls));
  bus.Regist("A", Counting("count", &calls));
  bus.DispatchEvent("A");
  EXPECT_EQ(calls, 2);
  bus.UnRegist("A", Counting("count", &calls));
  bus.DispatchEvent("A");
  EXPECT_EQ(calls, 3);
  bus.UnRegist("A", Counting("count", &calls));
  EXPECT_FALSE(bus.IsRegistered("A"));
  bus.DispatchEvent("A");
  bus.DispatchEvent("B");
  EXPECT_EQ(calls, 3);
}

// Handlers run in the order of registration, so "before" is counted and "after" is skipped when
// the middle one throws. The exception is logged and does not reach the caller. All three stay
// registered, so the second dispatch gives 2 and 1.
TEST_F(EventDispatcherTest, AThrowingHandlerEndsThatDispatchOnly) {
  int before = 0, after = 0;
  bool fail = true;
  bus.Regist("A", Counting("before", &before));
  bus.Regist("A", {&fail, "thrower", [&fail](const EventArgs&) {
                     if (fail) throw std::runtime_error("boom");
                   }});
  bus.Regist("A", Counting("after", &after));
  bus.DispatchEvent("A");
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "DispatchEvent Error, Event:A, Error:boom"));
  fail = false;
  bus.DispatchEvent("A");
  EXPECT_EQ(before, 2);
  EXPECT_EQ(after, 1);
}

TEST_F(EventDispatcherTest, ArgumentsReachTheHandlerAndClearEventsDropsEveryHandler) {
  int seen = 0;
  // Arguments travel as std::any, so the cast must name the exact type that was sent; the literal
  // 7 arrives as an int.
  bus.Regist("B", {&seen, "args", [&seen](const EventArgs& args) { seen = std::any_cast<int>(args.at(0)); }});
  bus.DispatchEvent("B", {7});
  EXPECT_EQ(seen, 7);
  bus.ClearEvents("B");
  bus.DispatchEvent("B", {9});
  EXPECT_EQ(seen, 7);
}

class ConnectMgrTest : public ExcavatorWorld {};

TEST_F(ConnectMgrTest, EachOperationCallsTheHostByItsMethodName) {
  auto* bridge = world.CreateWith<ConnectMgr>("ConnectMgr");
  struct Case {
    void (ConnectMgr::*op)();
    const char* method;
  };
  const std::vector<Case> cases = {
      {&ConnectMgr::JudgeLogin, "isLogin"},           {&ConnectMgr::Share, "share"},
      {&ConnectMgr::GetWalkingText, "getBannerText"}, {&ConnectMgr::AboutUs, "showAboutUs"},
      {&ConnectMgr::OpenParentalGate, "showParentalGate"}, {&ConnectMgr::ExitAccount, "exitAccountDialog"},
      {&ConnectMgr::ShowPrivacy, "openAppPrivate"},   {&ConnectMgr::ShowUserProtocol, "openUserPrivate"},
      {&ConnectMgr::DestoryAccount, "cancellationAccountDialog"}, {&ConnectMgr::ChildPrivacy, "openChildPrivate"},
      {&ConnectMgr::ComplaintDialog, "complaintDialog"},
  };
  for (const auto& c : cases) {
    // Clearing the log for each case keeps a call logged by an earlier operation from satisfying
    // this check.
    world.log().Clear();
    (bridge->*c.op)();
    EXPECT_TRUE(world.log().Contains(std::string("EngineCall ") + c.method)) << c.method;
  }
  // This operation carries an argument, which follows the method name in the logged call, so it is
  // tested apart from the table.
  bridge->PostGameNode("orvo_game_screen_07");
  EXPECT_TRUE(world.log().Contains("EngineCall totalGameScreen orvo_game_screen_07"));
  EXPECT_TRUE(bridge->IsLogin());
  EXPECT_EQ(bridge->WalkingText(), "");
}

TEST_F(ConnectMgrTest, TheHostsAnswerIsDispatchedAsAnEvent) {
  auto* bridge = world.CreateWith<ConnectMgr>("ConnectMgr");
  int calls = 0;
  EventDispatcher::Instance().Regist(EventNameDef::LOGIN_SUCCESS,
                                     {&calls, "count", [&calls](const EventArgs& args) { calls += args.empty() ? 1 : 100; }});
  bridge->CallEngine("LOGIN_SUCCESS");
  EXPECT_EQ(calls, 1);
  // The handler refers to a local counter and the dispatcher outlives this test, so it must be
  // removed before returning.
  EventDispatcher::Instance().ClearEvents(EventNameDef::LOGIN_SUCCESS);
}

// The overlay with its panels and one public button, over a scene loader on a stand-in menu scene.
class TotalMgrTest : public ExcavatorWorld {
 protected:
  // The overlay's panels and button are assigned before the first step, and both panels start
  // hidden. The tests begin on MainMenuScene because going back and signing out both lead to
  // StartScene, which makes the move visible.
  void SetUp() override {
    ExcavatorWorld::SetUp();
    StandInScene("StartScene");
    StandInScene("MainMenuScene");
    world.CreateWith<ConnectMgr>("ConnectMgr");
    scenes = world.CreateWith<SceneMgr>("SceneMgr");
    scenes->_ScenesNames = {"StartScene", "MainMenuScene"};
    overlay = world.CreateWith<TotalMgr>("TotalMgr");
    setting = world.Create("Setting");
    android = world.Create("Android");
    button = world.Create("PublicButton");
    setting->SetActive(false);
    android->SetActive(false);
    overlay->_settingPanel = setting;
    overlay->_androidPanel = android;
    overlay->_publicButtonList = {button};
    world.Step(3);
    scenes->ChangeScene("MainMenuScene");
    ASSERT_TRUE(world.RunUntil([&] { return !scenes->IsLoading; }, 5.0));
  }

  SceneMgr* scenes = nullptr;
  TotalMgr* overlay = nullptr;
  engine::SceneObject* setting = nullptr;
  engine::SceneObject* android = nullptr;
  engine::SceneObject* button = nullptr;
};

// The click only asks the host, and stepping on without an answer leaves the panel shut. The
// answer enters through CallEngine and is dispatched as an event, and the panel opens within that
// same call, hiding the public button and reporting the screen to the host.
TEST_F(TotalMgrTest, TheSettingsPanelOpensOnlyOnTheHostsParentalGateAnswer) {
  overlay->ClickSettingBtn();
  world.Step(3);
  EXPECT_TRUE(world.log().Contains("EngineCall showParentalGate"));
  EXPECT_FALSE(setting->activeSelf());
  ConnectMgr::Instance()->CallEngine("PARENTAL_GATE_SUCCESS");
  EXPECT_TRUE(setting->activeSelf());
  EXPECT_TRUE(android->activeSelf());
  EXPECT_FALSE(button->activeSelf());
  EXPECT_TRUE(world.log().Contains("EngineCall totalGameScreen orvo_game_screen_19"));
}

TEST_F(TotalMgrTest, BackWithThePanelOpenOnlyClosesThePanel) {
  // Opening the panel directly skips the parental gate; the empty braces stand for the event
  // arguments it would get as a handler.
  overlay->OpenSettingPanel({});
  overlay->ClickBackBtn();
  // These steps would let a wrongly started scene change show itself before the scene name is
  // checked.
  world.Step(5);
  EXPECT_FALSE(setting->activeSelf());
  EXPECT_EQ(scenes->_currentSceneName, "MainMenuScene");
  overlay->ClickBackBtn();
  ASSERT_TRUE(world.RunUntil([&] { return scenes->_currentSceneName == "StartScene"; }, 5.0));
}

// The sign-out answer closes the panel at once, while the scene change needs further steps.
// Destroying the overlay must also remove its handlers, since the dispatcher lives on and would
// otherwise call into a destroyed object.
TEST_F(TotalMgrTest, SigningOutReturnsToTheStartSceneAndAGoneOverlayHearsNothing) {
  overlay->OpenSettingPanel({});
  ConnectMgr::Instance()->CallEngine("EXIT_ACCOUNT");
  EXPECT_FALSE(setting->activeSelf());
  ASSERT_TRUE(world.RunUntil([&] { return scenes->_currentSceneName == "StartScene"; }, 5.0));
  engine::Object::Destroy(&overlay->object());
  world.Step();
  EXPECT_FALSE(EventDispatcher::Instance().IsRegistered(EventNameDef::PARENTAL_GATE_SUCCESS));
  EXPECT_FALSE(EventDispatcher::Instance().IsRegistered(EventNameDef::EXIT_ACCOUNT));
}

}  // namespace
}  // namespace orvo::excavator
