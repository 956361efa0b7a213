/*
 * Checks PhysicsWorld2D directly through body and collider handles, without scene objects. The
 * tests build a fresh world, add bodies with AddBox, advance it with Simulate or Step, and compare
 * poses, velocities and masses with values worked out by hand. Those values rest on a fixed step
 * of 0.02 seconds, so 50 steps make one second. Gravity or drag is switched off where it would
 * blur the motion being measured.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine::physics {
namespace {

constexpr float kDt = kDefaultFixedStep;

void Simulate(PhysicsWorld2D& world, int steps) {
  for (int i = 0; i < steps; ++i) world.Step(kDt);
}

// Leaves the collider's shape at its default, which the tests count on being a box: a 2x2 one is
// expected to have an area of 4.
BodyId AddBox(PhysicsWorld2D& world, BodyDef def, Vec2 size = {1.0f, 1.0f}, int layer = 0) {
  const BodyId id = world.CreateBody(def);
  ColliderDef c;
  c.size = size;
  c.layer = layer;
  world.AddCollider(id, c);
  return id;
}

TEST(Bodies, TeleportKeepsVelocities) {
  PhysicsWorld2D world;
  world.SetGravity({0.0f, 0.0f});
  BodyDef def;
  def.velocity = {2.0f, 1.0f};
  def.angularVelocity = 90.0f;
  def.angularDrag = 0.0f;
  const BodyId b = AddBox(world, def);
  Simulate(world, 5);
  world.SetPose(b, {5.0f, 5.0f}, 30.0f);
  // Read before any step, so the new pose has to be visible at once.
  EXPECT_EQ(world.GetPosition(b), Vec2(5.0f, 5.0f));
  EXPECT_NEAR(world.GetAngle(b), 30.0f, 1e-4f);
  world.Step(kDt);
  EXPECT_NEAR(world.GetVelocity(b).x, 2.0f, 1e-4f);
  EXPECT_NEAR(world.GetVelocity(b).y, 1.0f, 1e-4f);
  // One step of 0.02 s moves the body by 2 * 0.02 from x = 5; the angle below likewise goes from
  // 30 to 30 + 90 * 0.02 = 31.8.
  EXPECT_NEAR(world.GetPosition(b).x, 5.04f, 1e-4f);
  EXPECT_NEAR(world.GetAngularVelocity(b), 90.0f, 1e-3f);
  EXPECT_NEAR(world.GetAngle(b), 31.8f, 1e-3f);
}

TEST(Bodies, AngularVelocityIsDegreesPerSecond) {
  PhysicsWorld2D world;
  world.SetGravity({0.0f, 0.0f});
  BodyDef def;
  def.angularDrag = 0.0f;
  const BodyId b = AddBox(world, def);
  world.SetAngularVelocity(b, 90.0f);
  Simulate(world, 50);
  EXPECT_NEAR(world.GetAngle(b), 90.0f, 0.01f);
}

TEST(Bodies, SwitchesBetweenDynamicAndKinematic) {
  PhysicsWorld2D world;
  BodyDef def;
  def.mass = 3.0f;
  const BodyId b = AddBox(world, def);
  Simulate(world, 10);
  const float falling = world.GetVelocity(b).y;
  // Ten steps of gravity give about -1.96, so -1 leaves room while still proving the fall began.
  ASSERT_LT(falling, -1.0f);
  world.SetBodyType(b, BodyType::Kinematic);
  Simulate(world, 10);
  // The velocity survives the change of type, so an unchanged value means gravity added nothing in
  // these ten steps.
  EXPECT_FLOAT_EQ(world.GetVelocity(b).y, falling) << "kinematic bodies ignore gravity";
  world.SetBodyType(b, BodyType::Dynamic);
  // Box2D keeps no mass for a kinematic body, so the 3 set at creation has to be put back on the
  // return to dynamic.
  EXPECT_FLOAT_EQ(world.GetMass(b), 3.0f);
  Simulate(world, 10);
  EXPECT_LT(world.GetVelocity(b).y, falling - 1.0f);
}

TEST(Bodies, MovePositionReachesTheTargetInOneStep) {
  PhysicsWorld2D world;
  BodyDef def;
  def.type = BodyType::Kinematic;
  const BodyId mover = AddBox(world, def);
  // A dynamic box in the way gets pushed, since the move is a velocity for that step.
  BodyDef boxDef;
  // This box spans x 1.35 to 1.85. The mover's front face goes from 0.5 to 1.5, so it ends up 0.15
  // into where the box stood.
  boxDef.position = {1.6f, 0.0f};
  boxDef.gravityScale = 0.0f;
  const BodyId box = AddBox(world, boxDef, {0.5f, 0.5f});
  world.MovePosition(mover, {1.0f, 0.0f});
  world.MoveRotation(mover, 10.0f);
  world.Step(kDt);
  EXPECT_EQ(world.GetPosition(mover), Vec2(1.0f, 0.0f));
  EXPECT_NEAR(world.GetAngle(mover), 10.0f, 1e-4f);
  // The velocity that carried the body, 1 unit in 0.02 s or 50 units per second, must be gone once
  // the step is over.
  EXPECT_EQ(world.GetVelocity(mover), Vec2(0.0f, 0.0f));
  Simulate(world, 2);
  EXPECT_GT(world.GetVelocity(box).x, 1.0f);
  EXPECT_EQ(world.GetPosition(mover), Vec2(1.0f, 0.0f)) << "no move requested, no motion";
}

TEST(Bodies, MassForcesAndTorque) {
  PhysicsWorld2D world;
  world.SetGravity({0.0f, 0.0f});
  BodyDef def;
  def.angularDrag = 0.0f;
  const BodyId b = AddBox(world, def, {2.0f, 2.0f});
  EXPECT_FLOAT_EQ(world.GetMass(b), 1.0f) << "mass is set, not taken from the collider's area";
  world.SetMass(b, 4.0f);
  world.AddForce(b, {8.0f, 0.0f}, ForceMode::Impulse);
  // An impulse changes velocity by J / m, here 8 / 4 = 2, and shows without a step.
  EXPECT_NEAR(world.GetVelocity(b).x, 2.0f, 1e-5f);
  // A 2x2 box of mass 4: I = m (w^2 + h^2) / 12 = 8/3; a positive impulse turns counter-clockwise.
  world.AddTorque(b, 8.0f / 3.0f, ForceMode::Impulse);
  // An impulse equal to the inertia gives 1 radian per second, which the world reports in degrees.
  EXPECT_NEAR(world.GetAngularVelocity(b), kRad2Deg, 1e-3f);
  // A steady force over one second: dv = F t / m.
  world.SetVelocity(b, {0.0f, 0.0f});
  for (int i = 0; i < 50; ++i) {
    // Added anew before each step because a force acts for one step only. Over the full second
    // this gives 4 * 1 / 4 = 1.
    world.AddForce(b, {0.0f, 4.0f});
    world.Step(kDt);
  }
  EXPECT_NEAR(world.GetVelocity(b).y, 1.0f, 1e-3f);

  world.SetUseAutoMass(b, true);
  EXPECT_NEAR(world.GetMass(b), 4.0f, 1e-4f) << "density 1 over an area of 4";
  world.SetMass(b, 0.0f);
  EXPECT_NEAR(world.GetMass(b), 4.0f, 1e-4f) << "a non-positive mass is refused";
}

TEST(Bodies, ConstraintsFreezeTheirAxes) {
  // Pairs a set of constraint bits with the motions that must still happen under it.
  struct Case {
    const char* name;
    uint32_t constraints;
    bool movesX, movesY, turns;
  };
  const std::vector<Case> cases = {
      {"free", kConstraintsNone, true, true, true},
      {"freeze x", kFreezePositionX, false, true, true},
      {"freeze y", kFreezePositionY, true, false, true},
      {"freeze rotation", kFreezeRotation, true, true, false},
      {"freeze position", kFreezePosition, false, false, true},
      {"freeze all", kFreezeAll, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld2D world;
    BodyDef def;
    def.position = {1.0f, 2.0f};
    def.constraints = c.constraints;
    const BodyId b = AddBox(world, def);
    // This drives x and the torque drives the spin, while gravity drives y. With mass 1, half a
    // second at speed 3 covers 1.5 units, far above the 0.1 threshold.
    world.AddForce(b, {3.0f, 0.0f}, ForceMode::Impulse);
    world.AddTorque(b, 1.0f, ForceMode::Impulse);
    Simulate(world, 25);
    // Comparing with the flag tests both ways: a free axis has to move and a frozen one has to
    // stay.
    EXPECT_EQ(std::abs(world.GetPosition(b).x - 1.0f) > 0.1f, c.movesX);
    EXPECT_EQ(std::abs(world.GetPosition(b).y - 2.0f) > 0.1f, c.movesY);
    EXPECT_EQ(std::abs(world.GetAngle(b)) > 1.0f, c.turns);
    // A teleport moves the frozen body and the freeze holds at the new place.
    world.SetPosition(b, {-4.0f, 0.0f});
    Simulate(world, 10);
    // Free axes keep drifting after the teleport, so only the frozen ones have a known place.
    if (!c.movesX) {
      EXPECT_NEAR(world.GetPosition(b).x, -4.0f, 0.01f);
    }
    if (!c.movesY) {
      EXPECT_NEAR(world.GetPosition(b).y, 0.0f, 0.01f);
    }
  }
}

TEST(Bodies, GravityScaleAndDrag) {
  PhysicsWorld2D world;
  EXPECT_EQ(world.Gravity(), Vec2(0.0f, -9.81f));
  BodyDef def;
  const BodyId normal = AddBox(world, def);
  // The same definition is changed and reused, and each body has what it held when created.
  // Spacing them 3 apart keeps the unit boxes from touching.
  def.position.x = 3.0f;
  def.gravityScale = 2.0f;
  const BodyId doubled = AddBox(world, def);
  def.position.x = 6.0f;
  def.gravityScale = 0.0f;
  const BodyId floating = AddBox(world, def);
  def.position.x = 9.0f;
  def.gravityScale = 1.0f;
  def.linearDrag = 5.0f;
  const BodyId dragged = AddBox(world, def);
  Simulate(world, 50);
  EXPECT_NEAR(world.GetVelocity(normal).y, -9.81f, 0.01f);
  EXPECT_NEAR(world.GetVelocity(doubled).y, -19.62f, 0.02f);
  EXPECT_EQ(world.GetPosition(floating).y, 0.0f);
  // Drag 5 levels the fall off near g / drag = 9.81 / 5, about 1.96 units per second.
  EXPECT_GT(world.GetVelocity(dragged).y, -2.5f);
  world.SetGravity({0.0f, 0.0f});
  const Vec2 v = world.GetVelocity(normal);
  Simulate(world, 5);
  EXPECT_EQ(world.GetVelocity(normal), v);
}

TEST(Bodies, NotSimulatedBodiesStayAndAreNotHit) {
  PhysicsWorld2D world;
  const BodyId b = AddBox(world, {});
  world.SetSimulated(b, false);
  Simulate(world, 10);
  EXPECT_EQ(world.GetPosition(b), Vec2(0.0f, 0.0f));
  EXPECT_TRUE(world.OverlapPointAll({0.0f, 0.0f}).empty());
  world.SetSimulated(b, true);
  EXPECT_EQ(world.OverlapPointAll({0.0f, 0.0f}).size(), 1u);
  Simulate(world, 10);
  // Ten steps of free fall cover about 0.2 units, so the body must be moving again right after the
  // switch.
  EXPECT_LT(world.GetPosition(b).y, -0.1f);
}

TEST(Bodies, LayerMatrixLetsBodiesPass) {
  PhysicsWorld2D world;
  world.IgnoreLayerCollision(1, 20);
  // Set as (1, 20) and read as (20, 1): the matrix has to be symmetric.
  EXPECT_TRUE(world.GetIgnoreLayerCollision(20, 1));
  EXPECT_FALSE(world.GetIgnoreLayerCollision(1, 1));
  EXPECT_EQ(world.LayerCollisionMask(1), ~(1u << 20));
  BodyDef floorDef;
  floorDef.type = BodyType::Static;
  AddBox(world, floorDef, {20.0f, 1.0f}, 20);
  BodyDef def;
  def.position = {0.0f, 2.0f};
  const BodyId passes = AddBox(world, def, {1.0f, 1.0f}, 1);
  def.position.x = 3.0f;
  const BodyId lands = AddBox(world, def, {1.0f, 1.0f}, 2);
  Simulate(world, 100);
  // Two seconds of free fall cover nearly 20 units, so a box that is not stopped ends far below
  // this line.
  EXPECT_LT(world.GetPosition(passes).y, -2.0f);
  // The floor's top is at 0.5 and the box is 0.5 from centre to bottom, so it rests at 1.
  EXPECT_NEAR(world.GetPosition(lands).y, 1.0f, 0.05f);
  // Turning the pair back on separates them again at the next contact search.
  world.IgnoreLayerCollision(1, 20, false);
  world.SetPose(passes, {0.0f, 2.0f}, 0.0f);
  // SetPose keeps the velocity, and after two seconds of falling that is about 19.6 units per
  // second.
  world.SetVelocity(passes, {0.0f, 0.0f});
  Simulate(world, 100);
  EXPECT_NEAR(world.GetPosition(passes).y, 1.0f, 0.05f);
}

TEST(Bodies, StaleHandlesAreHarmless) {
  PhysicsWorld2D world;
  LogCapture log;
  const BodyId old = AddBox(world, {});
  const ColliderId oldCollider = world.BodyColliders(old).at(0);
  world.DestroyBody(old);
  // Made straight after the removal so that it can take over the freed slot; the old handle must
  // not reach it.
  const BodyId fresh = AddBox(world, {});
  EXPECT_NE(old, fresh) << "a reused slot gets a new generation";
  EXPECT_FALSE(world.IsValid(old));
  EXPECT_FALSE(world.IsValid(oldCollider));
  world.SetVelocity(old, {1.0f, 0.0f});
  world.DestroyBody(old);
  world.RemoveCollider(oldCollider);
  EXPECT_EQ(world.GetPosition(old), Vec2(0.0f, 0.0f));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "SetVelocity on a removed or unknown body"));
  // The second DestroyBody went through the old handle, so the new body and its collider must
  // still be counted.
  EXPECT_EQ(world.BodyCount(), 1u);
  EXPECT_EQ(world.ColliderCount(), 1u);
  // A step of zero length is refused with a warning.
  world.Step(0.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "positive dt"));
}

}  // namespace
}  // namespace engine::physics
