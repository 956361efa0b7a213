#pragma once
// Settings of the 3D physics. The engine simulates no 3D bodies, but game code reads the 3D gravity (a
// thrown object's arc computed step by step), so the value is kept per runtime like every setting, apart
// from the 2D world's gravity: setting one never changes the other.
#include "engine/math/Math.h"

namespace engine::physics {

class Physics {
 public:
  static inline const Vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

  // The current runtime's value; the default without a runtime.
  static Vec3 gravity();
  // Ignored, with a warning, without a runtime or for a value that is not finite.
  static void SetGravity(Vec3 gravity);
};

}  // namespace engine::physics
