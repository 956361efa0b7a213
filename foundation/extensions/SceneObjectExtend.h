#pragma once
// Component searches that include inactive objects, and the "is it in a scene" test.
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace Dox44::Utils {

class SceneObjectExtend {
 public:
  // False for an object that belongs to no scene (a template).
  static bool IsInScene(const engine::SceneObject& obj) {
    return obj.scene() != nullptr && !obj.scene()->name().empty();
  }
  // Own component first, then depth first through the children in order, active or not.
  template <class M>
  static M* GetComponentInChildrenRecursively(const engine::SceneObject& obj) {
    if (auto* own = obj.GetComponent<M>()) return own;
    for (auto* child : obj.children())
      if (auto* found = GetComponentInChildrenRecursively<M>(*child)) return found;
    return nullptr;
  }
  template <class M>
  static M* GetComponentInParentRecursively(const engine::SceneObject& obj) {
    for (const engine::SceneObject* o = &obj; o; o = o->parent())
      if (auto* found = o->GetComponent<M>()) return found;
    return nullptr;
  }
};

}  // namespace Dox44::Utils
