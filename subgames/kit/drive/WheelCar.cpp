/*
 * Drives a side-view car through its wheel joints, rigid body and transforms. The functions are
 * independent and hold no state: the caller passes the parts at each call, and missing joints,
 * bodies or pivots are tolerated. ClampTilt and FollowBound write to both the transform and the
 * body, so the two agree on the pose.
 */
#include "subgames/kit/drive/WheelCar.h"

#include <cmath>

namespace orvo::kit {

void SetWheelMotors(engine::physics::WheelJoint2D* rear, engine::physics::WheelJoint2D* front, float speed) {
  // Without a front wheel the torque is 0 for the rear one as well.
  const float torque = front ? front->maxMotorTorque() : 0.0f;
  for (auto* wheel : {rear, front}) {
    if (!wheel) continue;
    // The current motor is changed and written back, so its other settings survive.
    auto motor = wheel->motor();
    motor.motorSpeed = speed;
    motor.maxMotorTorque = torque;
    wheel->SetMotor(motor);
  }
}

void StopWheelCar(engine::physics::WheelJoint2D* rear, engine::physics::WheelJoint2D* front,
                  engine::physics::Rigidbody2D* body) {
  SetWheelMotors(rear, front, 0.0f);
  if (!body) return;
  body->SetVelocity({0, 0});
  body->SetAngularVelocity(0);
}

void FaceByInput(engine::Transform* pivot, float input) {
  if (!pivot || input == 0) return;
  auto scale = pivot->localScale();
  // Taking the absolute value first makes repeated calls with the same input harmless.
  scale.x = input < 0 ? std::fabs(scale.x) : -std::fabs(scale.x);
  pivot->SetLocalScale(scale);
}

void ClampTilt(engine::Transform& transform, engine::physics::Rigidbody2D* body, float maxAngle) {
  auto euler = transform.localEulerAngles();
  // fmod keeps the sign, so -30 stays -30 here and becomes 330 below.
  float z = std::fmod(euler.z, 360.0f);
  if (z < 0) z += 360.0f;
  // The angle comes back from a rotation: a hair off 180 is still upside down, not a tilt to clamp.
  if (std::fabs(z - 180.0f) < 0.01f) z = 180.0f;
  float clamped = z;
  // With maxAngle 40, a tilt of 70 becomes 40 and 300 becomes 320, while exactly 180 matches
  // neither branch.
  if (maxAngle < z && z < 180.0f) clamped = maxAngle;
  else if (180.0f < z && z < 360.0f - maxAngle) clamped = 360.0f - maxAngle;
  if (clamped == z) return;
  euler.z = clamped;
  transform.SetLocalEulerAngles(euler);
  if (body) body->MoveRotation(clamped);
}

void ApplyPendingJump(engine::physics::Rigidbody2D* body, bool& pending, float speed) {
  // Without a body the jump stays pending.
  if (!pending || !body) return;
  pending = false;
  const auto v = body->velocity();
  body->SetVelocity({v.x, speed});
}

void FollowBound(engine::Transform& transform, engine::physics::Rigidbody2D* body, const engine::Transform& bound,
                 engine::Vec3 offset) {
  const auto target = bound.position() + offset;
  transform.SetPosition(target);
  if (body) body->MovePosition({target.x, target.y});
}

}  // namespace orvo::kit
