// A box cast that reports every collider on its way, nearest first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld2D.h"

namespace engine::physics {
namespace {

// Stored as userData to tell the hits apart. Numbering starts at 1, so a zero never passes for one
// of these, and kOff is in no expected list.
enum : uint64_t { kA = 1, kB, kC, kD, kE, kOff, kCapsule };

// Along the x axis: A (box, static body) at 2, B (trigger following its transform) at 4, C (circle on
// layer 3) at 6, a disabled collider at 8, and two overlapping boxes D and E around 10.
class BoxCastAll : public ::testing::Test {
 protected:
  void SetUp() override {
    BodyDef sd;
    sd.type = BodyType::Static;
    sd.position = {2.0f, 0.0f};
    world_.AddCollider(world_.CreateBody(sd), Box(kA));
    ColliderDef b = Box(kB);
    b.isTrigger = true;
    // An empty body id with a pose makes a collider that stands in the world without a body made
    // by the test.
    world_.AddCollider({}, b, {4.0f, 0.0f});
    ColliderDef c;
    c.shape = ColliderShape::Circle;
    c.radius = 0.5f;
    c.layer = 3;
    c.userData = kC;
    // The definition is reused for a second static body; the first one was created with x = 2 and
    // stays there.
    sd.position = {6.0f, 0.0f};
    world_.AddCollider(world_.CreateBody(sd), c);
    ColliderDef off = Box(kOff);
    off.enabled = false;
    world_.AddCollider({}, off, {8.0f, 0.0f});
    world_.AddCollider({}, Box(kD), {10.0f, 0.0f});
    world_.AddCollider({}, Box(kE), {10.3f, 0.0f});
  }

  // Size and shape stay at their defaults. The expected distances count on a 1x1 box, so A at x =
  // 2 has its near face at 1.5.
  static ColliderDef Box(uint64_t userData) {
    ColliderDef def;
    def.userData = userData;
    return def;
  }

  PhysicsWorld2D world_;
};

// The part of a hit that the tests compare; expected and reported hits are both brought to this
// form.
struct Found {
  uint64_t userData;
  float distance;
};

std::string Describe(const std::vector<Found>& found) {
  std::string out;
  for (const Found& f : found) out += std::to_string(f.userData) + "@" + std::to_string(f.distance) + " ";
  return out;
}

// Compares ids exactly and distances within 0.02, far less than the 0.3 between D and E, so a
// swapped pair still shows.
void ExpectHits(const std::vector<RaycastHit>& hits, const std::vector<Found>& expected,
                const std::string& what) {
  std::vector<Found> got;
  for (const RaycastHit& h : hits) got.push_back({h.userData, h.distance});
  // Stops before the loop could index past the shorter list. The assertion leaves this helper
  // only, so the caller goes on with its next case.
  ASSERT_EQ(got.size(), expected.size()) << what << ": got " << Describe(got);
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].userData, expected[i].userData) << what << " #" << i << ": got " << Describe(got);
    EXPECT_NEAR(got[i].distance, expected[i].distance, 0.02f) << what << " #" << i;
  }
}

