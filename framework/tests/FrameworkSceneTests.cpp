// Framework scenes run headless: the root's components, module order, the procedure and data-model
// timeline over the first frames, shutdown on unload and the start of the next framework scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/testing/TestWorld.h"
#include "framework/kernel/AutoShowdown.h"
#include "framework/kernel/BaseComponent.h"
#include "framework/kernel/Event.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/GameComponentEntry.h"
#include "framework/kernel/GameFrameworkLog.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Procedure.h"
#include "framework/kernel/ProcedureComponent.h"
#include "framework/kernel/ProcedureManager.h"
#include "framework/kernel/ReferencePool.h"
#include "framework/timers/TimerComponent.h"
#include "framework/tests/FrameworkTestTypes.h"

namespace OrvoFramework::Tests {
namespace {

struct SceneOptions {
  std::string timerModule = "OrvoFramework.Tests.NotedTimerManager";
  std::string models = R"(["TestGame.ProgressModel"])";
  std::string defaultProcedure = "TestGame.BootProcedure";
  float gameSpeed = 0.5f;
  std::string extraComponents;
  bool autoShowdown = true;
};

std::string RootJson(const SceneOptions& o = {}) {
  return R"({"name": "GameFramework", "components": [
    {"type": "OrvoFramework.BaseComponent", "m_TextHelperTypeName": "OrvoFramework.DefaultTextHelper",
     "m_LogHelperTypeName": "OrvoFramework.DefaultLogHelper", "m_JsonHelperTypeName": "OrvoFramework.StandardJsonHelper",
     "m_FrameRate": 60, "m_GameSpeed": )" +
         std::to_string(o.gameSpeed) + R"(},
    {"type": "OrvoFramework.Tests.PoolStandInComponent", "componentType": "OrvoFramework.Tests.PoolStandIn"},
    {"type": "OrvoFramework.EventComponent", "componentType": "OrvoFramework.EventManager"},
    {"type": "OrvoFramework.TimerComponent", "componentType": ")" +
         o.timerModule + R"("},
    {"type": "OrvoFramework.ProcedureComponent", "componentType": "OrvoFramework.ProcedureManager",
     "ActivatedProcedures": ["TestGame.BootProcedure", "TestGame.MainProcedure"], "DefaultProcedure": ")" +
         o.defaultProcedure + R"("},
    {"type": "OrvoFramework.GlobalControlComponent", "componentType": "OrvoFramework.GlobalControlManager",
     "availableGlobalControlTypeNames": )" +
         o.models + R"(},
    )" + o.extraComponents + R"(
    {"type": "OrvoFramework.Tests.DebuggerStandInComponent", "componentType": "OrvoFramework.Tests.DebuggerStandIn"}
    )" + (o.autoShowdown ? R"(, {"type": "OrvoFramework.AutoShowdown"})" : "") +
         R"(]})";
}

std::vector<std::string> ModuleNames() {
  std::vector<std::string> names;
  for (const auto& module : GameFrameworkModuleEntry::GetModules()) names.push_back(FrameworkType::ShortName(typeid(*module)));
  return names;
}

class FrameworkSceneTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    Journal().clear();
    SetJournalBaseFrame(0);
  }
  void TearDown() override { Journal().clear(); }

  // Loads a framework scene in place of the current one at the end of the next frame; its first frame
  // is the one after.
  void LoadFrameworkScene(const std::string& name, const std::string& json) {
    world.runtime().scenes().RegisterBuilder(name, [json](engine::Scene&) {
      SetJournalBaseFrame(engine::Time::frameCount());
      std::string error;
      ASSERT_NE(engine::InstantiateJson(json, nullptr, "<scene>", &error), nullptr) << error;
    });
    world.runtime().scenes().LoadScene(name);
  }
  void LoadEmptyScene() {
    world.runtime().scenes().RegisterBuilder("Empty", [](engine::Scene&) {});
    world.runtime().scenes().LoadScene("Empty");
  }
};

