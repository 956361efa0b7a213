// The application object: its start conditions in order, the system registry, the offline-time
// ticker, the stored switches and the switchable logger.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/storage/StoredSettings.h"
#include "engine/testing/TestWorld.h"
#include "foundation/store/DataFormater.h"
#include "foundation/store/PersistenceData.h"
#include "foundation/store/Storage.h"
#include "services/app/App.h"
#include "services/app/AppComponents.h"
#include "services/app/CommonDataStorage.h"
#include "services/app/LDebug.h"
#include "services/app/OfflineTimeManager.h"
#include "services/app/SceneObjectUtil.h"
#include "services/snapshots/PowerSchedule.h"
#include "services/tests/ServicesTestSupport.h"

namespace orvo::services {
namespace {

using Dox44::Utils::WXStorage::Storage;

// Records what the app tells it.
class RecordingSystem : public FenSystem {
 public:
  // Keeps a reference to the caller's list, so the list has to outlive the system and can still be
  // read once the system is destroyed.
  explicit RecordingSystem(std::vector<std::string>& events) : events_(events) {}
  void Init() override { events_.push_back("Init"); }
  void Destroy() override { events_.push_back("Destroy"); }
  void Online(int passTime) override { events_.push_back("Online(" + std::to_string(passTime) + ")"); }
  void Offline() override { events_.push_back("Offline"); }
  void OInit() override { events_.push_back("OInit"); }

 private:
  std::vector<std::string>& events_;
};

// Adds nothing but a type of its own, which lets the tests tell the type a system is registered
// under from the type of the object.
class OtherSystem : public RecordingSystem {
  using RecordingSystem::RecordingSystem;
};

class AppTest : public testing::ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    // Drops the app so that the next App::Instance() goes through its start steps again under the
    // conditions the test sets.
    App::Instance().Dispose();
  }
  void TearDown() override {
    ContentTest::TearDown();
    App::Instance().Dispose();
    // The app's start installs a recorder for persistent values; it and the recorded heads are
    // shared by the whole program and would carry over into the next test.
    Dox44::Utils::PersistenceDataConstructor::SetConstructor(nullptr);
    PowerSchedule::ClearHeads();
  }
  // True once the store has been written to the settings, not merely changed in memory.
  bool Saved() const { return const_cast<AppTest*>(this)->world.settings().Has("Dox44WXCGrowableData_Lenght"); }

  std::vector<std::string> events;
};

TEST_F(AppTest, ConstructionSetsTheStartConditionsInOrder) {
  App::Instance().Dispose();
  // The expected seed, 123, is the millisecond part of this time. The frame rate starts at 60 so
  // that 30 can only come from the app.
  world.wallClock().SetUnixMillis(1704067200123);
  engine::Time::SetTargetFrameRate(60);
  engine::Scene* active = world.runtime().scenes().activeScene();
  ASSERT_NE(active, nullptr);
  App& app = App::Instance();
  EXPECT_EQ(app.StartSteps(), (std::vector<std::string>{"seed", "random", "key recorder", "element manager",
                                                         "frame rate", "systems", "scenes"}));
  EXPECT_EQ(app.Seed(), 123);
  EXPECT_EQ(engine::Random::Seed(), 123u);
  EXPECT_TRUE(world.log().Contains("<color=00FF2FF>Fenrow:</color> App instantiate. seed:123"));
  EXPECT_EQ(engine::Time::targetFrameRate(), 30);
  EXPECT_EQ(SceneManagerOrvo::CurrentScene, active->name());
  EXPECT_EQ(SceneManagerOrvo::PreviousScene, "");
  EXPECT_FALSE(app.IsBasicComponentLoaded);
  // The recorder is installed: a persistent value made from now on is recorded.
  Dox44::Utils::PersistenceData<int32_t> coins("Coins", 0);
  ASSERT_EQ(PowerSchedule::HeadList().Heads.size(), 1u);
  EXPECT_EQ(PowerSchedule::HeadList().Heads[0].Key, "PersistenceData_System.Int32_Coins");
}

