/*
 * Takes the smaller of the width and height ratios and rebuilds the stored matrix only when that
 * scale changes; a 1920 x 1200 screen gives min(2, 2.22) = 2.
 */
#include "foundation/extensions/GUIMatrixProvider.h"

#include "engine/camera/Screen.h"

namespace Dox44::Utils {

const engine::Mat4& GUIMatrixProvider::Get() {
  const float byWidth = static_cast<float>(engine::Screen::width()) / WIDTH;
  const float byHeight = static_cast<float>(engine::Screen::height()) / HEIGHT;
  const float scale = byWidth < byHeight ? byWidth : byHeight;
  if (scale != _ratio) {
    _ratio = scale;
    _guiMatrix = glm::scale(engine::Mat4(1.0f), engine::Vec3(scale, scale, 1.0f));
  }
  return _guiMatrix;
}

}  // namespace Dox44::Utils
