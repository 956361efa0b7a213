#pragma once
// Small conversions that page code uses on engine objects.
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace OrvoFramework {

class ConvertAll {
 public:
  // The object's rect transform, or null when it has none.
  static engine::ui::RectTransform* rectTransform(const engine::Transform& transform) {
    return transform.sceneObject()->GetComponent<engine::ui::RectTransform>();
  }
  static engine::ui::RectTransform* rectTransform(const engine::SceneObject& object) {
    return object.GetComponent<engine::ui::RectTransform>();
  }
  static engine::ui::RectTransform* rectTransform(const engine::Component& component) {
    return component.GetComponent<engine::ui::RectTransform>();
  }
  // The direct child (or child path "a/b") of that name, or null.
  static engine::SceneObject* FindChildren(const engine::Transform& transform, const std::string& name) {
    return name.empty() ? nullptr : transform.sceneObject()->FindChild(name);
  }
  // Each element cast to M, or null where it is not an M.
  template <class M, class E>
  static std::vector<M*> ConvertAllAS(const std::vector<E*>& list) {
    std::vector<M*> out;
    out.reserve(list.size());
    for (E* e : list) out.push_back(dynamic_cast<M*>(e));
    return out;
  }
};

}  // namespace OrvoFramework
