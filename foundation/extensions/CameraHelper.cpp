/*
 * Carries a world point from one camera's view to another's by way of screen coordinates and a
 * depth.
 */
#include "foundation/extensions/CameraHelper.h"

#include <limits>

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"

namespace Dox44::Utils {

engine::Vec3 CameraHelper::TransitionToCameraSpace(const engine::Vec3& targetWorldPos, const engine::Camera& form,
                                                   const engine::Camera& to) {
  const engine::Vec3 screen = form.WorldToScreenPoint(targetWorldPos);
  engine::Vec3 offset = targetWorldPos - form.transform().position();
  const engine::Vec3 up = form.transform().up();
  const float upSq = glm::dot(up, up);
  // Dividing by upSq makes the projection right for any up length; the test avoids dividing by
  // zero. Offset (3,4,0) with up (0,1,0) leaves (3,0,0), depth 3.
  if (upSq >= std::numeric_limits<float>::min()) offset -= up * (glm::dot(offset, up) / upSq);
  return to.ScreenToWorldPoint(engine::Vec3(screen.x, screen.y, glm::length(offset)));
}

}  // namespace Dox44::Utils
