#pragma once
// A transform's placement in the 2D physics plane, and conversions between a body's frame and the world.
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine::physics {

struct Pose2D {
  Vec2 position{0.0f, 0.0f};
  float angle = 0.0f;  // degrees

  static Pose2D Of(const Transform& t) {
    const Vec3 p = t.position();
    return {{p.x, p.y}, t.eulerAngles().z};
  }
  static Vec2 Rotate(Vec2 v, float degrees) {
    const float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
  }
  Vec2 ToLocal(Vec2 world) const { return Rotate(world - position, -angle); }
  Vec2 ToWorld(Vec2 local) const { return position + Rotate(local, angle); }
};

// Writes a 2D pose to a transform, keeping its depth and its tilt about x and y.
inline void WritePose(Transform& t, Vec2 position, float angleDegrees) {
  const Vec3 p = t.position();
  t.SetPosition(Vec3(position.x, position.y, p.z));
  const Vec3 e = t.eulerAngles();
  t.SetRotation(QuatFromEuler(Vec3(e.x, e.y, angleDegrees)));
}

}  // namespace engine::physics
