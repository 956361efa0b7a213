#pragma once
// Ground-plane helpers: the plane is X-Z with (0, 1, 0) up, a 2D point (x, y) stands for (x, 0, y), and
// angles are in degrees.
#include "engine/camera/Camera.h"
#include "engine/math/Math.h"

namespace OrvoFramework {

class PositionHelper {
 public:
  static engine::Vec3 RayCastV2ToV3(const engine::Vec2& pos) { return {pos.x, 0, pos.y}; }
  static engine::Vec3 RayCastXYToV3(float x, float y) { return {x, 0, y}; }
  static engine::Vec3 RayCastV3ToV3(const engine::Vec3& pos) { return {pos.x, 0, pos.z}; }
  static engine::Vec2 IgnoreYAxis(const engine::Vec3& vector3) { return {vector3.x, vector3.z}; }
  static float Distance2D(const engine::Vec3& v1, const engine::Vec3& v2);
  static float PythagoreanTheorem(float x, float y);
  // A rotation by 90 - angle degrees about the up axis: 90 gives the identity.
  static engine::Quat AngleToQuaternion(int angle);
  static engine::Quat GetAngleToQuaternion(float angle);
  // The rotation looking from source towards dire with the up axis; two points that count as equal give
  // the all-zero quaternion (not the identity).
  static engine::Quat GetVector3ToQuaternion(const engine::Vec3& source, const engine::Vec3& dire);
  // The angle from one direction to the other on a 0 to 360 scale: above 0 and at most 180 when the
  // vertical component of from x to is positive, else 360 minus it (equal directions give 360).
  static float Vector3ToAngle360(const engine::Vec3& from, const engine::Vec3& to);
  // Distance in the X-Z plane from the point to the line through the two points; two points equal in X
  // and Z give the distance to that point.
  static float DistanceOfPointToVector(const engine::Vec3& startPoint, const engine::Vec3& endPoint,
                                       const engine::Vec3& point);
  // Whether the ray's line passes through the sphere. On a hit dist is the distance along the ray from
  // its origin to where the line enters the sphere (negative when the origin lies past that point); on
  // a miss it is 0. A ray without direction misses.
  static bool RayCastSphere(const engine::Ray& ray, const engine::Vec3& center, float redis, float& dist);
  // Whether point lies left of the line through originPoint along vector3, seen from above (X to the
  // right, Z forward). Only X and Z are read.
  static bool PointOnLeftSideOfVector(const engine::Vec3& vector3, const engine::Vec3& originPoint,
                                      const engine::Vec3& point);
};

}  // namespace OrvoFramework
