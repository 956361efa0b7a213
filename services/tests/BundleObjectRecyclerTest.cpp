// The pool of package-template objects: its fill timeline, taking and growing, giving back, and a
// template that cannot be loaded.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "services/pools/BundleObjectRecycler.h"
#include "services/tests/ServicesTestSupport.h"

namespace orvo::services {
namespace {

constexpr const char* kBubble = "Assets/ProjectSpace/0Main_Orvoland/BundlePacks/Home/Bubble.template";

class Recycler : public testing::ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    // The template has to be in the package's files before the package is started.
    WritePackageFile("MainPackage", kBubble, R"({"name": "Bubble"})");
    StartSourcePackage("MainPackage");
    host = world.CreateWith<testing::RoutineHost>("Pools");
    container = world.Create("BubblePool", &host->object());
  }
  // Runs a routine on the host until it ends.
  void Run(engine::Routine routine) {
    auto handle = host->StartRoutine(std::move(routine));
    // A failed assertion leaves only this helper, not the calling test, which goes on with
    // whatever the routine had done within two seconds.
    ASSERT_TRUE(world.RunUntil([&] { return !handle.IsRunning(); }, 2.0));
  }
  // Null can mean that the pool answered with nothing or that it did not answer at all; a test
  // that must tell these apart needs its own flag.
  engine::SceneObject* Take(bool dontInstantiateNew = false) {
    engine::SceneObject* taken = nullptr;
    Run(pool.GetNextFree([&](engine::SceneObject* o) { taken = o; }, dontInstantiateNew));
    return taken;
  }

  BundleObjectRecycler pool;
  testing::RoutineHost* host = nullptr;
  engine::SceneObject* container = nullptr;
};

TEST_F(Recycler, OneObjectAfterInitThenOneAtLeastEveryThreeFrames) {
  Run(pool.InitAsync(kBubble, 3, container));
  ASSERT_EQ(pool.GetObjectList().size(), 1u);
  EXPECT_FALSE(pool.GetObjectList()[0]->object().activeSelf());
  EXPECT_EQ(pool.GetObjectList()[0]->object().parent(), container);
  // InitAsync stops after the first object, and the follow-up is told how many are left: 3 - 1 =
  // 2. It is only started here, so the pool can be watched growing; the ten extra frames then show
  // that it stops at three.
  host->StartRoutine(pool.InitInstantiateFollowUp(2));
  ASSERT_TRUE(world.RunUntil([&] { return pool.GetObjectList().size() == 3; }, 1.0));
  world.Step(10);
  EXPECT_EQ(pool.GetObjectList().size(), 3u);
}

TEST_F(Recycler, CapacityZeroStillMakesOneObject) {
  Run(pool.InitAsync(kBubble, 0, container));
  // The remainder for capacity 0 is 0 - 1 = -1, which must add nothing to the one object already
  // made.
  Run(pool.InitInstantiateFollowUp(-1));
  EXPECT_EQ(pool.GetObjectList().size(), 1u);
}

TEST_F(Recycler, TakingMoreThanItHoldsGrowsItUnlessTold) {
  Run(pool.InitAsync(kBubble, 1, container));
  engine::SceneObject* first = Take();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_EQ(Take(true), nullptr);
  engine::SceneObject* second = Take();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(pool.GetObjectList().size(), 2u);
  // A freed object is switched off and handed out again first.
  pool.FreeObject(first);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(Take(), first);
}

TEST_F(Recycler, GivingBackSomethingElseIsRefused) {
  Run(pool.InitAsync(kBubble, 1, container));
  auto* stranger = world.Create("Stranger");
  // An object the pool did not make stays active and is reported by name; null is accepted without
  // harm.
  pool.FreeObject(stranger);
  pool.FreeObject(nullptr);
  EXPECT_TRUE(stranger->activeSelf());
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "Try to free [Stranger] that is not recyclable."));
}

TEST_F(Recycler, FreeAllBringsObjectsHomeAndSkipsDestroyedOnes) {
  Run(pool.InitAsync(kBubble, 1, container));
  engine::SceneObject* a = Take();
  engine::SceneObject* b = Take(false);
  auto* elsewhere = world.Create("Elsewhere");
  a->SetParent(elsewhere);
  // The pool still lists this object, so FreeAllObjects meets a dead entry. It has to warn and
  // carry on, while the other object returns from its foreign parent to the container.
  engine::Object::DestroyImmediate(b);
  pool.FreeAllObjects();
  EXPECT_EQ(a->parent(), container);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "An object from recycler [BubblePool] is already destroyed."));
}

TEST_F(Recycler, ATemplateThatCannotLoadHandsOutNothing) {
  Run(pool.InitAsync("Assets/ProjectSpace/Missing.template", 3, container));
  EXPECT_FALSE(pool.IsTemplateLoaded());
  EXPECT_TRUE(pool.GetObjectList().empty());
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "pool template Assets/ProjectSpace/Missing.template"));
  // The flag proves that the callback runs even without a template. A caller waiting for an answer
  // would otherwise wait forever.
  bool called = false;
  Run(pool.GetNextFree(
      [&](engine::SceneObject* o) {
        called = true;
        EXPECT_EQ(o, nullptr);
      },
      false));
  EXPECT_TRUE(called);
}

TEST_F(Recycler, DestroyAllTakesTheContainerToo) {
  Run(pool.InitAsync(kBubble, 1, container));
  pool.DestroyAllObjects();
  // One frame is allowed to pass before the host's children are counted, and the container was its
  // only child.
  world.Step(1);
  EXPECT_TRUE(pool.GetObjectList().empty());
  EXPECT_EQ(host->object().childCount(), 0u);
}

}  // namespace
}  // namespace orvo::services
