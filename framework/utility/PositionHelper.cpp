/*
 * Computes distances, angles and rotations on the X-Z plane, plus a ray test against a sphere in
 * full 3D. The methods keep no state, and most guard the case where a length would be zero before
 * dividing by it.
 */
#include "framework/utility/PositionHelper.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace OrvoFramework {

namespace {
const engine::Vec3 kUp(0, 1, 0);
}

float PositionHelper::Distance2D(const engine::Vec3& v1, const engine::Vec3& v2) {
  const float dx = v1.x - v2.x, dz = v1.z - v2.z;
  return std::sqrt(dx * dx + dz * dz);
}

float PositionHelper::PythagoreanTheorem(float x, float y) { return std::sqrt(x * x + y * y); }

engine::Quat PositionHelper::AngleToQuaternion(int angle) {
  return GetAngleToQuaternion(static_cast<float>(angle));
}

engine::Quat PositionHelper::GetAngleToQuaternion(float angle) {
  // Both turns share one axis, so they add up to 90 - angle: 30 gives a turn of 60 degrees.
  return glm::angleAxis(-angle * engine::kDeg2Rad, kUp) * glm::angleAxis(90.0f * engine::kDeg2Rad, kUp);
}

engine::Quat PositionHelper::GetVector3ToQuaternion(const engine::Vec3& source, const engine::Vec3& dire) {
  const engine::Vec3 delta = dire - source;
  // This compares a squared length, so points closer than about 0.00001 count as equal.
  if (glm::dot(delta, delta) < 9.99999944e-11f) return engine::Quat(0, 0, 0, 0);
  const float length = glm::length(delta);
  const engine::Vec3 forward = length > 1e-5f ? delta / length : engine::Vec3(0);
  if (forward == engine::Vec3(0)) return engine::Quat(1, 0, 0, 0);
  // Looking straight up or down: any right-hand axis will do, keep the rotation finite.
  engine::Vec3 up = kUp;
  if (std::abs(glm::dot(forward, up)) > 0.99999f) up = engine::Vec3(0, 0, forward.y > 0 ? -1 : 1);
  return glm::quatLookAtLH(forward, up);
}

float PositionHelper::Vector3ToAngle360(const engine::Vec3& from, const engine::Vec3& to) {
  const float m = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  float angle = 0;
  // Rounding can push the quotient just past 1, where acos gives NaN, hence the clamp.
  if (m >= 1e-15f) angle = std::acos(std::clamp(glm::dot(from, to) / m, -1.0f, 1.0f)) * 57.29578f;
  const float c = from.z * to.x - from.x * to.z;
  // The sign of c tells the turning side: from +Z to +X gives 90, from +X to +Z gives 270.
  return c > 0 ? angle : 360.0f - angle;
}

float PositionHelper::DistanceOfPointToVector(const engine::Vec3& s, const engine::Vec3& e,
                                              const engine::Vec3& p) {
  // The line through s and e is a * x + b * z + c = 0; dividing by norm turns that value into a
  // distance.
  const float a = e.z - s.z, b = s.x - e.x, c = s.z * e.x - s.x * e.z;
  const float norm = std::sqrt(a * a + b * b);
  if (norm == 0) return Distance2D(s, p);
  return std::abs(a * p.x + b * p.z + c) / norm;
}

bool PositionHelper::RayCastSphere(const engine::Ray& ray, const engine::Vec3& center, float redis,
                                   float& dist) {
  dist = 0;
  const float length = glm::length(ray.direction);
  if (!(length > 0)) return false;
  const engine::Vec3 toCenter = center - ray.origin;
  const float d = glm::length(glm::cross(toCenter, ray.direction)) / length;
  // d is the centre's distance from the ray's line, so a line that only touches the sphere is a
  // miss.
  if (redis <= d) return false;
  const float along = glm::dot(toCenter, ray.direction) / length;
  // Steps back half the chord from the point nearest the centre: along 10, redis 5 and d 3 give 10
  // - 4 = 6.
  dist = along - std::sqrt(redis * redis - d * d);
  return true;
}

bool PositionHelper::PointOnLeftSideOfVector(const engine::Vec3& vector3, const engine::Vec3& originPoint,
                                             const engine::Vec3& point) {
  // The sign of a 2D cross product decides the side; a point exactly on the line gives false.
  return vector3.x * (point.z - originPoint.z) - vector3.z * (point.x - originPoint.x) > 0;
}

}  // namespace OrvoFramework
