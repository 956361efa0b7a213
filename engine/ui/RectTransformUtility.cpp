/*
 * Finds where a screen point falls on a rectangle by casting a ray and carrying it into the
 * rectangle's local space, where its plane is z = 0. The world, local and containment queries
 * share that one intersection and differ in what they do with the hit.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
// Overlay rays run towards +z from here, so a plane they cross at a lower z counts as behind and
// is missed.
constexpr float kOverlayRayStart = -10000.0f;
}

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, Vec2 p) {
  if (camera) return camera->ScreenPointToRay(p);
  return {Vec3(p, kOverlayRayStart), Vec3(0, 0, 1)};
}

std::optional<Vec3> RectTransformUtility::IntersectLocalPlane(const Mat4& w2l, const Ray& ray) {
  const Vec3 o = Vec3(w2l * Vec4(ray.origin, 1.0f));
  // A w of 0 leaves out the translation, as a direction must. It is not normalised, so the scale
  // of the matrix stays in it.
  const Vec3 d = Vec3(w2l * Vec4(ray.direction, 0.0f));
  if (std::abs(d.z) < 1e-9f) return std::nullopt;
  const float t = -o.z / d.z;
  if (t < 0) return std::nullopt;
  return o + d * t;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 p, const Camera* cam,
                                                              Vec3& world) {
  auto local = IntersectLocalPlane(rect.CachedWorldToLocal(), ScreenPointToRay(cam, p));
  if (!local) return false;
  // z is set to exactly 0, dropping the rounding left by the intersection before the point goes
  // back to world space.
  world = Vec3(rect.CachedLocalToWorld() * Vec4(local->x, local->y, 0.0f, 1.0f));
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 p, const Camera* cam,
                                                              Vec2& localPoint) {
  auto local = IntersectLocalPlane(rect.CachedWorldToLocal(), ScreenPointToRay(cam, p));
  if (!local) return false;
  localPoint = Vec2(*local);
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 p, const Camera* cam) {
  Vec2 local;
  return ScreenPointToLocalPointInRectangle(rect, p, cam, local) && rect.rect().Contains(local);
}

Vec2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, const Vec3& world) {
  if (cam) return Vec2(cam->WorldToScreenPoint(world));
  return Vec2(world);
}

}  // namespace engine::ui