TEST_F(FrameworkSceneTest, RootRunsModulesProceduresAndDataModelsInFrameOrder) {
  world.FromJson(RootJson());

  // Modules by priority, equal priorities in the order of their components.
  EXPECT_EQ(ModuleNames(), (std::vector<std::string>{"PoolStandIn", "EventManager", "NotedTimerManager", "ProcedureManager",
                                                     "GlobalControlManager", "DebuggerStandIn"}));
  EXPECT_EQ(engine::Time::targetFrameRate(), 60);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);

  world.Step(3);
  const std::vector<std::string> expected = {
      "1:Boot.OnInit", "1:Main.OnInit", "1:Progress.OnInit",
      // Frame 1: no current procedure yet; the data model is updated before it is ready.
      "1:Pool.Update", "1:Timer.Update", "1:Progress.OnUpdate", "1:Debugger.Update",
      "1:Boot.OnEnter(null) current=null", "1:Progress.OnReady",
      // Frame 2: the bootstrap's first update switches; during OnEnter the old procedure is current.
      "2:Pool.Update", "2:Timer.Update", "2:Boot.OnUpdate", "2:Boot.OnLeave(MainProcedure)",
      "2:Main.OnEnter(BootProcedure) current=BootProcedure", "2:Progress.OnUpdate", "2:Debugger.Update",
      "3:Pool.Update", "3:Timer.Update", "3:Main.OnUpdate", "3:Progress.OnUpdate", "3:Debugger.Update"};
  EXPECT_EQ(Journal(), expected);

  // Modules get the scaled and the unscaled frame time; the procedure's time is scaled.
  auto* timerComponent = GameComponentEntry::GetComponent<TimerComponent>();
  ASSERT_NE(timerComponent, nullptr);
  auto* timer = dynamic_cast<NotedTimerManager*>(timerComponent->Manager());
  ASSERT_NE(timer, nullptr);
  EXPECT_FLOAT_EQ(timer->LastElapse(), static_cast<float>(world.dt() * 0.5));
  EXPECT_FLOAT_EQ(timer->LastRealElapse(), static_cast<float>(world.dt()));
  EXPECT_FLOAT_EQ(Procedure::CurrentProcedureTime(), static_cast<float>(world.dt() * 0.5));

  Journal().clear();
  LoadEmptyScene();
  world.Step(1);
  // Frame 4 runs as usual; at its end the scene goes and the modules shut down last to first (the
  // procedure and event modules show no hooks of their own).
  EXPECT_EQ(Journal(), (std::vector<std::string>{"4:Pool.Update", "4:Timer.Update", "4:Main.OnUpdate",
                                                 "4:Progress.OnUpdate", "4:Debugger.Update", "4:Debugger.Shutdown",
                                                 "4:Progress.OnShutdown", "4:Timer.Shutdown", "4:Pool.Shutdown"}));
  EXPECT_EQ(GameComponentEntry::Count(), 0);
  EXPECT_TRUE(GameFrameworkModuleEntry::GetModules().empty());
  EXPECT_FALSE(GameFrameworkLog::HasLogHelper());
}

class PingEvent : public EventHandlerBase {
 public:
  int Value = 0;
  static PingEvent* Create(int value) {
    auto* e = ReferencePool::Acquire<PingEvent>();
    e->Value = value;
    return e;
  }
  void Clear() override { Value = 0; }
};

TEST_F(FrameworkSceneTest, SecondSceneStartsWithFreshRegistriesWhileTheModuleMapPersists) {
  world.FromJson(RootJson());
  world.Step(1);
  EventComponent* first = GameMain::Event();
  ASSERT_NE(first, nullptr);
  engine::Ref<EventComponent> firstRef(first);
  const auto firstEvents = GameFrameworkModuleEntry::GetModules()[1];

  SceneOptions second;
  second.timerModule = "OrvoFramework.Tests.OtherTimerManager";
  LoadFrameworkScene("SecondFrameworkScene", RootJson(second));
  world.Step(1);  // the first scene goes and the second is created at the end of this frame
  EXPECT_FALSE(firstRef);

  // Fresh registries: the facades reach the new scene's components and modules.
  EventComponent* current = GameMain::Event();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->sceneObject()->scene(), world.runtime().scenes().activeScene());
  EXPECT_EQ(GameComponentEntry::Count(), 7);  // AutoShowdown is not a framework component
  const auto modules = GameFrameworkModuleEntry::GetModules();
  ASSERT_EQ(modules.size(), 6u);
  EXPECT_NE(modules[1], firstEvents);
  // The interface keeps the class mapped first, whatever the new scene names.
  const auto* timerModule = GameComponentEntry::GetComponent<TimerComponent>()->Manager();
  EXPECT_EQ(std::type_index(typeid(*timerModule)), std::type_index(typeid(NotedTimerManager)));
  EXPECT_EQ(GameFrameworkModuleEntry::GetMappedModuleType(engine::TypeCatalogue::Instance().Find<ITimerManager>()),
            engine::TypeCatalogue::Instance().Find<NotedTimerManager>());

  // The new scene runs its own flow from its own first frame.
  Journal().clear();
  world.Step(2);
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "1:Boot.OnEnter(null) current=null"), Journal().end());
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "2:Main.OnEnter(BootProcedure) current=BootProcedure"),
            Journal().end());

  // Publishing through the facade with no handler still hands the object back to the pool.
  PingEvent* ping = PingEvent::Create(7);
  Event::Publish(ping);
  PingEvent* again = PingEvent::Create(0);
  EXPECT_EQ(again, ping);
  EXPECT_EQ(again->Value, 0);
  ReferencePool::Release(again);
}