TEST_F(AppTest, LogSwitcherOffSilencesEveryLine) {
  WriteBuiltin("LogSwitcher.asset", R"({"type": "LogSwitcher", "fields": {"Open": false}})");
  App::Instance().Dispose();
  // The file is in place before the new app starts, and clearing the log drops lines of the
  // earlier app that could fail the checks.
  world.log().Clear();
  App::Instance();
  LDebug::Log("title", "text");
  LDebug::LogWarning("title", "text");
  LDebug::LogError("title", "text");
  EXPECT_FALSE(world.log().Contains("App instantiate."));
  EXPECT_FALSE(world.log().Contains("title"));
}

TEST_F(AppTest, LDebugWritesItsColourTags) {
  LDebug::Log("T", "a");
  LDebug::LogWarning("T", "b");
  LDebug::LogError("T", "c");
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Info, "<color=00FF2FF>T:</color> a"));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "<color=FFF700>T:</color> b"));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "<color=00FF2FF>T:</color> c"));
}

TEST_F(AppTest, ASecondRegistrationOfATypeIsRefused) {
  std::vector<std::string> second;
  App& app = App::Instance();
  EXPECT_TRUE(app.RegisterSystem<RecordingSystem>(std::make_unique<RecordingSystem>(events)));
  EXPECT_FALSE(app.RegisterSystem<RecordingSystem>(std::make_unique<RecordingSystem>(second)));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "System already registered: "));
  // The refused system was not even initialised, or its list would hold Init.
  EXPECT_TRUE(second.empty());
  // Registered under the type named in the call.
  EXPECT_TRUE(app.RegisterSystem<FenSystem>(std::make_unique<OtherSystem>(second)));
  // The lookup goes by the registered type, FenSystem, not by the object's own type.
  EXPECT_EQ(app.GetSystem<OtherSystem>(), nullptr);
  EXPECT_NE(app.GetSystem<FenSystem>(), nullptr);
  app.Online(3);
  app.Offline();
  app.OInitAllSystem();
  app.UnregisterSystem<FenSystem>();
  EXPECT_EQ(second, (std::vector<std::string>{"Init", "Online(3)", "Offline", "OInit", "Destroy"}));
  app.Dispose();
  // Dispose destroys the system that was still registered; its list matches the other because both
  // got the same calls.
  EXPECT_EQ(events, (std::vector<std::string>{"Init", "Online(3)", "Offline", "OInit", "Destroy"}));
  EXPECT_TRUE(world.log().Contains("App destory."));
}

// Unregisters the recording system and registers another one from within each call it gets.
class RemovingSystem : public FenSystem {
 public:
  RemovingSystem(SystemGroup& group, std::vector<std::string>& later) : group_(group), later_(later) {}
  void Init() override {}
  void Destroy() override {}
  void Online(int) override { Change(); }
  void Offline() override { Change(); }
  void OInit() override { Change(); }

 private:
  // Runs in the middle of a fan-out, so the group's set of systems changes while the group is
  // going through it.
  void Change() {
    group_.UnregisterSystem<RecordingSystem>();
    group_.RegisterSystem<OtherSystem>(std::make_unique<OtherSystem>(later_));
  }
  SystemGroup& group_;
  std::vector<std::string>& later_;
};

