/*
 * Builds small scenes from bodies, colliders and joints, steps them for a few simulated seconds
 * and checks where the bodies end up. The scenes are set up first, advanced by Simulate at the
 * fixed step, then read back through body and joint ids. Where a joint definition leaves bodyA
 * unset, bodyB is tied to the world and anchorA is a world point; with bodyA set, anchorA is local
 * to that body. Angles and turning speeds are in degrees, positive counter-clockwise. Worlds are
 * not shared between tests, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine::physics {
namespace {

constexpr float kDt = kDefaultFixedStep;

// Rounds to the nearest step count: a float quotient just under a whole number would lose a step
// if it were simply cut off. The contact events returned by Step are dropped.
void Simulate(PhysicsWorld2D& world, float seconds) {
  for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i) world.Step(kDt);
}

ColliderDef Box(Vec2 size, float friction = 0.6f) {
  ColliderDef def;
  def.size = size;
  def.friction = friction;
  return def;
}

// A dynamic ball.
BodyId Ball(PhysicsWorld2D& world, Vec2 at, float radius) {
  BodyDef bd;
  bd.position = at;
  const BodyId id = world.CreateBody(bd);
  ColliderDef c;
  c.shape = ColliderShape::Circle;
  c.radius = radius;
  world.AddCollider(id, c);
  return id;
}

// Flat ground up to x = 5, then a 15 degree slope up to x = 20.
class CarOnSlope : public ::testing::Test {
 protected:
  static constexpr float kSlopeDegrees = 15.0f;

  void SetUp() override {
    BodyDef gd;
    gd.type = BodyType::Static;
    ground_ = world_.CreateBody(gd);
    ColliderDef flat = Box({20.0f, 1.0f}, 0.9f);
    // The box is centred here, so it spans x from -15 to 5 with its top at y = 0, flush with the
    // start of the slope.
    flat.offset = {-5.0f, -0.5f};
    world_.AddCollider(ground_, flat);
    ColliderDef slope;
    slope.shape = ColliderShape::Polygon;
    slope.friction = 0.9f;
    const float rise = 15.0f * std::tan(kSlopeDegrees * kDeg2Rad);
    // Counter-clockwise from the foot of the slope. The rise is 15 * tan(15°), about 4.02, so the
    // top edge runs from (5, 0) to (20, 4.02).
    slope.points = {{5.0f, 0.0f}, {5.0f, -1.0f}, {20.0f, -1.0f}, {20.0f, rise}};
    world_.AddCollider(ground_, slope);

    BodyDef cd;
    cd.position = {0.0f, 0.9f};
    cd.mass = 4.0f;
    chassis_ = world_.CreateBody(cd);
    world_.AddCollider(chassis_, Box({2.0f, 0.4f}));
    for (int i = 0; i < 2; ++i) {
      const float x = i == 0 ? -0.7f : 0.7f;
      BodyDef wd;
      wd.position = {x, 0.35f};
      wd.mass = 1.0f;
      wheels_[i] = world_.CreateBody(wd);
      ColliderDef tyre;
      tyre.shape = ColliderShape::Circle;
      tyre.radius = 0.35f;
      tyre.friction = 1.0f;
      world_.AddCollider(wheels_[i], tyre);
      WheelJointDef jd;
      jd.bodyA = chassis_;
      jd.bodyB = wheels_[i];
      // Chassis height 0.9 minus 0.55 gives 0.35, the wheel's centre and also its radius: the car
      // starts with its wheels just touching the ground and the joints already lined up.
      jd.anchorA = {x, -0.55f};
      jd.frequency = 4.0f;
      jd.dampingRatio = 0.7f;
      jd.useMotor = true;
      jd.motorSpeed = -360.0f;  // clockwise: rolls towards +x
      jd.maxMotorTorque = 40.0f;
      joints_[i] = world_.CreateWheelJoint(jd);
      // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a car with a
      // missing joint.
      ASSERT_TRUE(joints_[i]);
    }
  }

  PhysicsWorld2D world_;
  BodyId ground_, chassis_;
  BodyId wheels_[2];
  JointId joints_[2];
};

TEST_F(CarOnSlope, MotorInDegreesDrivesTheCarUpAndHoldsItWhenStopped) {
  Simulate(world_, 1.0f);
  // Degrees per second, negative turning clockwise, reached on flat ground.
  EXPECT_NEAR(world_.GetAngularVelocity(wheels_[0]), -360.0f, 40.0f);
  EXPECT_NEAR(world_.GetJointSpeed(joints_[1]), -360.0f, 40.0f);
  // One turn per second on a 0.35 radius is about 2.2 units per second when rolling without slip;
  // 1.5 leaves room for the start from rest.
  EXPECT_GT(world_.GetVelocity(chassis_).x, 1.5f);

  float seconds = 0.0f;
  // The time cap ends the loop for a car that stalls or slides back, and the assertion after it
  // then reports the failure.
  while (world_.GetPosition(chassis_).x < 10.0f && seconds < 10.0f) {
    Simulate(world_, 0.1f);
    seconds += 0.1f;
  }
  const Vec2 climbed = world_.GetPosition(chassis_);
  ASSERT_GE(climbed.x, 10.0f) << "the car did not get up the slope";
  // At x = 10 the slope is 5 * tan(15°) high; using 4 instead of 5 gives a bound of about 1.97 and
  // leaves room for spring sag and tilt.
  EXPECT_GT(climbed.y, 0.9f + 4.0f * std::tan(kSlopeDegrees * kDeg2Rad));

  // A motor with target speed 0 still applies up to its maximum torque, so it acts as a brake.
  // Switching the motor off would let the wheels roll freely.
  for (JointId j : joints_) world_.SetJointMotor(j, true, 0.0f, 40.0f);
  Simulate(world_, 1.5f);
  // The position is taken after 1.5 seconds of settling, so the drift check measures only creep
  // and not the stopping distance.
  const Vec2 held = world_.GetPosition(chassis_);
  Simulate(world_, 1.0f);
  EXPECT_LT(glm::length(world_.GetPosition(chassis_) - held), 0.05f);
  EXPECT_LT(glm::length(world_.GetVelocity(chassis_)), 0.05f);
  EXPECT_GT(held.y, climbed.y - 0.5f) << "the stopped motor should hold the car on the slope";
}

TEST_F(CarOnSlope, PositiveMotorSpeedTurnsCounterClockwise) {
  // Replaces the speed given in SetUp before the first step, so the car never starts forwards.
  // Half a turn per second rolls it about 1.1 units per second towards -x, well inside the flat
  // part.
  for (JointId j : joints_) world_.SetJointMotor(j, true, 180.0f, 40.0f);
  Simulate(world_, 1.0f);
  EXPECT_NEAR(world_.GetAngularVelocity(wheels_[1]), 180.0f, 25.0f);
  EXPECT_LT(world_.GetPosition(chassis_).x, -0.5f);
}

// A chain of hinged planks between two world anchors with some slack; a box dropped in the middle.
float BridgeLowPoint(float boxMass) {
  PhysicsWorld2D world;
  constexpr int kPlanks = 8;
  constexpr float kPlank = 0.8f;
  // Eight planks of 0.8 make 6.4, so the row starts at -3.2 and the plank centres run from -2.8 to
  // 2.8.
  const float start = -0.5f * kPlanks * kPlank;
  BodyId previous;
  for (int i = 0; i < kPlanks; ++i) {
    BodyDef pd;
    pd.position = {start + (i + 0.5f) * kPlank, 0.0f};
    pd.mass = 0.25f;
    const BodyId plank = world.CreateBody(pd);
    world.AddCollider(plank, Box({kPlank, 0.1f}));
    HingeJointDef hd;
    hd.bodyB = plank;
    hd.anchorB = {-0.5f * kPlank, 0.0f};
    if (previous) {
      hd.bodyA = previous;
      hd.anchorA = {0.5f * kPlank, 0.0f};
    } else {
      // The first plank's left end starts at -3.2, 0.4 outside this anchor, and the last plank
      // mirrors it. The solver pulls both ends in, which leaves 6.4 of chain over a span of 5.6.
      hd.anchorA = {-2.8f, 0.0f};
    }
    // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and cannot be
    // used in a function returning float.
    EXPECT_TRUE(world.CreateHingeJoint(hd));
    previous = plank;
  }
  HingeJointDef last;
  last.bodyB = previous;
  last.anchorB = {0.5f * kPlank, 0.0f};
  last.anchorA = {2.8f, 0.0f};
  EXPECT_TRUE(world.CreateHingeJoint(last));
  Simulate(world, 3.0f);

  BodyDef bd;
  bd.position = {0.0f, 0.5f};
  bd.mass = boxMass;
  const BodyId box = world.CreateBody(bd);
  world.AddCollider(box, Box({0.5f, 0.5f}));
  Simulate(world, 4.0f);
  return world.GetPosition(box).y;
}

TEST(HingeBridge, SagsMoreUnderAHeavierBox) {
  const float light = BridgeLowPoint(1.0f);
  const float heavy = BridgeLowPoint(4.0f);
  EXPECT_LT(light, 0.0f) << "the box rests on the sagging bridge";
  // With both halves pulled straight, the chain reaches down sqrt(3.2² - 2.8²), about 1.55, so a
  // box below -3 can no longer be lying on it.
  EXPECT_GT(light, -3.0f) << "the box fell through";
  EXPECT_LT(heavy, light - 0.025f);
  EXPECT_GT(heavy, -3.0f) << "the heavy box broke through";
}

TEST(Joints, FixedDistanceAndSliderHoldTheirShape) {
  PhysicsWorld2D world;
  auto ball = [&](Vec2 at) { return Ball(world, at, 0.2f); };
  // Hanging from the world: a weld keeps its place, a rope keeps its length, a slider its line.
  const BodyId welded = ball({0.0f, 5.0f});
  FixedJointDef fd;
  fd.bodyB = welded;
  fd.anchorA = {0.0f, 5.0f};
  ASSERT_TRUE(world.CreateFixedJoint(fd));

  const BodyId swung = ball({3.0f, 5.0f});
  // No distance is set; the check below expects the rope to hold the 3 units that separate the
  // balls when the joint is made.
  DistanceJointDef dd;
  dd.bodyA = welded;
  dd.bodyB = swung;
  ASSERT_TRUE(world.CreateDistanceJoint(dd));

  const BodyId slid = ball({-3.0f, 5.0f});
  SliderJointDef sd;
  sd.bodyB = slid;
  sd.anchorA = {-3.0f, 5.0f};
  // Turns the slide axis upright, so the limits are heights relative to the start: -1 lets the
  // ball fall from y = 5 to y = 4, and 0 stops it rising above its start.
  sd.angle = 90.0f;
  sd.useLimits = true;
  sd.lowerTranslation = -1.0f;
  sd.upperTranslation = 0.0f;
  ASSERT_TRUE(world.CreateSliderJoint(sd));

  Simulate(world, 2.0f);
  EXPECT_NEAR(world.GetPosition(welded).x, 0.0f, 0.02f);
  EXPECT_NEAR(world.GetPosition(welded).y, 5.0f, 0.02f);
  EXPECT_NEAR(glm::length(world.GetPosition(swung) - world.GetPosition(welded)), 3.0f, 0.05f);
  EXPECT_LT(world.GetPosition(swung).y, 4.0f) << "the rope swings down";
  EXPECT_NEAR(world.GetPosition(slid).x, -3.0f, 0.02f);
  EXPECT_NEAR(world.GetPosition(slid).y, 4.0f, 0.05f) << "stops at the lower limit";

  // Removing a body takes its joints along.
  world.DestroyBody(welded);
  // The weld and the rope both used the destroyed body. The steps that follow check that the world
  // still runs with the other two balls.
  EXPECT_EQ(world.BodyCount(), 2u);
  Simulate(world, 0.5f);
}

TEST(Joints, JoinedBodiesTouchOnlyWhenTheJointAsksForIt) {
  for (const bool collide : {false, true}) {
    SCOPED_TRACE(collide ? "collideConnected" : "not colliding");
    PhysicsWorld2D world;
    // Two overlapping balls on a slack rope: they fall together, and push apart only when they may touch.
    const BodyId a = Ball(world, {0.0f, 5.0f}, 0.5f);
    const BodyId b = Ball(world, {0.6f, 5.0f}, 0.5f);
    DistanceJointDef rope;
    rope.bodyA = a;
    rope.bodyB = b;
    rope.distance = 2.0f;
    // The rope only limits the distance, so at 0.6 it exerts no pull or push. A rigid joint would
    // drive the balls 2 apart and hide whether they collide.
    rope.maxDistanceOnly = true;
    rope.collideConnected = collide;
    ASSERT_TRUE(world.CreateDistanceJoint(rope));
    Simulate(world, 0.5f);
    // The radii add up to 1, so colliding balls separate from 0.6 to about 1; the 0.95 bound
    // allows for a little remaining overlap.
    const float apart = glm::length(world.GetPosition(b) - world.GetPosition(a));
    if (collide)
      EXPECT_GT(apart, 0.95f);
    else
      EXPECT_NEAR(apart, 0.6f, 0.01f);
  }
}

TEST(Joints, BadBodiesAreRefusedWithAWarning) {
  PhysicsWorld2D world;
  // Must exist before the joints are created, so that it catches both warnings.
  LogCapture log;
  const BodyId b = world.CreateBody({});
  HingeJointDef same;
  same.bodyA = b;
  same.bodyB = b;
  EXPECT_FALSE(world.CreateHingeJoint(same));
  WheelJointDef none;
  EXPECT_FALSE(world.CreateWheelJoint(none));
  EXPECT_EQ(log.Count("joint needs a live bodyB"), 2u);
}

}  // namespace
}  // namespace engine::physics
