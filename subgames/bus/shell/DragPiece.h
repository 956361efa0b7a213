#pragma once
// What every Bus drag piece shares: it follows the finger on its own plane (the kit's drag piece), and it
// keeps the targets its collider touches, in the order it entered them.
#include <algorithm>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider2D.h"
#include "subgames/kit/drag/DragPiece.h"

namespace orvo::bus {

using kit::DragPiece;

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
  // The target entered last among `listed` that the piece still touches, or null.
  Target* LastTouchedOf(const std::vector<engine::Ref<Target>>& listed) const {
    for (auto it = TriggrtObjs.rbegin(); it != TriggrtObjs.rend(); ++it) {
      const bool found = std::any_of(listed.begin(), listed.end(), [&](const engine::Ref<Target>& t) { return t && t == *it; });
      if (found) return it->get();
    }
    return nullptr;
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
