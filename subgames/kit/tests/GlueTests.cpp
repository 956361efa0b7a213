/*
 * Checks the glue between sub-game code and the framework: loading through the shell, timeouts,
 * list comparison, scene lookups and a pooled event. The framework calls here are static, so the
 * fixture loads the framework scene before a test body runs, and its fake shell serves assets and
 * records what was asked of it. Results that come later are gathered by lambdas into local
 * variables and checked once the world has been stepped.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/testing/TestWorld.h"
#include "framework/assets/Asset.h"
#include "framework/kernel/GameFrameworkAsset.h"
#include "framework/kernel/ReferencePool.h"
#include "framework/timers/Timer.h"
#include "subgames/kit/glue/EventPlatformCallEngine.h"
#include "subgames/kit/glue/Expand.h"
#include "subgames/kit/glue/OrvoAsset.h"
#include "subgames/kit/glue/TimeToolkit.h"
#include "subgames/kit/glue/Utility.h"
#include "subgames/kit/testing/FakeShell.h"
#include "subgames/kit/tests/KitFramework.h"

namespace orvo::kit {
namespace {

class Probe : public engine::Behaviour {};

class GlueTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override { world.FromJson(tests::KitFrameworkJson()); }
  // Built with the fixture, so it is in place before SetUp loads the framework, and a new one
  // serves each test.
  testing::FakeShell shell;
};

TEST_F(GlueTest, TheFrameworkLoadsThroughTheShell) {
  auto text = std::make_shared<engine::TextAsset>();
  text->bytes = "map";
  shell->assets["Assets/x.json"] = text;
  ASSERT_NE(std::dynamic_pointer_cast<OrvoAsset>(OrvoFramework::GameFrameworkAsset::GetAssetHelper()), nullptr);
  // A yes for an address that was not served: a true from HasAsset is no promise that a load will
  // succeed.
  EXPECT_TRUE(OrvoFramework::GameFrameworkAsset::HasAsset("anything at all"));

  std::string viaLoad, viaRoutine;
  OrvoFramework::Asset::LoadAssetAsync<engine::TextAsset>("Assets/x.json",
                                                          [&](std::shared_ptr<engine::TextAsset> a) { viaLoad = a->bytes; });
  auto* host = world.CreateWith<Probe>("host");
  host->StartRoutine(OrvoFramework::Asset::IELoadAsync<engine::TextAsset>(
      "Assets/x.json", [&](std::shared_ptr<engine::TextAsset> a) { viaRoutine = a ? a->bytes : "none"; }));
  OrvoFramework::GameFrameworkAsset::LoadSceneAsync("Assets/Scene.scene");
  OrvoFramework::GameFrameworkAsset::UnloadUnusedAssets();
  // The callbacks write to locals captured by reference, so the frames they need must run before
  // this scope ends.
  world.Step(3);
  EXPECT_EQ(viaLoad, "map");
  EXPECT_EQ(viaRoutine, "map");
  ASSERT_EQ(shell->sceneLoads.size(), 1u);
  EXPECT_EQ(shell->sceneLoads[0].second, engine::LoadSceneMode::Single);
  EXPECT_EQ(shell->unloadCalls, 1);
}

TEST_F(GlueTest, TimeoutsWithTheSameActionAreTwoTimers) {
  int runs = 0;
  std::function<void()> action = [&] { ++runs; };
  TimeToolkit::SetTimeout(0.1f, action);
  TimeToolkit::SetTimeout(0.1f, action);
  // A null action must be harmless when it falls due, which it does within the 0.3 s below.
  TimeToolkit::SetTimeout(0.1f, nullptr);
  world.RunFor(0.3);
  EXPECT_EQ(runs, 2);
}

TEST_F(GlueTest, ATimeoutOfAPageThatClosedNeverFires) {
  int runs = 0;
  auto* page = world.Create("page");
  TimeToolkit::SetTimeout(0.2f, [&] { ++runs; }, engine::Ref<engine::Object>(page));
  // The weights tell the two apart: 10 means only this one ran, 1 only the closed page's, 11 both.
  TimeToolkit::SetTimeout(0.2f, [&] { runs += 10; }, engine::Ref<engine::Object>(world.Create("other")));
  world.Step(1);
  engine::Object::Destroy(page);
  world.RunFor(0.5);
  EXPECT_EQ(runs, 10);
}

TEST_F(GlueTest, ClearAllTimerAlsoCancelsOtherCodesRepeatingTimers) {
  int timeouts = 0, repeats = 0;
  TimeToolkit::SetTimeout(0.2f, [&] { ++timeouts; });
  // Added straight to the framework's timers, not through TimeToolkit, to show that ClearAllTimer
  // reaches beyond its own timeouts.
  OrvoFramework::Timer::Add(0.05f, -1, OrvoFramework::TimerCallback([&](const std::any&) { ++repeats; }));
  world.RunFor(0.1);
  const int repeatsBefore = repeats;
  EXPECT_GT(repeatsBefore, 0);
  TimeToolkit::ClearAllTimer();
  world.RunFor(0.5);
  EXPECT_EQ(timeouts, 0);
  EXPECT_EQ(repeats, repeatsBefore);
}

TEST(KitUtilityTest, ListsCompareAsMultisets) {
  struct Case {
    std::vector<int> a, b;
    bool equal;
  };
  // The second row has equal lengths and the same distinct values, so only counting the duplicates
  // tells the lists apart.
  const std::vector<Case> cases = {{{1, 2, 2}, {2, 1, 2}, true},
                                   {{1, 2, 2}, {1, 1, 2}, false},
                                   {{1, 2}, {1, 2, 2}, false},
                                   {{}, {}, true}};
  for (const auto& c : cases) {
    // The copy lets the last check see whether the comparison reordered its first argument.
    auto a = c.a;
    EXPECT_EQ(Utility::AreListsEqualIgnoreOrder(a, c.b), c.equal);
    EXPECT_EQ(a, c.a);
  }
}

using ExpandTest = engine::testing::WorldTest;

TEST_F(ExpandTest, CastAndFindBrother) {
  auto* parent = world.Create("parent");
  auto* self = world.CreateWith<Probe>("self", parent);
  auto* brother = world.Create("brother", parent);
  auto* nephew = world.Create("nephew", brother);
  world.Create("loner");
  EXPECT_EQ(Expand::Cast<Probe>(nullptr), nullptr);
  EXPECT_EQ(Expand::Cast<Probe>(brother), nullptr);
  EXPECT_EQ(Expand::Cast<Probe>(self), self);
  EXPECT_EQ(Expand::FindBrother(*self, "brother"), brother);
  EXPECT_EQ(Expand::FindBrother(*self, "brother/nephew"), nephew);
  EXPECT_EQ(Expand::FindBrother(*self, "nephew"), nullptr) << "a grandchild of the parent is no brother";
  EXPECT_EQ(Expand::FindBrother(*self, "loner"), nullptr);
  auto* root = world.CreateWith<Probe>("root");
  // An object without a parent finds its brothers among the scene's roots.
  EXPECT_NE(Expand::FindBrother(*root, "loner"), nullptr);
  EXPECT_EQ(Expand::FindBrother(*root, "Loner"), nullptr);

  std::vector<int> seen;
  std::vector<int> list = {5, 6};
  // Steps give 5*10+0 = 50, 6*10+1 = 61, then 7*10+2 = 72 for the element added during the walk. v
  // is read before push_back, which may move the elements and leave the reference dangling.
  Expand::Foreach<int>(list, [&](int& v, int i) {
    seen.push_back(v * 10 + i);
    if (i == 0) list.push_back(7);
  });
  EXPECT_EQ(seen, (std::vector<int>{50, 61, 72})) << "the count is read before each step";
}

TEST(EventPlatformCallEngineTest, ComesFromThePoolAndClears) {
  auto* event = EventPlatformCallEngine::Create("hello");
  EXPECT_EQ(event->Message, "hello");
  // From here the event belongs to the pool and the old pointer must not be used; the next Create
  // may hand out the same object.
  OrvoFramework::ReferencePool::Release(event);
  auto* again = EventPlatformCallEngine::Create("x");
  EXPECT_EQ(again->Message, "x");
  again->Clear();
  EXPECT_EQ(again->Message, "");
  OrvoFramework::ReferencePool::Release(again);
}

}  // namespace
}  // namespace orvo::kit
