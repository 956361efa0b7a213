#pragma once
// The one way a Bus drag piece follows the finger: the finger's point on the piece's own plane, seen
// through the press camera, plus the offset taken when the drag began (zero unless the piece keeps it).
#include "engine/math/Math.h"

namespace engine::ui {
class PointerEventData;
class RectTransform;
}  // namespace engine::ui

namespace orvo::bus {

class DragPiece {
 public:
  DragPiece() = delete;
  // The piece's position minus the finger's point when `precision`; zero otherwise or when the point
  // does not map onto the plane.
  static engine::Vec3 GrabOffset(const engine::ui::RectTransform& piece, const engine::ui::PointerEventData& e,
                                 bool precision);
  // Moves the piece under the finger; false (and no move) when the point does not map onto the plane.
  static bool Follow(engine::ui::RectTransform& piece, const engine::ui::PointerEventData& e, engine::Vec3 offset);
};

}  // namespace orvo::bus