TEST_F(BoxCastAll, ReportsEveryColliderOnTheWayNearestFirst) {
  // The cast takes this as the box's full size, so it reaches 0.25 ahead of its centre. A's near
  // face at 1.5 is therefore met at 1.25, and C's at 5.5 is met at 5.25.
  const Vec2 half{0.5f, 0.5f};
  const Vec2 right{1.0f, 0.0f}, left{-1.0f, 0.0f};
  // The 0 in the second field leaves triggers out. The -1 in the filter below keeps them, as B
  // still shows up in that case.
  const QueryFilter noTriggers{kAllLayers, 0};
  const QueryFilter notLayer3{~(1u << 3), -1};
  struct Case {
    std::string what;
    std::vector<RaycastHit> hits;
    std::vector<Found> expected;
  };
  // The casts run while this table is built, so each case already holds its result. From x = 12 to
  // the left, E's face at 10.8 is met at 12 - 10.8 - 0.25 = 0.95, ahead of D at 1.25.
  const std::vector<Case> cases = {
      {"to the right, the disabled collider passed over",
       world_.BoxCastAll({0, 0}, half, 0.0f, right, 20.0f),
       {{kA, 1.25f}, {kB, 3.25f}, {kC, 5.25f}, {kD, 9.25f}, {kE, 9.55f}}},
      {"to the left the order turns round",
       world_.BoxCastAll({12, 0}, half, 0.0f, left, 20.0f),
       {{kE, 0.95f}, {kD, 1.25f}, {kC, 5.25f}, {kB, 7.25f}, {kA, 9.25f}}},
      {"triggers left out",
       world_.BoxCastAll({0, 0}, half, 0.0f, right, 20.0f, noTriggers),
       {{kA, 1.25f}, {kC, 5.25f}, {kD, 9.25f}, {kE, 9.55f}}},
      {"a layer left out",
       world_.BoxCastAll({0, 0}, half, 0.0f, right, 20.0f, notLayer3),
       {{kA, 1.25f}, {kB, 3.25f}, {kD, 9.25f}, {kE, 9.55f}}},
      {"the reach ends the list",
       world_.BoxCastAll({0, 0}, half, 0.0f, right, 3.5f),
       {{kA, 1.25f}, {kB, 3.25f}}},
      {"too short to reach anything", world_.BoxCastAll({0, 0}, half, 0.0f, right, 1.0f), {}},
      {"a collider the box starts in is hit at 0",
       world_.BoxCastAll({2, 0}, half, 0.0f, right, 4.0f),
       {{kA, 0.0f}, {kB, 1.25f}, {kC, 3.25f}}},
      {"the box's own height reaches colliders a ray on its line would miss",
       world_.BoxCastAll({0, 0.9f}, {0.5f, 1.0f}, 0.0f, right, 5.0f),
       {{kA, 1.25f}, {kB, 3.25f}}},
      {"a box of no size casts a ray",
       world_.BoxCastAll({0, 0}, {0, 0}, 0.0f, right, 20.0f),
       {{kA, 1.5f}, {kB, 3.5f}, {kC, 5.5f}, {kD, 9.5f}, {kE, 9.8f}}},
      {"no direction, no hits", world_.BoxCastAll({0, 0}, half, 0.0f, {0, 0}, 20.0f), {}},
  };
  for (const Case& c : cases) ExpectHits(c.hits, c.expected, c.what);
}

TEST_F(BoxCastAll, AgreesWithTheSingleCastOnTheFirstHit) {
  // The starts lie before the row, inside A, between C and the disabled collider, and beyond E.
  // Casting left from 0 or right from 12 meets nothing, which covers the empty result.
  for (const Vec2 start : {Vec2{0, 0}, Vec2{2, 0}, Vec2{7, 0}, Vec2{12, 0}}) {
    for (const Vec2 dir : {Vec2{1, 0}, Vec2{-1, 0}}) {
      const auto all = world_.BoxCastAll(start, {0.5f, 0.5f}, 0.0f, dir, 20.0f);
      const auto first = world_.BoxCast(start, {0.5f, 0.5f}, 0.0f, dir, 20.0f);
      ASSERT_EQ(all.empty(), !first.has_value()) << start.x << " towards " << dir.x;
      if (first) {
        EXPECT_EQ(all.front().userData, first->userData) << start.x << " towards " << dir.x;
        // Compared almost exactly rather than within 0.02, so both casts have to arrive at the
        // same distance.
        EXPECT_FLOAT_EQ(all.front().distance, first->distance);
      }
    }
  }
}

TEST(BoxCastAllWorld, OneHitPerColliderAndEqualDistancesInCreationOrder) {
  // Two boxes side by side across the path, met at the same distance, made in either order; behind them
  // a horizontal capsule, several shapes in the world yet one collider: one hit, at its nearest.
  for (const bool upperFirst : {true, false}) {
    PhysicsWorld2D world;
    ColliderDef upper;
    upper.userData = kA;
    ColliderDef lower;
    lower.userData = kB;
    // The boxes span y 0.1 to 1.1 and -1.1 to -0.1. The cast box is 2 high and spans -1 to 1, so
    // it meets both at 4 - 0.5 - 0.25 = 3.25.
    if (upperFirst) world.AddCollider({}, upper, {4.0f, 0.6f});
    world.AddCollider({}, lower, {4.0f, -0.6f});
    if (!upperFirst) world.AddCollider({}, upper, {4.0f, 0.6f});
    ColliderDef capsule;
    capsule.shape = ColliderShape::Capsule;
    capsule.direction = CapsuleDirection::Horizontal;
    // Reaches from x 8.5 to 11.5, so its near cap is met at 8.5 - 0.25 = 8.25.
    capsule.size = {3.0f, 1.0f};
    capsule.userData = kCapsule;
    world.AddCollider({}, capsule, {10.0f, 0.0f});

    // At equal distance the collider made first has to come first, so the expected pair swaps
    // along with the order of creation.
    const uint64_t made1 = upperFirst ? kA : kB, made2 = upperFirst ? kB : kA;
    ExpectHits(world.BoxCastAll({0, 0}, {0.5f, 2.0f}, 0.0f, {1, 0}, 20.0f),
               {{made1, 3.25f}, {made2, 3.25f}, {kCapsule, 8.25f}},
               upperFirst ? "upper box made first" : "lower box made first");
  }
}

}  // namespace
}  // namespace engine::physics
