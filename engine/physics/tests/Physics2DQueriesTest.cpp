// Physics2D queries over the running world's components.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/TestWorld.h"

namespace engine::physics {
namespace {

// A miss becomes an empty string, so tests can compare a null collider like any other result.
std::string NameOf(const Collider2D* c) { return c ? c->objectName() : std::string(); }
// Keeps the order of the hits, so comparing the lists also checks how the query sorted them.
std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
  std::vector<std::string> out;
  for (const auto& h : hits) out.push_back(NameOf(h.collider));
  return out;
}

// Carries just an origin and a direction. GetRayIntersection is also called with the camera's own
// ray and with two separate vectors.
struct CameraRay {
  Vec3 origin, direction;
};

// Along the x axis: A (box on a static body) at 2, B (trigger) at 4, C (circle, layer 3) at 6, and two
// overlapping boxes D and E around 10 (E created later, so drawn over D).
class Physics2DQueries : public engine::testing::WorldTest {
 protected:
  // The expected distances rest on the default shapes: boxes one unit wide and a circle of radius
  // 0.5. A thus spans 1.5 to 2.5, B 3.5 to 4.5, C 5.5 to 6.5, D 9.5 to 10.5 and E 9.8 to 10.8. The
  // closing step runs before any test makes a query.
  void SetUp() override {
    SceneObject* a = Place("A", 2.0f);
    a->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    a->AddComponent<BoxCollider2D>();
    Place("B", 4.0f)->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    SceneObject* c = Place("C", 6.0f);
    c->SetLayer(3);
    c->AddComponent<CircleCollider2D>();
    d = Place("D", 10.0f);
    d->AddComponent<BoxCollider2D>();
    e = Place("E", 10.3f);
    e->AddComponent<BoxCollider2D>();
    world.Step();
  }
  // The providers set by tests capture the fixture, so they must be cleared before it is
  // destroyed. Doing it here covers tests that stop early too.
  void TearDown() override { Physics2D::SetSortingKeyProvider({}); }

  SceneObject* Place(const std::string& name, float x) {
    SceneObject* o = world.Create(name);
    o->transform().SetPosition(Vec3(x, 0.0f, 0.0f));
    return o;
  }

  SceneObject *d = nullptr, *e = nullptr;
};

TEST_F(Physics2DQueries, RaysOverlapsAndCasts) {
  const RaycastHit2D first = Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f});
  EXPECT_EQ(NameOf(first.collider), "A");
  // A's centre at 2 minus its half width of 0.5.
  EXPECT_NEAR(first.distance, 1.5f, 1e-4f);
  EXPECT_NE(first.rigidbody, nullptr);
  EXPECT_NEAR(first.normal.x, -1.0f, 1e-4f);

  // The length of 8 ends the ray before D, whose near side is at 9.5. B is listed because triggers
  // count as hits by default.
  EXPECT_EQ(Names(Physics2D::RaycastAll({0.0f, 0.0f}, {1.0f, 0.0f}, 8.0f)), (std::vector<std::string>{"A", "B", "C"}));
  // The mask has all bits set but bit 3, which leaves out C's layer.
  EXPECT_EQ(Names(Physics2D::RaycastAll({0.0f, 0.0f}, {1.0f, 0.0f}, 8.0f, ~(1u << 3))),
            (std::vector<std::string>{"A", "B"}));
  // Cast from the right, the ray meets E's side at 10.8 before D's at 10.5, so the order follows
  // distance and not creation.
  EXPECT_EQ(Names(Physics2D::RaycastAll({12.0f, 0.0f}, {-1.0f, 0.0f}, 4.0f)), (std::vector<std::string>{"E", "D"}));

  EXPECT_EQ(NameOf(Physics2D::OverlapPoint({4.0f, 0.0f})), "B");
  Physics2D::SetQueriesHitTriggers(false);
  EXPECT_EQ(Physics2D::OverlapPoint({4.0f, 0.0f}), nullptr);
  EXPECT_EQ(NameOf(Physics2D::Raycast({3.0f, 0.0f}, {1.0f, 0.0f}).collider), "C");
  // Switched back on because the circle overlap below counts B, a trigger, as one of its two hits.
  Physics2D::SetQueriesHitTriggers(true);

  // The circle covers x from 1.9 to 4.1, which reaches into A and B but not C.
  EXPECT_EQ(Physics2D::OverlapCircleAll({3.0f, 0.0f}, 1.1f).size(), 2u);
  EXPECT_EQ(NameOf(Physics2D::OverlapBox({6.0f, 0.0f}, {0.2f, 0.2f}, 45.0f)), "C");
  EXPECT_EQ(Physics2D::OverlapBox({6.0f, 0.0f}, {0.2f, 0.2f}, 45.0f, 1u << 0), nullptr);

  const RaycastHit2D swept = Physics2D::BoxCast({0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f, {1.0f, 0.0f});
  EXPECT_EQ(NameOf(swept.collider), "A");
  // The swept box's front starts at 0.5 and meets A at 1.5, so the distance is the travel of the
  // box, not the gap from its centre.
  EXPECT_NEAR(swept.distance, 1.0f, 0.02f);
  const RaycastHit2D rolled = Physics2D::CircleCast({6.0f, 3.0f}, 0.25f, {0.0f, -1.0f}, 5.0f);
  EXPECT_EQ(NameOf(rolled.collider), "C");
  // Start height 3, less the cast radius 0.25 and C's radius 0.5, gives 2.25.
  EXPECT_NEAR(rolled.distance, 2.25f, 0.02f);
}

