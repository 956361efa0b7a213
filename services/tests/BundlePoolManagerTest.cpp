// Pools made on demand per template address and named pools built from rows: the fill timeline, one pool
// for concurrent requests, timed give-backs, a template that cannot load, and the row checks.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "services/bundlepools/BundlePoolManager.h"
#include "services/bundlepools/EnterReadyPoolManager.h"
#include "services/tests/ServicesTestSupport.h"

namespace orvo::services {
namespace {

constexpr const char* kBubble = "Assets/ProjectSpace/0Main_Orvoland/BundlePacks/Home/Bubble.template";
constexpr const char* kStar = "Assets/ProjectSpace/0Main_Orvoland/BundlePacks/Home/Star.template";
constexpr const char* kMissing = "Assets/ProjectSpace/0Main_Orvoland/BundlePacks/Home/Missing.template";

class PoolManagers : public testing::ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    // Only Bubble and Star are written, so loading kMissing fails in the tests that ask for it.
    WritePackageFile("MainPackage", kBubble, R"({"name": "Bubble"})");
    WritePackageFile("MainPackage", kStar, R"({"name": "Star"})");
    StartSourcePackage("MainPackage");
    host = world.CreateWith<testing::RoutineHost>("Caller");
  }
  // The manager is made on first use, so the test of the named pools runs without one.
  BundlePoolManager* Manager() {
    if (!manager) manager = world.CreateWith<BundlePoolManager>("BundlePools");
    return manager;
  }
  // Children of the manager named `name` (pool containers).
  int Containers(engine::SceneObject& owner, const std::string& name) {
    // The manager names a container after the template address, so a count above one would mean
    // two pools for the same address.
    int n = 0;
    for (size_t i = 0; i < owner.childCount(); ++i)
      if (owner.transform().GetChild(i)->object().name() == name) ++n;
    return n;
  }
  // Zero also stands for an address that has no pool.
  size_t PoolSize(const std::string& path) {
    BundleObjectRecycler* pool = Manager()->PoolOf(path);
    return pool ? pool->GetObjectList().size() : 0;
  }

  testing::RoutineHost* host = nullptr;
  BundlePoolManager* manager = nullptr;
};

TEST_F(PoolManagers, APoolHoldsOneObjectAfterItsBuildThenGainsOneEveryThreeEndsOfFrame) {
  engine::SceneObject* handed = nullptr;
  auto request = host->StartRoutine(Manager()->Create(kBubble, [&](engine::SceneObject* o) { handed = o; }));
  ASSERT_TRUE(world.RunUntil([&] { return handed != nullptr; }, 2.0));
  ASSERT_EQ(PoolSize(kBubble), 1u);
  // Frame by frame after the first object: each follow-up object, then three end-of-frame waits.
  std::vector<size_t> sizes;
  for (int frame = 0; frame < 10; ++frame) {
    world.Step(1);
    sizes.push_back(PoolSize(kBubble));
  }
  // A frame counts as growth when the size exceeds that of the frame before; the first is compared
  // with the 1 asserted above. Sizes 1, 2, 2, 2, 3 would give frames 1 and 4, three apart.
  std::vector<int> growthFrames;
  for (size_t i = 0; i < sizes.size(); ++i)
    if (sizes[i] > (i == 0 ? 1u : sizes[i - 1])) growthFrames.push_back(static_cast<int>(i));
  ASSERT_EQ(growthFrames.size(), 2u) << "the pool grows twice, to its capacity of three";
  EXPECT_EQ(growthFrames[1] - growthFrames[0], BundleObjectRecycler::WaitInitFrame);
  EXPECT_EQ(sizes.back(), static_cast<size_t>(BundlePoolManager::Capacity));
  EXPECT_TRUE(handed->activeSelf());
}

