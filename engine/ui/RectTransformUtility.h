#pragma once
// Conversions between screen points and rect transforms. `camera` is the canvas event camera: null for
// overlay canvases, whose world units are screen pixels. Screen points are pixels from the bottom-left.
#include <optional>

#include "engine/camera/Camera.h"
#include "engine/math/Math.h"

namespace engine::ui {

class RectTransform;

class RectTransformUtility {
 public:
  // The ray a screen point casts: through the camera, or straight into the screen for overlays.
  static Ray ScreenPointToRay(const Camera* camera, Vec2 screenPoint);
  // Where the ray hits the plane of the rectangle, in world space. False when the plane is edge-on
  // or behind the camera.
  static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Camera* camera,
                                                 Vec3& worldPoint);
  // The same point in the rectangle's local space.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Camera* camera,
                                                 Vec2& localPoint);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint, const Camera* camera);
  static Vec2 WorldToScreenPoint(const Camera* camera, const Vec3& worldPoint);
  // Hit of a world ray on the plane z = 0 of a local space given by its world-to-local matrix.
  static std::optional<Vec3> IntersectLocalPlane(const Mat4& worldToLocal, const Ray& worldRay);
};

}  // namespace engine::ui