TEST_F(Physics2DQueries, ABoxCastReportsEveryComponentColliderNearestFirst) {
  EXPECT_EQ(Names(Physics2D::BoxCastAll({0.0f, 0.0f}, {0.5f, 0.5f}, 0.0f, {1.0f, 0.0f})),
            (std::vector<std::string>{"A", "B", "C", "D", "E"}));
  // The front of the box moves from 0.25 to 4.25: past B's near side at 3.5, short of C's at 5.5.
  const auto hits = Physics2D::BoxCastAll({0.0f, 0.0f}, {0.5f, 0.5f}, 0.0f, {1.0f, 0.0f}, 4.0f);
  ASSERT_EQ(Names(hits), (std::vector<std::string>{"A", "B"}));
  EXPECT_NEAR(hits[0].distance, 1.25f, 0.02f);
  EXPECT_NE(hits[0].rigidbody, nullptr);
  EXPECT_EQ(hits[1].rigidbody, nullptr) << "B has no body of its own";
  // The front moves left from 11.75 to 3.75, so it meets B's right side at 4.5 but never gets to
  // A. C lies in the way and is masked out.
  EXPECT_EQ(Names(Physics2D::BoxCastAll({12.0f, 0.0f}, {0.5f, 0.5f}, 0.0f, {-1.0f, 0.0f}, 8.0f, ~(1u << 3))),
            (std::vector<std::string>{"E", "D", "B"}));
  // A disabled collider drops out.
  d->GetComponent<BoxCollider2D>()->SetEnabled(false);
  world.Step();
  EXPECT_EQ(Names(Physics2D::BoxCastAll({8.0f, 0.0f}, {0.5f, 0.5f}, 0.0f, {1.0f, 0.0f}, 4.0f)),
            (std::vector<std::string>{"E"}));
}

TEST_F(Physics2DQueries, TheThreeDimensionalGravityIsApartFromTheTwoDimensionalOne) {
  const Vec3 standard{0.0f, -9.81f, 0.0f};
  EXPECT_EQ(Physics::gravity(), standard);
  EXPECT_NEAR(glm::length(Physics::gravity()), 9.81f, 1e-5f);
  Physics2D::SetGravity({0.0f, -2.0f});
  EXPECT_EQ(Physics::gravity(), standard) << "the 2D setting leaves the 3D value alone";
  Physics::SetGravity({0.0f, -20.0f, 0.0f});
  EXPECT_EQ(Physics::gravity(), Vec3(0.0f, -20.0f, 0.0f));
  EXPECT_EQ(Physics2D::gravity(), Vec2(0.0f, -2.0f)) << "the 3D setting leaves the 2D world alone";
  // NaN compares unequal even to itself, so the equality check below would fail if any of this
  // value had been stored.
  Physics::SetGravity({0.0f, NAN, 0.0f});
  EXPECT_EQ(Physics::gravity(), Vec3(0.0f, -20.0f, 0.0f)) << "a value that is not finite is refused";

  // Bodies fall by the 2D gravity only: 2 m/s^2 over one second is about 1 m.
  SceneObject* dropped = Place("Dropped", -5.0f);
  dropped->AddComponent<Rigidbody2D>();
  dropped->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
  world.RunFor(1.0);
  // From rest, half of 2 * 1² is 1. The tolerance covers the error of fixed-step integration; the
  // 3D value of -20 would have given about 10.
  EXPECT_NEAR(dropped->transform().position().y, -1.0f, 0.1f);
}

