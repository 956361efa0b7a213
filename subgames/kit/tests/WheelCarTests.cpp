/*
 * Checks the driving helpers as free functions on objects built in a TestWorld. Each test makes
 * its own world, calls a helper directly and reads the transform, body or joint back at once, so
 * nothing here waits for a world step. Null is passed for some pointer arguments to show that the
 * helpers accept it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/testing/TestWorld.h"
#include "subgames/kit/drive/WheelCar.h"

using namespace orvo::kit;

namespace {

// fmod keeps the sign of its input, so a negative angle gets one more turn: -45 becomes 315. The
// table can then compare angles however the transform reports them.
float Tilt(const engine::Transform& t) {
  float z = std::fmod(t.localEulerAngles().z, 360.0f);
  return z < 0 ? z + 360.0f : z;
}

TEST(WheelCar, TiltIsClampedToTheLimitEitherWayAndUpsideDownStays) {
  engine::testing::TestWorld world;
  auto* car = world.Create("Car");
  struct Case {
    float limit, tilt, expected;
  };
  // Angles past 180 count as a tilt the other way: 200 goes to 360 - 45 = 315, while 330 is only
  // 30 off level, so it stays with limit 45 and goes to 350 with limit 10.
  for (const Case c : {Case{45, 50, 45}, Case{45, 30, 30}, Case{45, 180, 180}, Case{45, 200, 315}, Case{45, 330, 330},
                       Case{10, 30, 10}, Case{10, 330, 350}}) {
    SCOPED_TRACE(::testing::Message() << c.limit << " " << c.tilt);
    car->transform().SetLocalEulerAngles({0, 0, c.tilt});
    ClampTilt(car->transform(), nullptr, c.limit);
    EXPECT_NEAR(Tilt(car->transform()), c.expected, 0.05f);
  }
}

TEST(WheelCar, FacingFollowsTheInputSignAndStillKeepsIt) {
  engine::testing::TestWorld world;
  auto& pivot = world.Create("Pivot")->transform();
  // A width of 2 shows that only the sign of x changes and its size is kept.
  pivot.SetLocalScale({2, 1, 1});
  FaceByInput(&pivot, 1);
  EXPECT_FLOAT_EQ(pivot.localScale().x, -2.0f);
  FaceByInput(&pivot, 0);
  EXPECT_FLOAT_EQ(pivot.localScale().x, -2.0f);
  FaceByInput(&pivot, -1);
  EXPECT_FLOAT_EQ(pivot.localScale().x, 2.0f);
  EXPECT_FLOAT_EQ(pivot.localScale().y, 1.0f);
  FaceByInput(nullptr, 1);
}

TEST(WheelCar, APendingJumpKeepsTheHorizontalSpeedAndClears) {
  engine::testing::TestWorld world;
  auto* o = world.Create("Body");
  auto* body = o->AddComponent<engine::physics::Rigidbody2D>();
  body->SetVelocity({2, -1});
  bool pending = false;
  ApplyPendingJump(body, pending, 5);
  EXPECT_FLOAT_EQ(body->velocity().y, -1.0f) << "nothing pending";
  pending = true;
  ApplyPendingJump(body, pending, 5);
  EXPECT_FALSE(pending);
  EXPECT_FLOAT_EQ(body->velocity().x, 2.0f);
  EXPECT_FLOAT_EQ(body->velocity().y, 5.0f);
}

TEST(WheelCar, MotorsTakeTheFrontTorqueAndStopZeroesTheBody) {
  engine::testing::TestWorld world;
  auto* car = world.Create("Car");
  auto* body = car->AddComponent<engine::physics::Rigidbody2D>();
  std::vector<engine::physics::WheelJoint2D*> wheels;
  // Unequal torques show which joint counts: both motors must end with the 60 of the second one.
  for (float torque : {10.0f, 60.0f}) {
    auto* wheel = world.Create("Wheel", car);
    auto* joint = car->AddComponent<engine::physics::WheelJoint2D>();
    joint->SetConnectedBody(wheel->AddComponent<engine::physics::Rigidbody2D>());
    joint->SetMaxMotorTorque(torque);
    wheels.push_back(joint);
  }
  SetWheelMotors(wheels[0], wheels[1], 100);
  for (auto* w : wheels) {
    EXPECT_FLOAT_EQ(w->motor().motorSpeed, 100.0f);
    EXPECT_FLOAT_EQ(w->motor().maxMotorTorque, 60.0f);
  }
  body->SetVelocity({3, 3});
  body->SetAngularVelocity(2);
  StopWheelCar(wheels[0], wheels[1], body);
  EXPECT_FLOAT_EQ(wheels[0]->motor().motorSpeed, 0.0f);
  EXPECT_FLOAT_EQ(body->velocity().x, 0.0f);
  EXPECT_FLOAT_EQ(body->angularVelocity(), 0.0f);
  auto& bound = world.Create("Bound")->transform();
  bound.SetPosition({4, 1, 0});
  FollowBound(car->transform(), nullptr, bound, {1, 0.5f, 0});
  EXPECT_FLOAT_EQ(car->transform().position().x, 5.0f);
  EXPECT_FLOAT_EQ(car->transform().position().y, 1.5f);
}

}  // namespace
