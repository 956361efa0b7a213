/*
 * Checks the pooling of scene objects at two levels: an ObjectRecycler used directly, and a
 * PoolManager that builds its pools from the rows in _poolInfos. Objects are cloned from a
 * template, handed out active, and switched off again when freed, whether by a call or by a timer.
 * The tests watch the active flag, the parent and the world's log, since a refused or odd request
 * is logged or answered with null instead of throwing.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"
#include "foundation/pools/ObjectRecycler.h"
#include "foundation/pools/PoolAbstractObject.h"
#include "foundation/pools/PoolManager.h"

using namespace Dox44::Utils;

namespace {

struct ObjectRecyclerTest : engine::testing::WorldTest {
  engine::SceneObject* templ = nullptr;
  engine::SceneObject* container = nullptr;
  void SetUp() override {
    templ = world.Create("Bubble");
    container = world.Create("Pool");
    // Kept off the origin so the placement check means something: a clone that kept its world
    // position would read local x -100 here, not 0.
    container->transform().SetLocalPosition({100, 0, 0});
  }
};

TEST_F(ObjectRecyclerTest, GrowsOnDemandUnlessToldNotTo) {
  std::vector<bool> activeWhenMade;
  // The callback notes the active flag as each clone is made, which shows that set-up code runs
  // while the clone is still switched off.
  ObjectRecycler pool(templ, 3, container, [&](engine::SceneObject* o) { activeWhenMade.push_back(o->activeSelf()); });
  ASSERT_EQ(pool.GetObjectList().size(), 3u);
  EXPECT_EQ(activeWhenMade, std::vector<bool>({false, false, false}));
  for (const auto& m : pool.GetObjectList()) {
    EXPECT_FALSE(m->object().activeSelf());
    EXPECT_TRUE(m->IsAvailabe());
    EXPECT_EQ(m->object().parent(), container);
    // Local placement kept: the clone sits at the template's local values under the container.
    EXPECT_EQ(m->object().transform().localPosition(), engine::Vec3(0));
  }
  std::vector<engine::SceneObject*> taken;
  // With several objects free, they are handed out in list order, and taking one activates it.
  for (int i = 0; i < 3; ++i) taken.push_back(pool.GetNextFree(false));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(taken[i], pool.GetObjectList()[i]->sceneObject());
    EXPECT_TRUE(taken[i]->activeSelf());
  }
  // Passing true forbids growth, so an exhausted pool answers null and stays at 3. Passing false
  // clones a fourth, which goes through the same callback.
  EXPECT_EQ(pool.GetNextFree(true), nullptr);
  EXPECT_EQ(pool.GetObjectList().size(), 3u);
  auto* fourth = pool.GetNextFree(false);
  ASSERT_NE(fourth, nullptr);
  EXPECT_EQ(pool.GetObjectList().size(), 4u);
  EXPECT_TRUE(fourth->activeSelf());
  EXPECT_EQ(activeWhenMade.size(), 4u);
  // The other three are still taken, so the freed one is the only object a call without growth can
  // return.
  pool.FreeObject(taken[1]);
  EXPECT_EQ(pool.GetNextFree(true), taken[1]);
}

TEST_F(ObjectRecyclerTest, FreedObjectsStayWhereTheyAreUntilFreeAll) {
  ObjectRecycler pool(templ, 1, container);
  auto* obj = pool.GetNextFree();
  auto* elsewhere = world.Create("Elsewhere");
  // Freeing only deactivates the object and leaves its parent alone; FreeAllObjects is what brings
  // it back under the container.
  obj->SetParent(elsewhere, true);
  pool.FreeObject(obj);
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_EQ(obj->parent(), elsewhere);
  pool.FreeAllObjects();
  EXPECT_EQ(obj->parent(), container);

  auto* stranger = world.Create("Stranger");
  pool.FreeObject(stranger);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "Try to free [Stranger] that is not recyclable."));
  EXPECT_TRUE(stranger->activeSelf());

  // Destroyed without telling the pool, whose list still has the entry. FreeAllObjects has to get
  // past it with a warning.
  engine::Object::DestroyImmediate(pool.GetObjectList()[0]->sceneObject());
  pool.FreeAllObjects();
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "An object from recycler [Pool] is already destroyed."));
}

TEST_F(ObjectRecyclerTest, TemplateWithItsOwnMarkerStillRecycles) {
  // The clones inherit this marker from the template, and the pool must still recognise them as
  // its own when they are freed.
  templ->AddComponent<RecyclableObject>();
  ObjectRecycler pool(templ, 1, container);
  auto* obj = pool.GetNextFree(true);
  ASSERT_NE(obj, nullptr);
  pool.FreeObject(obj);
  EXPECT_EQ(pool.GetNextFree(true), obj);
}

class Sparkle : public PoolAbstractObject {};

struct PoolManagerTest : engine::testing::WorldTest {
  PoolManager* manager = nullptr;
  engine::SceneObject* templ = nullptr;
  void SetUp() override {
    templ = world.Create("Spark");
    templ->AddComponent<Sparkle>();
    auto* host = world.Create("PoolManager");
    // The host stays inactive until the rows are filled in, so they are in place when activation
    // starts the manager.
    host->SetActive(false);
    manager = host->AddComponent<PoolManager>();
    // The second row has no template: it leaves a warning and no usable pool, without stopping the
    // first row.
    manager->_poolInfos = {{"sparks", templ, 2}, {"empty", nullptr, 4}};
    host->SetActive(true);
  }
};

TEST_F(PoolManagerTest, BuildsPoolsFromRowsAndGivesBackAfterTheTime) {
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "pool info template :empty is null!"));
  EXPECT_EQ(manager->CreateObject("empty"), nullptr);
  auto* root = manager->GetRootTransform("sparks");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->sceneObject()->parent(), &manager->object());
  auto* obj = manager->CreateObject("sparks", 2.0f);
  ASSERT_NE(obj, nullptr);
  // 1.9 is just short of the 2 second lifetime; the next 0.2 brings the total to 2.1 and the
  // object goes back.
  world.RunFor(1.9);
  EXPECT_TRUE(obj->activeSelf());
  world.RunFor(0.2);
  EXPECT_FALSE(obj->activeSelf());
}

TEST_F(PoolManagerTest, DisablingTheManagerKeepsTimedObjectsTaken) {
  auto* obj = manager->CreateObject("sparks", 2.0f);
  // Disabled before the 2 seconds are up, the manager does not take the object back, even after 3.
  manager->SetEnabled(false);
  world.RunFor(3.0);
  EXPECT_TRUE(obj->activeSelf());
}

TEST(PoolAbstractObjectTest, FreeWithoutAManagerCreatesNone) {
  engine::testing::TestWorld world;
  auto* spark = world.CreateWith<Sparkle>("lonely");
  // Freeing must not bring a manager into being as a side effect, so both the flag and the scene
  // are checked.
  spark->Free();
  EXPECT_FALSE(PoolManager::IsInited());
  EXPECT_EQ(engine::SceneObject::Find("Temp Instance of Dox44.Utils.PoolManager"), nullptr);
}

}  // namespace
