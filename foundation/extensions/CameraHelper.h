#pragma once
// Moves a world point seen by one camera to the point at the same screen place seen by another.
#include "engine/math/Math.h"

namespace engine {
class Camera;
}

namespace Dox44::Utils {

class CameraHelper {
 public:
  // Depth: the distance from `form` to the point with its component along `form`'s up axis removed.
  static engine::Vec3 TransitionToCameraSpace(const engine::Vec3& targetWorldPos, const engine::Camera& form,
                                              const engine::Camera& to);
};

}  // namespace Dox44::Utils
