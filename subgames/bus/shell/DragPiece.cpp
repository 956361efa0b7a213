/*
 * Moves a piece by projecting the pointer onto the piece's own rectangle plane. GrabOffset is
 * meant for the start of a drag, and its result is handed to Follow on each later step; the caller
 * keeps it, as nothing is stored here.
 */
#include "subgames/bus/shell/DragPiece.h"

#include "engine/core/Transform.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace orvo::bus {

engine::Vec3 DragPiece::GrabOffset(const engine::ui::RectTransform& piece,
                                   const engine::ui::PointerEventData& e, bool precision) {
  if (!precision) return {0, 0, 0};
  engine::Vec3 point{0, 0, 0};
  if (!engine::ui::RectTransformUtility::ScreenPointToWorldPointInRectangle(piece, e.position,
                                                                            e.pressCamera(), point))
    return {0, 0, 0};
  // With the piece at x 10 and the finger at x 7 the offset is 3, so Follow keeps the grabbed spot
  // under the finger.
  return piece.position() - point;
}

bool DragPiece::Follow(engine::ui::RectTransform& piece, const engine::ui::PointerEventData& e,
                       engine::Vec3 offset) {
  engine::Vec3 point{0, 0, 0};
  if (!engine::ui::RectTransformUtility::ScreenPointToWorldPointInRectangle(piece, e.position,
                                                                            e.pressCamera(), point))
    return false;
  piece.SetPosition(point + offset);
  return true;
}

}  // namespace orvo::bus
