/*
 * Checks how collider definitions become physics shapes: outlines are cut into convex pieces, and
 * built colliders are probed for the points they contain, their bounds, the bodies they stop and
 * the contacts they keep. Area and Convex judge the pieces independently of the code that cuts
 * them. The remaining tests add definitions to a PhysicsWorld2D and read the outcome back through
 * queries, log lines or step events.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/ShapeBuilder2D.h"

namespace engine::physics {
namespace {

// Shoelace sum, signed: positive for counterclockwise outlines and negative for clockwise ones.
// The clockwise unit square in the table below gives -1.
float Area(const std::vector<Vec2>& p) {
  float a = 0.0f;
  for (size_t i = 0; i < p.size(); ++i)
    a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
  return 0.5f * a;
}

// Demands a strict left turn at each corner, so a clockwise outline, a repeated point or three
// points in a line also return false.
bool Convex(const std::vector<Vec2>& p) {
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) <= 0.0f) return false;
  }
  return true;
}

TEST(ConvexPieces, SplitsOutlinesIntoBox2DSizedConvexPiecesCoveringTheArea) {
  struct Case {
    const char* name;
    std::vector<Vec2> outline;
    // An upper limit, not an exact count, which leaves the cutting free to change. The L has one
    // inward corner, so two pieces are enough; the star has five, so six are.
    size_t maxPieces;
  };
  std::vector<Vec2> circle;
  for (int i = 0; i < 20; ++i) circle.push_back({std::cos(i * 0.1f * kPi), std::sin(i * 0.1f * kPi)});
  const std::vector<Case> cases = {
      {"convex square, clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1},
      {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2},
      {"twenty-sided circle", circle, 4},
      {"star",
       {{0, 3},
        {1, 1},
        {3, 1},
        {1.5f, -0.5f},
        {2, -3},
        {0, -1.5f},
        {-2, -3},
        {-1.5f, -0.5f},
        {-3, 1},
        {-1, 1}},
       6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto pieces = ConvexPieces(c.outline);
    ASSERT_FALSE(pieces.empty());
    EXPECT_LE(pieces.size(), c.maxPieces);
    float total = 0.0f;
    for (const auto& piece : pieces) {
      // Box2D polygons hold at most 8 vertices by default, which is why even the convex
      // twenty-sided outline has to be cut.
      EXPECT_LE(piece.size(), 8u);
      EXPECT_TRUE(Convex(piece));
      // Signed on purpose: a clockwise piece would lower the total. The outline itself may run
      // either way, hence the absolute value below.
      total += Area(piece);
    }
    EXPECT_NEAR(total, std::abs(Area(c.outline)), 1e-4f);
  }
  EXPECT_TRUE(ConvexPieces({{0, 0}, {1, 1}}).empty());
  EXPECT_TRUE(ConvexPieces({{0, 0}, {1, 0}, {2, 0}}).empty()) << "no area";
  EXPECT_TRUE(ConvexPieces({{0, 0}, {2, 2}, {2, 0}, {0, 2}}).empty()) << "self-crossing";
}

TEST(Shapes, CollidersCoverTheirOutlines) {
  PhysicsWorld2D world;
  struct Probe {
    Vec2 point;
    bool inside;
  };
  struct Case {
    const char* name;
    ColliderDef def;
    std::vector<Probe> probes;
    Rect bounds;
  };
  ColliderDef box;
  box.size = {2.0f, 1.0f};
  box.offset = {1.0f, 0.0f};
  // The box turns about its own centre and the offset doesn't turn with it: 2 by 1 at (1, 0)
  // becomes 1 wide and 2 high, spanning x 0.5 to 1.5 and y -1 to 1. The probe at (1.9, 0) would be
  // inside if the angle were ignored.
  box.angle = 90.0f;
  ColliderDef circle;
  circle.shape = ColliderShape::Circle;
  circle.radius = 0.5f;
  circle.offset = {0.0f, 1.0f};
  ColliderDef capsule;
  capsule.shape = ColliderShape::Capsule;
  capsule.size = {1.0f, 3.0f};
  ColliderDef lying = capsule;
  lying.direction = CapsuleDirection::Horizontal;
  lying.size = {3.0f, 1.0f};
  ColliderDef ell;
  ell.shape = ColliderShape::Polygon;
  ell.points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  const std::vector<Case> cases = {
      {"turned box with offset",
       box,
       {{{1.0f, 0.9f}, true}, {{1.9f, 0.0f}, false}},
       Rect(0.5f, -1.0f, 1.0f, 2.0f)},
      {"circle with offset",
       circle,
       {{{0.0f, 1.45f}, true}, {{0.4f, 1.4f}, false}},
       Rect(-0.5f, 0.5f, 1.0f, 1.0f)},
      {"upright capsule",
       capsule,
       {{{0.0f, 1.45f}, true}, {{0.45f, 1.45f}, false}, {{0.45f, 0.0f}, true}},
       Rect(-0.5f, -1.5f, 1.0f, 3.0f)},
      {"lying capsule",
       lying,
       {{{1.45f, 0.0f}, true}, {{1.45f, 0.45f}, false}},
       Rect(-1.5f, -0.5f, 3.0f, 1.0f)},
      {"concave polygon",
       ell,
       {{{1.5f, 0.5f}, true}, {{0.5f, 1.5f}, true}, {{1.5f, 1.5f}, false}},
       Rect(0, 0, 2, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ColliderId id = world.AddCollider({}, c.def);
    // The outside probes for the circle, the capsules and the concave polygon lie within the
    // bounds, in a corner or the notch, so a collider that merely filled its bounding box would
    // fail.
    for (const Probe& p : c.probes)
      EXPECT_EQ(world.ColliderContainsPoint(id, p.point), p.inside) << p.point.x << "," << p.point.y;
    const Rect r = world.GetColliderBounds(id);
    // Box2D pads polygons with a thin skin.
    EXPECT_NEAR(r.x, c.bounds.x, 0.02f);
    EXPECT_NEAR(r.y, c.bounds.y, 0.02f);
    // Twice the tolerance of the position, as the skin adds to both sides.
    EXPECT_NEAR(r.width, c.bounds.width, 0.04f);
    EXPECT_NEAR(r.height, c.bounds.height, 0.04f);
    world.RemoveCollider(id);
  }
}

// Box2D chains collide on one side only; edges here stop bodies from either side.
TEST(Shapes, EdgeChainsStopBodiesFromBothSides) {
  for (float side : {1.0f, -1.0f}) {
    SCOPED_TRACE(side);
    PhysicsWorld2D world;
    // For side -1 gravity points up and the ball starts below the edge, so the same chain is met
    // from its other side.
    world.SetGravity({0.0f, -9.81f * side});
    ColliderDef edge;
    edge.shape = ColliderShape::Edge;
    edge.points = {{3.0f, 0.0f}, {0.0f, 0.0f}, {-3.0f, 0.2f}};
    world.AddCollider({}, edge);
    BodyDef bd;
    bd.position = {1.0f, 2.0f * side};
    const BodyId ball = world.CreateBody(bd);
    ColliderDef c;
    c.shape = ColliderShape::Circle;
    c.radius = 0.25f;
    world.AddCollider(ball, c);
    for (int i = 0; i < 100; ++i) world.Step(kDefaultFixedStep);
    // The ball comes down at x = 1, on the flat stretch from 0 to 3, and rests one radius away
    // from the line.
    EXPECT_NEAR(world.GetPosition(ball).y, 0.25f * side, 0.02f);
  }
}

TEST(Shapes, UnusableDefinitionsWarnAndLeaveAnEmptyCollider) {
  PhysicsWorld2D world;
  LogCapture log;
  ColliderDef line;
  line.shape = ColliderShape::Polygon;
  line.points = {{0, 0}, {1, 1}};
  ColliderDef dot;
  dot.shape = ColliderShape::Circle;
  dot.radius = 0.0f;
  ColliderDef flat;
  flat.size = {1.0f, 0.0f};
  ColliderDef single;
  single.shape = ColliderShape::Edge;
  single.points = {{0, 0}, {0, 0}};
  // Two points, a zero radius, a zero height and an edge of no length: each still yields a valid
  // id and logs one warning, hence the count of 4.
  for (const ColliderDef& def : {line, dot, flat, single}) {
    const ColliderId id = world.AddCollider({}, def);
    EXPECT_TRUE(world.IsValid(id));
  }
  EXPECT_EQ(log.Count("collider has no shape"), 4u);
  // All four sit at the origin, so an empty result shows they have no shape. This must come before
  // badLayer is added, whose default box would be found here.
  EXPECT_TRUE(world.OverlapCircleAll({0.0f, 0.0f}, 2.0f).empty());
  ColliderDef badLayer;
  badLayer.layer = 40;
  const ColliderId id = world.AddCollider({}, badLayer);
  // A layer out of range falls back to 0 and the collider is kept.
  EXPECT_EQ(world.GetColliderDef(id)->layer, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "outside 0-31"));
  world.Step(kDefaultFixedStep);
}

TEST(Shapes, ReshapingKeepsTouchingPairsAsStays) {
  PhysicsWorld2D world;
  ColliderDef target;
  target.isTrigger = true;
  target.userData = 1;
  const ColliderId trigger = world.AddCollider({}, target);
  ColliderDef pieceDef;
  pieceDef.size = {0.5f, 0.5f};
  const ColliderId piece = world.AddCollider({}, pieceDef, {0.2f, 0.0f});
  ASSERT_EQ(world.Step(kDefaultFixedStep).size(), 1u);
  target.size = {3.0f, 3.0f};
  // The trigger grows from 1 to 3 units while the piece, spanning -0.05 to 0.45, stays inside. The
  // pair must carry on as one Stay, with no Exit or fresh Enter from the change of shape.
  world.SetColliderShape(trigger, target);
  const auto events = world.Step(kDefaultFixedStep);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].phase, ContactPhase::Stay);
  // The piece now spans 0.95 to 1.45, beyond the old edge at 0.5 but within the new one at 1.5, so
  // a Stay proves that the new shape is in use.
  world.SetColliderPose(piece, {1.2f, 0.0f}, 0.0f);  // only inside the grown trigger
  ASSERT_EQ(world.Step(kDefaultFixedStep).size(), 1u);
  EXPECT_EQ(world.Events()[0].phase, ContactPhase::Stay);
}

}  // namespace
}  // namespace engine::physics