TEST_F(FrameworkSceneTest, ShutdownIsCompleteWhenTheRegistryGoesBeforeTheRoot) {
  SceneOptions options;
  options.autoShowdown = false;
  world.FromJson(RootJson(options));
  // Unloading destroys later roots first, so this AutoShowdown goes before the framework root.
  world.CreateWith<AutoShowdown>("Showdown");
  world.Step(1);
  Journal().clear();
  LoadEmptyScene();
  world.Step(1);

  EXPECT_TRUE(world.log().Contains("Shutdown Game Framework (None)..."));
  const std::vector<std::string> shutdown(Journal().end() - 4, Journal().end());
  EXPECT_EQ(shutdown, (std::vector<std::string>{"2:Debugger.Shutdown", "2:Progress.OnShutdown", "2:Timer.Shutdown",
                                               "2:Pool.Shutdown"}));
  EXPECT_EQ(GameComponentEntry::Count(), 0);
  EXPECT_TRUE(GameFrameworkModuleEntry::GetModules().empty());
}

TEST_F(FrameworkSceneTest, UnresolvedDataModelNameKeepsTheWholeListFromShuttingDown) {
  SceneOptions options;
  options.models = R"(["TestGame.ProgressModel", "TestGame.Missing", "TestGame.OtherModel"])";
  world.FromJson(RootJson(options));
  world.Step(2);
  LoadEmptyScene();
  world.Step(1);

  std::vector<std::string> progress;
  for (const auto& line : Journal())
    if (line.find("Progress.") != std::string::npos || line.find("Other.") != std::string::npos) progress.push_back(line);
  // Registered before the failure: updated, but neither initialised, readied nor shut down; the third
  // name is never created.
  EXPECT_EQ(progress, (std::vector<std::string>{"1:Progress.OnUpdate", "2:Progress.OnUpdate", "3:Progress.OnUpdate"}));
  EXPECT_TRUE(world.log().Contains("Can not find global control type 'TestGame.Missing'."));
}

// Only a data model that got OnInit gets OnShutdown, however the list failed.
TEST_F(FrameworkSceneTest, DataModelsThatNeverInitialisedAreNotShutDown) {
  struct Case {
    const char* models;
    std::vector<std::string> shutDown;
  };
  const Case cases[] = {
      {R"(["TestGame.ProgressModel", ""])", {}},                           // an empty entry
      {R"(["TestGame.ProgressModel", "TestGame.BootProcedure"])", {}},     // not a data model
      {R"(["TestGame.ProgressModel", "TestGame.FailingModel", "TestGame.OtherModel"])",
       {"Progress.OnShutdown"}},  // an OnInit that throws: the models after it never initialised
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.models);
    Journal().clear();
    SceneOptions options;
    options.models = c.models;
    LoadFrameworkScene("Models", RootJson(options));
    world.Step(3);
    LoadEmptyScene();
    world.Step(1);
    std::vector<std::string> shutDown;
    for (const auto& line : Journal())
      if (line.find(".OnShutdown") != std::string::npos) shutDown.push_back(line.substr(line.find(':') + 1));
    EXPECT_EQ(shutDown, c.shutDown);
  }
}