TEST_F(PoolManagers, TwoRequestsForANewAddressMakeOnePool) {
  std::vector<engine::SceneObject*> handed;
  // Both routines start before the world advances, so the second request arrives while the pool is
  // still being built. It has to wait for that build instead of starting another.
  host->StartRoutine(Manager()->Create(kBubble, [&](engine::SceneObject* o) { handed.push_back(o); }));
  host->StartRoutine(Manager()->Create(kBubble, [&](engine::SceneObject* o) { handed.push_back(o); }));
  ASSERT_TRUE(world.RunUntil([&] { return handed.size() == 2; }, 2.0));
  // Twelve frames leave room for the follow-up to finish. The total is then one object from the
  // build, one grown for the second request and two from the follow-up: 4, one above the capacity.
  world.Step(12);
  EXPECT_EQ(Containers(Manager()->object(), kBubble), 1);
  ASSERT_NE(handed[0], nullptr);
  ASSERT_NE(handed[1], nullptr);
  EXPECT_NE(handed[0], handed[1]);
  // The second request found the only object taken and grew the pool; the follow-up adds two more.
  EXPECT_EQ(PoolSize(kBubble), static_cast<size_t>(BundlePoolManager::Capacity) + 1);
  // Two objects are still handed out, so the pool counts as in use even though others lie free in
  // it.
  EXPECT_FALSE(Manager()->IsUseless(kBubble));
}

// Both requests share one failing build, and each must still get its callback, with null. The
// failed pool is also forgotten and its container removed, which is what lets the third request
// start afresh.
TEST_F(PoolManagers, ATemplateThatCannotLoadLeavesNoPoolAndAnswersEveryRequestWithNone) {
  int answers = 0;
  auto answer = [&](engine::SceneObject* o) {
    EXPECT_EQ(o, nullptr);
    ++answers;
  };
  host->StartRoutine(Manager()->Create(kMissing, answer));
  host->StartRoutine(Manager()->Create(kMissing, answer));
  ASSERT_TRUE(world.RunUntil([&] { return answers == 2; }, 2.0));
  world.Step(1);
  EXPECT_FALSE(Manager()->Contain(kMissing));
  EXPECT_EQ(Containers(Manager()->object(), kMissing), 0);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, std::string("pool of ") + kMissing + " is not made"));
  // A later request tries again rather than waiting on a pool that never comes.
  host->StartRoutine(Manager()->Create(kMissing, answer));
  EXPECT_TRUE(world.RunUntil([&] { return answers == 3; }, 2.0));
}

TEST_F(PoolManagers, ATimedObjectIsCreatedDelayedAndGivenBackOnTime) {
  engine::SceneObject* created = nullptr;
  engine::SceneObject* delayed = nullptr;
  // The duration of 1.0 runs from the delayed callback, not from creation. Measured from the first
  // callback, the second comes at 0.5 and the return at 0.5 + 1.0 = 1.5 seconds.
  Manager()->Create(kStar, 1.0f, [&](engine::SceneObject* o) { created = o; }, 0.5f,
                    [&](engine::SceneObject* o) { delayed = o; });
  ASSERT_TRUE(world.RunUntil([&] { return created != nullptr; }, 1.0));
  const double start = engine::Time::time();
  EXPECT_EQ(delayed, nullptr);
  EXPECT_FALSE(Manager()->IsUseless(kStar));
  ASSERT_TRUE(world.RunUntil([&] { return delayed != nullptr; }, 2.0));
  EXPECT_NEAR(engine::Time::time() - start, 0.5, 0.05);
  EXPECT_EQ(delayed, created);
  EXPECT_TRUE(created->activeSelf());
  ASSERT_TRUE(world.RunUntil([&] { return !created->activeSelf(); }, 3.0));
  EXPECT_NEAR(engine::Time::time() - start, 1.5, 0.05);
  // With its object back and switched off, the pool has nothing handed out and counts as useless;
  // the object also hangs under the pool's container again.
  EXPECT_TRUE(Manager()->IsUseless(kStar));
  EXPECT_EQ(created->parent(), Manager()->PoolOf(kStar)->GetParent());
}