TEST_F(AppTest, ASystemRemovedDuringAFanOutIsNotCalledAndOneAddedWaitsForTheNext) {
  const std::pair<const char*, void (*)(SystemGroup&)> fanOuts[] = {
      {"Online", [](SystemGroup& g) { g.Online(1); }},
      {"Offline", [](SystemGroup& g) { g.Offline(); }},
      {"OInit", [](SystemGroup& g) { g.OInitAllSystem(); }},
  };
  for (const auto& [name, fanOut] : fanOuts) {
    SCOPED_TRACE(name);
    // Declared before the group so that they outlive it, since its systems write to them up to
    // their Destroy.
    std::vector<std::string> removed, later;
    SystemGroup group;
    // Registered first so that its call comes before the recording system's turn; otherwise that
    // one would already have recorded the call.
    group.RegisterSystem<RemovingSystem>(std::make_unique<RemovingSystem>(group, later));
    group.RegisterSystem<RecordingSystem>(std::make_unique<RecordingSystem>(removed));
    fanOut(group);
    // Init comes from registering and Destroy from the removal; the call itself must be missing
    // from both lists.
    EXPECT_EQ(removed, (std::vector<std::string>{"Init", "Destroy"}));
    EXPECT_EQ(later, (std::vector<std::string>{"Init"}));
    // RemovingSystem and the added OtherSystem are left.
    EXPECT_EQ(group.Count(), 2u);
    group.UnregisterAll();
  }
}

class Ticker : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    App::Instance().RegisterSystem<RecordingSystem>(std::make_unique<RecordingSystem>(events));
    // Drops the Init from registering, so the tests see only what the ticker sends.
    events.clear();
    ticker = world.CreateWith<OfflineTimeManager>("OfflineTimeManager");
  }
  // One frame of `dt`: the wall clock jumps by `jump` seconds before it, and the world moves it on by
  // the frame time after it.
  void Frame(double dt, double jump) {
    world.SetDt(dt);
    world.wallClock().AdvanceSeconds(jump);
    world.Step(1);
  }
  OfflineTimeManager* ticker = nullptr;
};

TEST_F(Ticker, FirstFrameIsSilent) {
  Frame(0.9, 0.9);
  EXPECT_TRUE(events.empty());
}

TEST_F(Ticker, AClockJumpSendsItsSizeAndTheSecondTickInTheSameFrame) {
  // The clock gap at the second frame is this frame's 0.5 s plus the jump of 4.5 s, giving 5. That
  // frame's own 1.0 s completes a second, giving Online(1).
  Frame(0.5, 0);
  Frame(1.0, 4.5);  // the frame runs 5 s of wall clock after the first one
  EXPECT_EQ(events, (std::vector<std::string>{"Online(5)", "Online(1)"}));
  events.clear();
  // Two seconds of wall clock are no jump.
  Frame(0.25, 1.75);
  EXPECT_TRUE(events.empty());
}

TEST_F(Ticker, OneTickPerFullSecondWithTheRemainderCarried) {
  Frame(0.1, 0);
  // The second of these frames brings the sum to at least 1.5 s: one tick, with the rest carried.
  // Without the carry only every other frame would tick, five in all.
  for (int i = 0; i < 10; ++i) Frame(0.75, 0);
  // 7.5 s of frames: seven ticks, at most one a frame.
  EXPECT_EQ(std::count(events.begin(), events.end(), "Online(1)"), 7);
}

TEST_F(Ticker, SavesOnlyWhenTheSumPassesFifteenSeconds) {
  Frame(0.5, 0);  // first frame: counts towards the save as well
  Storage::Instance().SetInt("probe", 1);
  // With the first frame this makes 30 * 0.5 = 15.0 s, and the limit itself does not save yet.
  // Halves add up without rounding error, so the test can sit right on the limit.
  for (int i = 0; i < 29; ++i) Frame(0.5, 0);  // 15.0 s exactly
  EXPECT_FALSE(Saved());
  Frame(0.5, 0);
  EXPECT_TRUE(Saved());
  // The count starts again from 0: another change is saved only 15 s later.
  Storage::Instance().SetInt("probe", 2);
  for (int i = 0; i < 30; ++i) Frame(0.5, 0);
  // Saved() stays true after the first save, so the store's own change flag shows here whether the
  // second value was written.
  EXPECT_TRUE(Storage::Instance().changed());
  Frame(0.5, 0);
  EXPECT_FALSE(Storage::Instance().changed());
}