// A plain TEST without the fixture, since the fixture's own world would keep a runtime alive
// during the check made between the two worlds.
TEST(PhysicsSettings, EveryRuntimeStartsFromTheStandardGravity) {
  {
    engine::testing::TestWorld first;
    Physics::SetGravity({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(Physics::gravity(), Vec3(1.0f, 2.0f, 3.0f));
  }
  EXPECT_EQ(Physics::gravity(), Physics::kDefaultGravity) << "no runtime: the default";
  engine::testing::TestWorld second;
  EXPECT_EQ(Physics::gravity(), Physics::kDefaultGravity);
}

TEST_F(Physics2DQueries, TheSingleOverlapIsTheColliderDrawnOnTop) {
  // Inside both D, which ends at 10.5, and E, which begins at 9.8.
  const Vec2 both{10.15f, 0.0f};
  EXPECT_EQ(Physics2D::OverlapPointAll(both).size(), 2u);
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint(both)), "E") << "later in the hierarchy is on top";
  // Moves E ahead of D among its siblings, so D is now the later one and counts as on top.
  e->SetSiblingIndex(0);
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint(both)), "D");
  // A child is drawn over its parent.
  e->SetParent(d);
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint(both)), "E");
  // Sorting order beats hierarchy, sorting layer beats sorting order.
  Physics2D::SetSortingKeyProvider([&](const SceneObject& o) -> std::optional<SortingKey2D> {
    // The key holds the sorting layer first, then the order. Both objects share layer 0, so D's 5
    // beats E's 1 although E is now D's child.
    if (&o == d) return SortingKey2D{0, 5};
    if (&o == e) return SortingKey2D{0, 1};
    return std::nullopt;
  });
  EXPECT_EQ(NameOf(Physics2D::OverlapCircle(both, 0.1f)), "D");
  Physics2D::SetSortingKeyProvider([&](const SceneObject& o) -> std::optional<SortingKey2D> {
    if (&o == d) return SortingKey2D{0, 5};
    // E's layer 1 wins even though its order of 0 is below D's 5.
    if (&o == e) return SortingKey2D{1, 0};
    return std::nullopt;
  });
  EXPECT_EQ(NameOf(Physics2D::OverlapBox(both, {0.1f, 0.1f}, 0.0f)), "E");
}

TEST_F(Physics2DQueries, ACameraRayHitsTheColliderDrawnWhereItCrossesThePlane) {
  // Orthographic: straight along +z from in front of the plane.
  const RaycastHit2D hit = Physics2D::GetRayIntersection(CameraRay{{10.15f, 0.0f, -10.0f}, {0.0f, 0.0f, 1.0f}});
  EXPECT_EQ(NameOf(hit.collider), "E");
  // The distance is measured along the ray: from z = -10 to the plane at z = 0.
  EXPECT_NEAR(hit.distance, 10.0f, 1e-4f);
  // Perspective: a slanted ray from a camera at x = 0 reaching x = 2 on the plane.
  EXPECT_EQ(NameOf(Physics2D::GetRayIntersection(Vec3(0.0f, 0.0f, -10.0f), Vec3(0.2f, 0.0f, 1.0f)).collider), "A");
  // x = 3 falls in the gap between A, ending at 2.5, and B, starting at 3.5. The result converts
  // to false when nothing is hit.
  EXPECT_FALSE(Physics2D::GetRayIntersection(CameraRay{{3.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 1.0f}}));
  // The same ray as the first one, but its limit of 5 ends halfway to the plane.
  EXPECT_FALSE(Physics2D::GetRayIntersection(CameraRay{{10.15f, 0.0f, -10.0f}, {0.0f, 0.0f, 1.0f}}, 5.0f));
}

TEST_F(Physics2DQueries, AScreenPointThroughTheCameraHitsTheColliderDrawnThere) {
  SceneObject* eye = world.Create("Camera");
  eye->transform().SetPosition(Vec3(8.0f, 0.0f, -10.0f));
  auto* camera = eye->AddComponent<Camera>();
  for (auto [at, expected] : {std::pair{Vec2(10.15f, 0.0f), "E"}, std::pair{Vec2(2.0f, 0.2f), "A"},
                              std::pair{Vec2(3.0f, 0.0f), ""}}) {
    // The point goes to the screen and back through the same camera, so the test needs no fixed
    // pixel values and does not depend on the view size.
    const Vec3 screen = camera->WorldToScreenPoint(Vec3(at, 0.0f));
    EXPECT_EQ(NameOf(Physics2D::GetRayIntersection(camera->ScreenPointToRay(Vec2(screen))).collider), expected)
        << "screen point " << screen.x << ", " << screen.y;
  }
}

TEST_F(Physics2DQueries, LayerMatrixAndGravityReachTheWorld) {
  Physics2D::IgnoreLayerCollision(3, 8);
  // Asked with the layers swapped, to check that the setting holds in both directions.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 3));
  Physics2D::SetGravity({0.0f, -2.0f});
  SceneObject* dropped = Place("Dropped", 6.0f);
  // Place puts objects at y = 0, which is inside C here, so the ball is lifted above it before it
  // gets its body and collider.
  dropped->transform().SetPosition(Vec3(6.0f, 2.0f, 0.0f));
  dropped->SetLayer(8);
  dropped->AddComponent<Rigidbody2D>();
  dropped->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
  world.RunFor(2.0);
  // In 2 seconds at 2 units per second squared the ball falls 4, from y = 2 to about -2. Had C
  // stopped it, it would rest near 0.7, the sum of the two radii.
  EXPECT_LT(dropped->transform().position().y, -1.0f) << "falls through C, whose layer it ignores";
}

}  // namespace
}  // namespace engine::physics