TEST_F(PoolManagers, GivingBackAfterADurationAndDestroyingAPool) {
  engine::SceneObject* created = nullptr;
  Manager()->Create(kStar, 0.4f, [&](engine::SceneObject* o) { created = o; });
  ASSERT_TRUE(world.RunUntil([&] { return created != nullptr; }, 1.0));
  EXPECT_TRUE(world.RunUntil([&] { return !created->activeSelf(); }, 1.0));
  // An address without a pool is not reported as useless, so a false answer does not prove that a
  // pool exists.
  EXPECT_FALSE(Manager()->IsUseless("Assets/Unknown.template"));
  Manager()->DestroyObj(kStar);
  EXPECT_FALSE(Manager()->Contain(kStar));

  // Destroyed while it is still being filled: the filling stops with it.
  engine::SceneObject* bubble = nullptr;
  host->StartRoutine(Manager()->Create(kBubble, [&](engine::SceneObject* o) { bubble = o; }));
  ASSERT_TRUE(world.RunUntil([&] { return bubble != nullptr; }, 1.0));
  // The pool must still be short of its capacity at this point, or destroying it would not
  // interrupt any filling and the checks below would prove nothing.
  ASSERT_LT(PoolSize(kBubble), static_cast<size_t>(BundlePoolManager::Capacity));
  Manager()->DestroyObj(kBubble);
  world.Step(12);
  EXPECT_EQ(Manager()->object().childCount(), 0u);
  // The roots of the scene are searched as well, since an instance finished after its container
  // was gone could end up outside the manager, where the child count would miss it.
  for (engine::SceneObject* root : Manager()->object().scene()->GetRootGameObjects())
    EXPECT_EQ(root->name().find("Bubble"), std::string::npos) << "a late instance: " << root->name();
}

TEST_F(PoolManagers, NamedPoolsAreBuiltRowByRow) {
  auto* ready = world.CreateWith<EnterReadyPoolManager>("ReadyPools");
  // Each row holds a name, a template address and a capacity, and the rows have to be set before
  // InitPoolAsync runs. The skipped row in the middle shows that the rows after it are still
  // built.
  ready->_poolInfos = {{"Bubbles", kBubble, 2}, {"Empty", "", 3}, {"Stars", kStar, 0}};
  auto build = ready->StartRoutine(ready->InitPoolAsync());
  ASSERT_TRUE(world.RunUntil([&] { return !build.IsRunning(); }, 2.0));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "pool info template :Empty is null!"));
  EXPECT_EQ(ready->PoolOf("Empty"), nullptr);
  EXPECT_EQ(ready->GetRootTransform("Empty"), nullptr);
  ASSERT_NE(ready->GetRootTransform("Bubbles"), nullptr);
  // The container carries the row's name here, not the template address as in BundlePoolManager.
  EXPECT_EQ(ready->GetRootTransform("Bubbles")->object().name(), "Bubbles");
  // The build ends with one object per pool and the rest arrive over later frames. Bubbles then
  // reaches its 2, and Stars holds 1 despite its capacity of 0.
  world.Step(12);
  EXPECT_EQ(ready->PoolOf("Bubbles")->GetObjectList().size(), 2u);
  EXPECT_EQ(ready->PoolOf("Stars")->GetObjectList().size(), 1u);

  // The inner handler checks the message and throws again, so that the macro can check the type.
  // If nothing is thrown, the macro fails the test.
  EXPECT_THROW(
      {
        try {
          ready->CreateObject("Nope", [](engine::SceneObject*) {});
        } catch (const std::out_of_range& e) {
          EXPECT_STREQ(e.what(), "Try get no contain key Nope");
          throw;
        }
      },
      std::out_of_range);

  engine::SceneObject* star = nullptr;
  ready->CreateObject("Stars", 0.5f, [&](engine::SceneObject* o) { star = o; });
  // The callback has already run when CreateObject returns, with no frame in between, because the
  // pool has a free object.
  ASSERT_NE(star, nullptr) << "a free object is handed out at once";
  EXPECT_TRUE(star->activeSelf());
  EXPECT_TRUE(world.RunUntil([&] { return !star->activeSelf(); }, 1.0));

  engine::SceneObject* bubble = nullptr;
  ready->CreateObject("Bubbles", [&](engine::SceneObject* o) { bubble = o; });
  ASSERT_NE(bubble, nullptr);
  // This object was taken without a duration, so no timer brings it back and FreeAll has to do it.
  ready->FreeAll();
  EXPECT_FALSE(bubble->activeSelf());
}

}  // namespace
}  // namespace orvo::services
