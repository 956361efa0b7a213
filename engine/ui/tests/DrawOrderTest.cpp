// The engine's one draw order: what each key field decides, most significant first.
#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"
#include "engine/ui/DrawOrder.h"

using namespace engine;
using namespace engine::ui;

namespace {

// In most rows the losing key has larger values in fields that count for less, such as layer 5 and
// order 5 against a higher camera depth. A row therefore fails if the fields are compared in
// another sequence.
TEST(DrawOrder, FieldsDecideInTurn) {
  engine::testing::TestWorld world;
  SceneObject* parent = world.Create("Parent");
  // The two siblings are created in this order, so with the other fields equal the second is drawn
  // over the first.
  SceneObject* early = world.Create("Early", parent);
  SceneObject* late = world.Create("Late", parent);
  auto key = [&](int overlay, float depth, int layer, int order, float distance, const SceneObject* o) {
    DrawOrderKey k;
    k.overlay = overlay;
    k.cameraDepth = depth;
    k.sortingLayer = layer;
    k.sortingOrder = order;
    k.distance = distance;
    k.object = o;
    return k;
  };
  struct Case {
    const char* what;
    DrawOrderKey over, under;
  };
  const Case cases[] = {
      {"overlay over any camera", key(1, -5, 0, 0, 0, early), key(0, 99, 9, 9, 0, late)},
      {"higher camera depth", key(0, 2, 0, 0, 0, early), key(0, 1, 5, 5, 0, late)},
      {"higher sorting layer", key(0, 0, 2, 0, 0, early), key(0, 0, 1, 9, 0, late)},
      {"higher order in layer", key(0, 0, 0, 2, 50, early), key(0, 0, 0, 1, 1, late)},
      {"nearer the camera", key(0, 0, 0, 0, 1, early), key(0, 0, 0, 0, 5, late)},
      {"later sibling", key(0, 0, 0, 0, 0, late), key(0, 0, 0, 0, 0, early)},
      {"child over its parent", key(0, 0, 0, 0, 0, early), key(0, 0, 0, 0, 0, parent)},
      {"overlays ignore camera depth", key(1, 0, 0, 0, 0, late), key(1, 9, 0, 0, 0, early)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(DrawnOver(c.over, c.under));
    // Both directions are tested because a comparison that answers true either way would give a
    // sort no consistent order.
    EXPECT_FALSE(DrawnOver(c.under, c.over));
    EXPECT_LT(CompareDrawOrder(c.under, c.over), 0);
  }
  // Two separate keys with equal fields and the same object compare as equal, not by address.
  EXPECT_EQ(CompareDrawOrder(key(0, 0, 0, 0, 0, early), key(0, 0, 0, 0, 0, early)), 0);
  // Ranks from a walk stand in for the hierarchy when both keys carry one.
  DrawOrderKey a = key(0, 0, 0, 0, 0, late), b = key(0, 0, 0, 0, 0, early);
  // The ranks deliberately contradict the hierarchy: the later sibling gets 1 and the earlier one
  // 2. The earlier one being on top shows that ranks take precedence.
  a.hierarchyRank = 1;
  b.hierarchyRank = 2;
  EXPECT_TRUE(DrawnOver(b, a));
}

// The expected sequence is A, A1, A1x, A2, B: a parent comes before its children, and a whole
// subtree before the next sibling.
TEST(DrawOrder, HierarchyFollowsSceneLoadOrderThenDepthFirst) {
  engine::testing::TestWorld world;
  SceneObject* a = world.Create("A");
  SceneObject* a1 = world.Create("A1", a);
  SceneObject* a1x = world.Create("A1x", a1);
  SceneObject* a2 = world.Create("A2", a);
  SceneObject* b = world.Create("B");
  EXPECT_LT(CompareHierarchy(a, a1), 0);
  EXPECT_LT(CompareHierarchy(a1x, a2), 0);  // a deep child of an earlier sibling comes first
  EXPECT_LT(CompareHierarchy(a2, b), 0);
  EXPECT_GT(CompareHierarchy(b, a1x), 0);
  // Moving A2 in front of A1 reverses its relation to A1x, so the order follows the current
  // sibling index and not creation.
  a2->SetSiblingIndex(0);
  EXPECT_LT(CompareHierarchy(a2, a1x), 0);
}

}  // namespace