// The root applies its background and sleep settings to the platform, hears low-memory notices while it
// lives, and a restart goes back to the first scene of the build list.
TEST_F(FrameworkSceneTest, RootAppliesPlatformSettingsHearsLowMemoryAndRestartsAtTheFirstScene) {
  engine::platform::Platform::SetRunInBackground(false);
  engine::platform::Platform::SetSleepTimeout(engine::platform::Platform::kSleepSystem);
  std::string json = RootJson();
  const std::string rate = "\"m_FrameRate\": 60";
  json.replace(json.find(rate), rate.size(), rate + ", \"m_RunInBackground\": true, \"m_NeverSleep\": true");
  world.FromJson(json);
  EXPECT_TRUE(engine::platform::Platform::RunInBackground());
  EXPECT_EQ(engine::platform::Platform::SleepTimeout(), engine::platform::Platform::kSleepNever);
  auto* base = GameComponentEntry::GetComponent<BaseComponent>();
  ASSERT_NE(base, nullptr);
  base->SetNeverSleep(false);
  EXPECT_EQ(engine::platform::Platform::SleepTimeout(), engine::platform::Platform::kSleepSystem);

  engine::platform::Platform::RaiseLowMemory();
  EXPECT_EQ(world.log().Count("Low memory reported..."), 1u);

  world.runtime().scenes().RegisterBuilder("First", [](engine::Scene&) {});
  world.runtime().scenes().SetBuildList({"First", "Other"});
  world.Step(1);
  GameComponentEntry::Shutdown(ShutdownType::Restart);
  world.Step(2);
  ASSERT_NE(world.runtime().scenes().activeScene(), nullptr);
  EXPECT_EQ(world.runtime().scenes().activeScene()->name(), "First");
  engine::platform::Platform::RaiseLowMemory();  // the root is gone: nobody listens any more
  EXPECT_EQ(world.log().Count("Low memory reported..."), 1u);
  engine::platform::Platform::SetRunInBackground(false);
}

TEST_F(FrameworkSceneTest, EntranceNotInTheListEntersNothing) {
  SceneOptions options;
  options.defaultProcedure = "TestGame.NotListed";
  world.FromJson(RootJson(options));
  world.Step(3);
  EXPECT_EQ(Procedure::CurrentProcedure(), nullptr);
  EXPECT_FALSE(Procedure::HasProcedure<BootProcedure>());
  EXPECT_TRUE(world.log().Contains("Entrance procedure is invalid."));
}

TEST_F(FrameworkSceneTest, ProcedureTimeStandsStillWhileTheGameIsPaused) {
  SceneOptions options;
  options.gameSpeed = 1.0f;
  world.FromJson(RootJson(options));
  world.Step(3);  // main entered in frame 2, updated in frame 3
  const float afterOneFrame = Procedure::CurrentProcedureTime();
  EXPECT_FLOAT_EQ(afterOneFrame, static_cast<float>(world.dt()));

  auto* root = GameComponentEntry::GetComponent<BaseComponent>();
  root->PauseGame();
  world.Step(5);
  EXPECT_FLOAT_EQ(Procedure::CurrentProcedureTime(), afterOneFrame);
  root->ResumeGame();
  world.Step(1);
  EXPECT_FLOAT_EQ(Procedure::CurrentProcedureTime(), static_cast<float>(2 * world.dt()));
}

TEST_F(FrameworkSceneTest, SecondComponentOfAClassIsRefusedAndSharesTheModule) {
  SceneOptions options;
  options.extraComponents = R"({"type": "OrvoFramework.EventComponent", "componentType": "OrvoFramework.EventManager"},)";
  auto* root = world.FromJson(RootJson(options));
  const auto events = root->GetComponents<EventComponent>();
  ASSERT_EQ(events.size(), 2u);
  EventComponent* extra = events[1];
  ASSERT_NE(extra, nullptr);
  EXPECT_TRUE(world.log().Contains("Game Framework component type 'OrvoFramework.EventComponent' is already exist."));
  EXPECT_NE(GameMain::Event(), extra);
  EXPECT_EQ(GameMain::Event()->Manager(), extra->Manager());
  EXPECT_EQ(GameFrameworkModuleEntry::GetModules().size(), 6u);
}

}  // namespace
}  // namespace OrvoFramework::Tests
