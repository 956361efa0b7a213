/*
 * Checks angle conversion, reparenting, hierarchy versions and scene loading. The tests that need
 * objects each make their own world, so nothing carries over between them. Scene loads advance
 * only when the world is stepped, which lets a test look at an operation halfway.
 */
#include <algorithm>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

TEST(Transform, EulerReadBackWrapsIntoZeroTo360) {
  struct Case {
    Vec3 in;
    Vec3 out;
  };
  for (auto c : {Case{{0, 0, -90}, {0, 0, 270}}, Case{{0, 0, 450}, {0, 0, 90}}, Case{{30, 0, 0}, {30, 0, 0}},
                 Case{{0, -45, 10}, {0, 315, 10}}}) {
    // The trip through a quaternion forgets full turns, so -90 comes back as 270 and 450 as 90.
    Vec3 e = EulerFromQuat(QuatFromEuler(c.in));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(e[i], c.out[i], 1e-3) << i;
  }
}

TEST(Transform, SetParentKeepsWorldPlacementOnlyWhenAsked) {
  engine::testing::TestWorld world;
  auto* parent = world.Create("p");
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalEulerAngles({0, 0, 90});
  parent->transform().SetLocalScale({2, 2, 1});
  auto* a = world.Create("a");
  a->transform().SetLocalPosition({10, 2, 0});
  a->SetParent(parent, true);
  EXPECT_NEAR(glm::distance(a->transform().position(), Vec3(10, 2, 0)), 0, 1e-4);
  // The world offset from the parent is (0, 2, 0). Undoing the 90 degree turn gives (2, 0, 0), and
  // undoing the scale of 2 gives x = 1.
  EXPECT_NEAR(a->transform().localPosition().x, 1, 1e-4);
  auto* b = world.Create("b");
  b->transform().SetLocalPosition({1, 0, 0});
  b->SetParent(parent, false);
  EXPECT_EQ(b->transform().localPosition(), Vec3(1, 0, 0));
  // The same sum forwards: (1, 0, 0) scaled to 2, turned onto y and moved by 10 lands where a is.
  EXPECT_NEAR(glm::distance(b->transform().position(), Vec3(10, 2, 0)), 0, 1e-4);
  b->SetSiblingIndex(0);
  EXPECT_EQ(parent->GetChild(0), b);
  EXPECT_EQ(SceneObject::Find("p/a"), a);
}

// Caches of world placement (rect matrices, collider poses) compare hierarchy versions: every move must
// give a version not seen before, also right after a parent left the chain.
TEST(Transform, TheHierarchyVersionIsNewAfterEveryMoveAlsoWhenAParentLeftTheChain) {
  engine::testing::TestWorld world;
  auto* stage = world.Create("stage");
  // Lifts the stage's own count, so that a version summed along the parents would drop and repeat
  // once the row leaves.
  for (int i = 0; i < 6; ++i) stage->transform().SetLocalPosition({float(i), 0, 0});
  auto* row = world.Create("row");
  row->SetParent(stage, false);
  auto* bucket = world.Create("bucket");
  bucket->SetParent(row, false);
  std::vector<uint64_t> seen{bucket->transform().HierarchyVersion()};
  row->SetParent(nullptr, true);
  for (int i = 0; i < 20; ++i) {
    bucket->transform().SetLocalPosition({float(i), 1, 0});
    const uint64_t v = bucket->transform().HierarchyVersion();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), v), 0) << "move " << i;
    seen.push_back(v);
  }
  // A parent's move shows in its children's version.
  const uint64_t before = bucket->transform().HierarchyVersion();
  row->transform().SetLocalPosition({0, 5, 0});
  // Larger, not just different.
  EXPECT_GT(bucket->transform().HierarchyVersion(), before);
}

TEST(Scenes, SingleLoadKeepsPersistentObjectsAndReportsProgress) {
  engine::testing::TestWorld world;
  world.runtime().scenes().RegisterBuilder("Hub", [](Scene&) { SceneObject::Create("HubRoot"); });
  auto* keeper = world.Create("Keeper");
  Object::DontDestroyOnLoad(keeper);
  auto* doomed = world.Create("Doomed");
  // Turns false when its object is destroyed, while the raw pointer would dangle.
  Ref<SceneObject> doomedRef(doomed);
  auto op = world.runtime().scenes().LoadSceneAsync("Hub");
  op->allowSceneActivation = false;
  world.Step();
  // Loading stops at 0.9 until activation is allowed.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  op->allowSceneActivation = true;
  world.Step();
  EXPECT_TRUE(op->succeeded());
  EXPECT_FALSE(doomedRef);
  EXPECT_EQ(world.runtime().scenes().activeScene()->name(), "Hub");
  EXPECT_NE(SceneObject::Find("HubRoot"), nullptr);
  EXPECT_NE(SceneObject::Find("Keeper"), nullptr);
  // HubRoot comes first although Keeper is older; the two make up the count below.
  EXPECT_EQ(SceneObject::FindObjectOfType<Transform>(), &SceneObject::Find("HubRoot")->transform());
  EXPECT_EQ(SceneObject::FindObjectsOfType<Transform>().size(), 2u);

  // An unknown scene still finishes its operation, but without success and with a logged error.
  auto missing = world.runtime().scenes().LoadSceneAsync("Nowhere");
  world.Step();
  EXPECT_TRUE(missing->isDone());
  EXPECT_FALSE(missing->succeeded());
  EXPECT_TRUE(world.log().Contains(LogLevel::Error, "Nowhere"));
}
