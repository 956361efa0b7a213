#pragma once
// The mechanics that the sub-games' side-view cars share: a body on two motor wheel joints, its art
// mirrored to the driving direction, a tilt limit and a jump applied at a physics step, a stop, and a
// ride along with a bound object.
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace orvo::kit {

// Both wheels' motor at `speed` (degrees per second, positive counter-clockwise) with the front wheel's
// maximum torque; a missing wheel is skipped.
void SetWheelMotors(engine::physics::WheelJoint2D* rear, engine::physics::WheelJoint2D* front, float speed);
// Motors at 0 and the body without velocity.
void StopWheelCar(engine::physics::WheelJoint2D* rear, engine::physics::WheelJoint2D* front,
                  engine::physics::Rigidbody2D* body);
// The art faces right (+|x|) for input < 0 and left (-|x|) for input > 0; no input keeps the facing.
void FaceByInput(engine::Transform* pivot, float input);
// The tilt about the depth axis (degrees, 0 to 360) clamped to `maxAngle` either way; upside down stays.
void ClampTilt(engine::Transform& transform, engine::physics::Rigidbody2D* body, float maxAngle);
// With a jump pending: clears it and gives the body the vertical speed, keeping the horizontal one.
void ApplyPendingJump(engine::physics::Rigidbody2D* body, bool& pending, float speed);
// Places the object (and its body) at the bound's position plus the offset.
void FollowBound(engine::Transform& transform, engine::physics::Rigidbody2D* body, const engine::Transform& bound,
                 engine::Vec3 offset);

}  // namespace orvo::kit
