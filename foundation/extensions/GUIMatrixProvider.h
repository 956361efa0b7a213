#pragma once
// Scaling matrix for immediate-mode drawing laid out for 960 x 540, so it fits the screen undistorted.
#include "engine/math/Math.h"

namespace Dox44::Utils {

class GUIMatrixProvider {
 public:
  static constexpr float WIDTH = 960.0f;
  static constexpr float HEIGHT = 540.0f;
  static const engine::Mat4& Get();

 private:
  static inline engine::Mat4 _guiMatrix{1.0f};
  static inline float _ratio = 1.0f;
};

}  // namespace Dox44::Utils