TEST_F(Ticker, PauseThenResumeReportsTheTimeAway) {
  Frame(0.1, 0);
  // Gives the store something unsaved, so that Saved() below shows the pause writing it long
  // before 15 s are over.
  Storage::Instance().SetInt("probe", 1);
  world.runtime().SetPaused(true);
  EXPECT_EQ(events, std::vector<std::string>{"Offline"});
  EXPECT_TRUE(Saved());
  events.clear();
  world.wallClock().AdvanceSeconds(120);
  world.runtime().SetPaused(false);
  EXPECT_EQ(events, std::vector<std::string>{"Online(120)"});
  EXPECT_EQ(ticker->OfflineTime(), Dox44::Utils::DataFormater::NowTimeStamp());
  events.clear();
  // The resume reset the jump reference: the next frame is no jump.
  Frame(0.1, 0);
  EXPECT_TRUE(events.empty());
}

TEST_F(Ticker, QuitStoresTheTimeAndSaves) {
  Frame(0.1, 0);
  world.runtime().Shutdown();
  // Only the first event is fixed, so the shutdown may send more after it.
  EXPECT_EQ(events.front(), "Offline");
  EXPECT_TRUE(world.settings().Has("Dox44WXCGrowableData_Lenght"));
}

TEST_F(AppTest, StoredSwitchesDefaultOnAndFirstStartStaysPut) {
  EXPECT_TRUE(CommonDataStorage::GetSoundOpen());
  EXPECT_TRUE(CommonDataStorage::GetBGMOpen());
  CommonDataStorage::SetSoundOpen(false);
  EXPECT_FALSE(CommonDataStorage::GetSoundOpen());
  EXPECT_TRUE(CommonDataStorage::GetBGMOpen());
  // The first read stores the current time, which the read 100 s later has to return unchanged.
  const int32_t first = CommonDataStorage::GetFirstStartGameTimestamp();
  EXPECT_EQ(first, Dox44::Utils::DataFormater::NowTimeStamp());
  world.wallClock().AdvanceSeconds(100);
  EXPECT_EQ(CommonDataStorage::GetFirstStartGameTimestamp(), first);
}

TEST_F(AppTest, BasicComponentMarksTheAppAndHidesTheDevTools) {
  App::Instance();
  auto* root = world.Create("Basic");
  auto* tools = world.Create("DevTools", root);
  auto* basic = root->AddComponent<BasicComponent>();
  // Set before the first step, so the component finds the object to hide when it starts.
  basic->_debugObject = engine::Ref<engine::SceneObject>(tools);
  world.Step(2);
  EXPECT_TRUE(App::Instance().IsBasicComponentLoaded);
  EXPECT_FALSE(tools->activeSelf());
  EXPECT_TRUE(BasicComponent::CommandOpenDevConsole(true));
  EXPECT_TRUE(tools->activeSelf());
}

TEST_F(AppTest, SceneObjectHelpers) {
  auto* root = world.Create("Root");
  auto* a = world.Create("A", root);
  // A grandchild and inactive: the layer has to reach it, while ForeachChild below must pass over
  // it.
  world.Create("A1", a)->SetActive(false);
  world.Create("B", root);
  SceneObjectUtil::SetLayerRecursively(*root, 5);
  EXPECT_EQ(a->GetChild(0)->layer(), 5);
  std::vector<std::string> names;
  SceneObjectUtil::ForeachChild(root->transform(), [&](int i, engine::Transform& child) {
    names.push_back(std::to_string(i) + child.object().name());
  });
  EXPECT_EQ(names, (std::vector<std::string>{"0A", "1B"}));
  // The count is checked without a frame in between, so the children have to be gone at once.
  SceneObjectUtil::DestroyAllChildren(root->transform(), true);
  EXPECT_EQ(root->childCount(), 0u);
}

}  // namespace
}  // namespace orvo::services
