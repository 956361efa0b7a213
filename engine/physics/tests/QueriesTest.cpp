/*
 * Runs ray, overlap and cast queries against a small PhysicsWorld2D and compares what they return
 * with distances worked out by hand. The fixture lays colliders out along the x axis, and the
 * tables mostly query along that line, so an expected distance is a difference of two x values,
 * less half the moving shape's width. Each collider carries its own userData, by which hits are
 * recognised. The From overloads turn the differing return types into one list of userData and
 * distance, which is then compared index by index, so the order of hits counts as well.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld2D.h"

namespace engine::physics {
namespace {

// Numbering starts at 1. kOff appears in no expected list, so a query that reported the disabled
// collider would fail on the number of hits.
enum : uint64_t { kA = 1, kB, kC, kD, kE, kOff, kCapsule };

// Along the x axis: A (box, static body) at 2, B (trigger following its transform) at 4, C (circle on
// layer 3) at 6, a disabled collider at 8, and two overlapping pieces D and E around 10.
class Queries : public ::testing::Test {
 protected:
  // The boxes keep the default size of 1 by 1, so A spans 1.5 to 2.5, B 3.5 to 4.5, D 9.5 to 10.5
  // and E 9.8 to 10.8; the circle C spans 5.5 to 6.5. Moving a collider here shifts the expected
  // distances in several tests.
  void SetUp() override {
    BodyDef sd;
    sd.type = BodyType::Static;
    sd.position = {2.0f, 0.0f};
    world_.AddCollider(world_.CreateBody(sd), Box(kA));
    ColliderDef b = Box(kB);
    b.isTrigger = true;
    // With an empty body id the collider belongs to no body and the last argument places it in the
    // world.
    world_.AddCollider({}, b, {4.0f, 0.0f});
    ColliderDef c;
    c.shape = ColliderShape::Circle;
    c.radius = 0.5f;
    c.layer = 3;
    c.userData = kC;
    sd.position = {6.0f, 0.0f};
    world_.AddCollider(world_.CreateBody(sd), c);
    ColliderDef off = Box(kOff);
    off.enabled = false;
    world_.AddCollider({}, off, {8.0f, 0.0f});
    world_.AddCollider({}, Box(kD), {10.0f, 0.0f});
    // E has to be added after D: the single overlap query without a draw order expects the newest
    // of the two.
    world_.AddCollider({}, Box(kE), {10.3f, 0.0f});
  }

  static ColliderDef Box(uint64_t userData) {
    ColliderDef def;
    def.userData = userData;
    return def;
  }

  PhysicsWorld2D world_;
};

struct Found {
  uint64_t userData;
  float distance;
};
using Results = std::vector<Found>;

Results From(const std::vector<RaycastHit>& hits) {
  Results out;
  for (const auto& h : hits) out.push_back({h.userData, h.distance});
  return out;
}
// A miss becomes an empty list, so single queries fit the same expected column as the queries for
// all hits.
Results From(const std::optional<RaycastHit>& hit) {
  return hit ? Results{{hit->userData, hit->distance}} : Results{};
}
// Overlaps have no distance, so 0 stands in for it and the tables write 0 too.
Results From(const std::vector<OverlapHit>& hits) {
  Results out;
  for (const auto& h : hits) out.push_back({h.userData, 0.0f});
  return out;
}
Results From(const std::optional<OverlapHit>& hit) {
  return hit ? Results{{hit->userData, 0.0f}} : Results{};
}

TEST_F(Queries, Table) {
  // The second field governs triggers: with 0 B drops out of the results, while with -1, as in the
  // next filter, it is still reported.
  const QueryFilter noTriggers{kAllLayers, 0};
  const QueryFilter noLayer3{kAllLayers & ~(1u << 3), -1};
  const Vec2 right{1.0f, 0.0f};
  struct Case {
    const char* name;
    // A function and not a finished result, so each query runs inside the loop under its own
    // trace, and a case can change the world around its query.
    std::function<Results(PhysicsWorld2D&)> run;
    Results expected;
  };
  const std::vector<Case> cases = {
      {"raycast first",
       [&](auto& w) {
         return From(w.Raycast({0, 0}, right, 20.0f));
       },
       {{kA, 1.5f}}},
      {"raycast all sorted by distance",
       [&](auto& w) {
         return From(w.RaycastAll({0, 0}, right, 20.0f));
       },
       {{kA, 1.5f}, {kB, 3.5f}, {kC, 5.5f}, {kD, 9.5f}, {kE, 9.8f}}},
      {"raycast all from the far end",
       [&](auto& w) {
         return From(w.RaycastAll({12, 0}, -right, 20.0f));
       },
       {{kE, 1.2f}, {kD, 1.5f}, {kC, 5.5f}, {kB, 7.5f}, {kA, 9.5f}}},
      {"raycast all without triggers",
       [&](auto& w) {
         return From(w.RaycastAll({0, 0}, right, 20.0f, noTriggers));
       },
       {{kA, 1.5f}, {kC, 5.5f}, {kD, 9.5f}, {kE, 9.8f}}},
      {"raycast all masked",
       [&](auto& w) {
         return From(w.RaycastAll({0, 0}, right, 20.0f, noLayer3));
       },
       {{kA, 1.5f}, {kB, 3.5f}, {kD, 9.5f}, {kE, 9.8f}}},
      {"raycast stops at max distance",
       [&](auto& w) {
         // The direction has length 2 but the reach stays 3 units, ending at x = 3, short of B at
         // 3.5. Were the direction not normalised, the ray would reach 6 and also hit B and C.
         return From(w.RaycastAll({0, 0}, {2, 0}, 3.0f));
       },
       {{kA, 1.5f}}},
      {"raycast missing",
       [&](auto& w) {
         return From(w.Raycast({0, 2}, right, 20.0f));
       },
       {}},
      {"overlap point on a trigger",
       [&](auto& w) {
         return From(w.OverlapPointAll({4, 0.2f}));
       },
       {{kB, 0}}},
      {"overlap point single",
       [&](auto& w) {
         return From(w.OverlapPoint({4, 0.2f}));
       },
       {{kB, 0}}},
      {"overlap point skipping triggers",
       [&](auto& w) {
         return From(w.OverlapPointAll({4, 0.2f}, noTriggers));
       },
       {}},
      {"overlap point with the world switch off",
       [&](auto& w) {
         w.SetQueriesHitTriggers(false);
         auto r = From(w.OverlapPointAll({4, 0.2f}));
         // All cases share one world, so the switch must go back on; the overlap circle case
         // further down expects the trigger B.
         w.SetQueriesHitTriggers(true);
         return r;
       },
       {}},
      {"overlap point on a disabled collider",
       [&](auto& w) {
         return From(w.OverlapPointAll({8, 0}));
       },
       {}},
      {"overlap point where two overlap",
       [&](auto& w) {
         return From(w.OverlapPointAll({10.1f, 0}));
       },
       {{kD, 0}, {kE, 0}}},
      {"overlap circle",
       [&](auto& w) {
         // The circle spans 2.4 to 3.6 and so dips 0.1 into both A, ending at 2.5, and B, starting
         // at 3.5.
         return From(w.OverlapCircleAll({3, 0}, 0.6f));
       },
       {{kA, 0}, {kB, 0}}},
      {"overlap box",
       [&](auto& w) {
         // The second argument is a full size: the box spans 3.6 to 6.4. Read as half extents it
         // would start at 2.2 and take in A as well.
         return From(w.OverlapBoxAll({5, 0}, {2.8f, 0.2f}, 0.0f));
       },
       {{kB, 0}, {kC, 0}}},
      {"overlap turned box",
       [&](auto& w) {
         // Angles are in degrees, counterclockwise when positive. Turned by -45 the long box
         // slopes down to the right and ends near (4.06, 0.14), inside B. Turned by +45 it would
         // end near (1.94, 0.14), inside A, and unturned it would pass above both.
         return From(w.OverlapBoxAll({3, 1.2f}, {3.0f, 0.2f}, -45.0f));
       },
       {{kB, 0}}},
      {"box cast hit distance",
       [&](auto& w) {
         // The box is 0.5 wide, so its front edge starts at 0.25 and meets A's edge at 1.5 after
         // 1.25.
         return From(w.BoxCast({0, 0}, {0.5f, 0.5f}, 0.0f, right, 20.0f));
       },
       {{kA, 1.25f}}},
      {"box cast upwards",
       [&](auto& w) {
         return From(w.BoxCast({2, -3}, {0.5f, 0.5f}, 0.0f, {0, 1}, 20.0f));
       },
       {{kA, 2.25f}}},
      {"box cast starting inside",
       [&](auto& w) {
         return From(w.BoxCast({2, 0}, {0.5f, 0.5f}, 0.0f, right, 20.0f));
       },
       {{kA, 0.0f}}},
      {"box cast out of reach",
       [&](auto& w) {
         return From(w.BoxCast({0, 0}, {0.5f, 0.5f}, 0.0f, right, 1.0f));
       },
       {}},
      {"circle cast hit distance",
       [&](auto& w) {
         return From(w.CircleCast({0, 0}, 0.25f, right, 20.0f));
       },
       {{kA, 1.25f}}},
      {"circle cast past the layer",
       [&](auto& w) {
         // The circle starts just clear of B, its left side at 4.55 against B's edge at 4.5. With
         // C masked and the collider at 8 disabled, D is next: 9.5 - 0.25 - 4.8 = 4.45.
         return From(w.CircleCast({4.8f, 0}, 0.25f, right, 20.0f, noLayer3));
       },
       {{kD, 4.45f}}},
      {"circle cast missing",
       [&](auto& w) {
         return From(w.CircleCast({0, 2}, 0.25f, right, 20.0f));
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Results got = c.run(world_);
    // Stops the test on a wrong count, since the loop below indexes both lists by the same i.
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].userData, c.expected[i].userData) << "hit " << i;
      EXPECT_NEAR(got[i].distance, c.expected[i].distance, 0.03f) << "hit " << i;
    }
  }
}

TEST_F(Queries, SingleResultIsTheColliderDrawnOnTop) {
  // Lies inside both D and E, so every query below has to choose between them.
  const Vec2 both{10.1f, 0.0f};
  struct Case {
    const char* name;
    // The three numbers are compared from left to right: sorting layer, sorting order, place in
    // the hierarchy. The larger one wins at the first difference.
    std::map<uint64_t, DrawOrder> order;  // empty: no draw order given
    uint64_t expected;
  };
  const std::vector<Case> cases = {
      {"without a draw order the newest", {}, kE},
      {"higher sorting order", {{kD, {0, 5, 0}}, {kE, {0, 0, 9}}}, kD},
      {"higher sorting layer beats order", {{kD, {0, 5, 0}}, {kE, {1, 0, 0}}}, kE},
      {"later in the hierarchy", {{kD, {0, 0, 10}}, {kE, {0, 0, 3}}}, kD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawOrderFn fn;
    // Without an order fn stays empty and the newest collider wins. The map lookup throws for a
    // collider it doesn't list, which holds up because only D and E lie at this point.
    if (!c.order.empty()) fn = [&](ColliderId, uint64_t userData) { return c.order.at(userData); };
    auto point = world_.OverlapPoint(both, {}, fn);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->userData, c.expected);
    auto circle = world_.OverlapCircle(both, 0.05f, {}, fn);
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->userData, c.expected);
    // A camera ray through that screen point crosses the z = 0 plane there.
    auto ray = world_.GetRayIntersection({both.x, both.y, -10.0f}, {0.0f, 0.0f, 2.0f}, 100.0f, {}, fn);
    ASSERT_TRUE(ray);
    EXPECT_EQ(ray->userData, c.expected);
    // The direction has length 2, yet the distance from z = -10 to the plane comes back as 10: it
    // is measured in world units, not in multiples of the direction.
    EXPECT_NEAR(ray->distance, 10.0f, 1e-4f);
  }
  // Two ways to miss at the same x: a reach of 5 ends before the plane 10 away, and a ray parallel
  // to the plane doesn't cross it.
  EXPECT_FALSE(world_.GetRayIntersection({10.1f, 0.0f, -10.0f}, {0.0f, 0.0f, 1.0f}, 5.0f));
  EXPECT_FALSE(world_.GetRayIntersection({10.1f, 0.0f, -10.0f}, {1.0f, 0.0f, 0.0f}, 100.0f));
  EXPECT_FALSE(world_.OverlapPoint({0.0f, 0.0f}));
}

// --- box cast of every hit ---------------------------------------------------------------------------

std::string Describe(const Results& found) {
  std::string out;
  for (const Found& f : found) out += std::to_string(f.userData) + "@" + std::to_string(f.distance) + " ";
  return out;
}

// The size check returns from this helper only, so after a wrong count the calling loop still goes
// on to its next case.
void ExpectHits(const std::vector<RaycastHit>& hits, const Results& expected, const std::string& what) {
  const Results got = From(hits);
  ASSERT_EQ(got.size(), expected.size()) << what << ": got " << Describe(got);
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].userData, expected[i].userData) << what << " #" << i << ": got " << Describe(got);
    EXPECT_NEAR(got[i].distance, expected[i].distance, 0.02f) << what << " #" << i;
  }
}

TEST_F(Queries, BoxCastAllReportsEveryColliderOnTheWayNearestFirst) {
  // A full size, half a unit each way: the front edge runs 0.25 ahead of the centre, so each
  // distance is 0.25 less than a ray's.
  const Vec2 half{0.5f, 0.5f};
  const Vec2 right{1.0f, 0.0f}, left{-1.0f, 0.0f};
  const QueryFilter noTriggers{kAllLayers, 0};
  const QueryFilter notLayer3{~(1u << 3), -1};
  struct Case {
    std::string what;
    // Filled while the table is built, so all casts run before the first comparison, against the
    // unchanged fixture world.
    std::vector<RaycastHit> hits;
    Results expected;
  };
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

TEST_F(Queries, BoxCastAllAgreesWithTheSingleCastOnTheFirstHit) {
  // The starts cover a box with nothing behind it at 0 and nothing ahead at 12, one inside A at 2,
  // and one in the gap after C at 7, so agreement is checked on misses and on a hit at 0 too.
  for (const Vec2 start : {Vec2{0, 0}, Vec2{2, 0}, Vec2{7, 0}, Vec2{12, 0}}) {
    for (const Vec2 dir : {Vec2{1, 0}, Vec2{-1, 0}}) {
      const auto all = world_.BoxCastAll(start, {0.5f, 0.5f}, 0.0f, dir, 20.0f);
      const auto first = world_.BoxCast(start, {0.5f, 0.5f}, 0.0f, dir, 20.0f);
      ASSERT_EQ(all.empty(), !first.has_value()) << start.x << " towards " << dir.x;
      if (first) {
        EXPECT_EQ(all.front().userData, first->userData) << start.x << " towards " << dir.x;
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
    if (upperFirst) world.AddCollider({}, upper, {4.0f, 0.6f});
    world.AddCollider({}, lower, {4.0f, -0.6f});
    if (!upperFirst) world.AddCollider({}, upper, {4.0f, 0.6f});
    ColliderDef capsule;
    capsule.shape = ColliderShape::Capsule;
    capsule.direction = CapsuleDirection::Horizontal;
    capsule.size = {3.0f, 1.0f};
    capsule.userData = kCapsule;
    world.AddCollider({}, capsule, {10.0f, 0.0f});

    // The hits at equal distance must follow creation order, so the expected pair swaps with
    // upperFirst while the positions stay the same.
    const uint64_t made1 = upperFirst ? kA : kB, made2 = upperFirst ? kB : kA;
    // The box is 2 high and reaches from y = -1 to 1, overlapping both boxes. Its front edge at
    // 0.25 meets them at 3.5, and the capsule's rounded end at 10 - 1.5 = 8.5, giving 8.25.
    ExpectHits(world.BoxCastAll({0, 0}, {0.5f, 2.0f}, 0.0f, {1, 0}, 20.0f),
               {{made1, 3.25f}, {made2, 3.25f}, {kCapsule, 8.25f}},
               upperFirst ? "upper box made first" : "lower box made first");
  }
}

}  // namespace
}  // namespace engine::physics
