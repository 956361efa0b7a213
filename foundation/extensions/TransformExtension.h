#pragma once
// Setters on transforms and rectangle transforms that change one value and keep the rest.
namespace engine {
class Transform;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace Dox44::Utils {

class TransformExtension {
 public:
  // World position 0, world rotation identity, local scale 1.
  static void Reset(engine::Transform& t);
  // Local position 0, local rotation identity, local scale 1.
  static void ResetLocal(engine::Transform& t);
  // Switches the object only when its own active flag differs.
  static void SetActive(engine::Transform& t, bool isActive);
  static void SetAnchoredPositionX(engine::ui::RectTransform& rect, float v);
  static void SetAnchoredPositionY(engine::ui::RectTransform& rect, float v);
  static void SetSizeDeltaX(engine::ui::RectTransform& rect, float v);
  static void SetSizeDeltaY(engine::ui::RectTransform& rect, float v);
};

}  // namespace Dox44::Utils
