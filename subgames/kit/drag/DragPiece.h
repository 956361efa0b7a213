#pragma once
// How a dragged piece follows the finger: the finger's screen point is carried onto the plane of a
// rectangle, seen through the camera that saw the press, and the piece goes there plus the offset to the
// point the finger pressed (zero unless the piece keeps where it was grabbed).
#include "engine/math/Math.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace engine::ui {
class PointerEventData;
class RectTransform;
}  // namespace engine::ui

namespace orvo::kit {

class DragPiece {
 public:
  DragPiece() = delete;
  // `moved`'s position minus `screen`'s point on `plane` when `precision`; zero otherwise or when the
  // point does not map onto the plane.
  static engine::Vec3 GrabOffset(const engine::ui::RectTransform& plane, const engine::Transform& moved,
                                 engine::Vec2 screen, const engine::Camera* camera, bool precision);
  // The same for the point where the finger pressed, `piece` being both the plane and what moves. Not the
  // point where the drag was recognised: a quick drag is recognised a long first step later, and an
  // offset taken there would keep the piece that far behind the finger, so a drop right on the target
  // would miss it. The piece has not moved since the press, so this is where it was grabbed.
  static engine::Vec3 GrabOffset(const engine::ui::RectTransform& piece, const engine::ui::PointerEventData& e,
                                 bool precision);
  // Moves `moved` under the finger on `plane`; false (and no move) when the point does not map onto it.
  static bool Follow(const engine::ui::RectTransform& plane, engine::Transform& moved,
                     const engine::ui::PointerEventData& e, engine::Vec3 offset);
  static bool Follow(engine::ui::RectTransform& piece, const engine::ui::PointerEventData& e, engine::Vec3 offset);
};

}  // namespace orvo::kit
