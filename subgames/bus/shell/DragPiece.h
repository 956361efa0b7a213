#pragma once
// What every Bus drag piece shares: it follows the finger on its own plane, seen through the press camera,
// plus the offset taken when the drag began (zero unless the piece keeps it); and it keeps the targets
// its collider touches, in the order it entered them.
#include <algorithm>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider2D.h"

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
  static engine::Vec3 GrabOffset(const engine::ui::RectTransform& piece,
                                 const engine::ui::PointerEventData& e, bool precision);
  // Moves the piece under the finger; false (and no move) when the point does not map onto the plane.
  static bool Follow(engine::ui::RectTransform& piece, const engine::ui::PointerEventData& e,
                     engine::Vec3 offset);
};

// The targets of class Target a piece touches. `_isTrigger` holds while it touches one: leaving one
// target while still on another keeps it.
template <class Target>
class DragTargets {
 public:
  bool _isTrigger = false;
  std::vector<engine::Ref<Target>> TriggrtObjs;

  // The target on the other collider, or null.
  static Target* TargetOf(engine::physics::Collider2D* other) {
    return other == nullptr ? nullptr : other->sceneObject()->template GetComponent<Target>();
  }
  bool Touches(const Target* target) const {
    return target != nullptr &&
           std::any_of(TriggrtObjs.begin(), TriggrtObjs.end(),
                       [target](const engine::Ref<Target>& t) { return t.get() == target; });
  }
  // An entered or still touched target joins the list once.
  void Touch(Target* target) {
    _isTrigger = true;
    if (!Touches(target)) TriggrtObjs.emplace_back(target);
  }
  void Leave(const Target* target) {
    DropTargets([target](const engine::Ref<Target>& t) { return t.get() == target; });
    _isTrigger = !TriggrtObjs.empty();
  }
  // Targets that went away since they were entered no longer count.
  void DropGoneTargets() {
    DropTargets([](const engine::Ref<Target>& t) { return !t; });
  }

 private:
  template <class Pred>
  void DropTargets(Pred pred) {
    TriggrtObjs.erase(std::remove_if(TriggrtObjs.begin(), TriggrtObjs.end(), pred), TriggrtObjs.end());
  }
};

}  // namespace orvo::bus
