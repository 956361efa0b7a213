/*
 * Converts finger positions into world positions for a dragged object and keeps nothing between
 * calls. The offset that GrabOffset returns is held by the caller and handed back to Follow, with
 * the same plane, for later pointer positions.
 */
#include "subgames/kit/drag/DragPiece.h"

#include "engine/core/Transform.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace orvo::kit {

engine::Vec3 DragPiece::GrabOffset(const engine::ui::RectTransform& plane, const engine::Transform& moved,
                                   engine::Vec2 screen, const engine::Camera* camera, bool precision) {
  if (!precision) return {0, 0, 0};
  engine::Vec3 point{0, 0, 0};
  if (!engine::ui::RectTransformUtility::ScreenPointToWorldPointInRectangle(plane, screen, camera, point))
    return {0, 0, 0};
  // With the object at (5, 2, 0) and the press at (4, 2, 0) the offset is (1, 0, 0); a finger
  // later at (6, 3, 0) then puts the object at (7, 3, 0).
  return moved.position() - point;
}

engine::Vec3 DragPiece::GrabOffset(const engine::ui::RectTransform& piece, const engine::ui::PointerEventData& e,
                                   bool precision) {
  return GrabOffset(piece, piece, e.pressPosition, e.pressCamera(), precision);
}

bool DragPiece::Follow(const engine::ui::RectTransform& plane, engine::Transform& moved,
                       const engine::ui::PointerEventData& e, engine::Vec3 offset) {
  engine::Vec3 point{0, 0, 0};
  // The press camera is kept for the whole drag, so these points and the grab offset are measured
  // through the same view.
  if (!engine::ui::RectTransformUtility::ScreenPointToWorldPointInRectangle(plane, e.position, e.pressCamera(),
                                                                            point))
    return false;
  moved.SetPosition(point + offset);
  return true;
}

bool DragPiece::Follow(engine::ui::RectTransform& piece, const engine::ui::PointerEventData& e, engine::Vec3 offset) {
  return Follow(piece, piece, e, offset);
}

}  // namespace orvo::kit
