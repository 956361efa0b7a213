#pragma once
// Child and layer helpers for scene objects.
#include <functional>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace orvo::services {

class SceneObjectUtil {
 public:
  // Destroys every child, from the last to the first; at once, or at the end of the frame.
  static void DestroyAllChildren(engine::Transform& transform, bool immediately);
  // Calls back for each child in order; the count is read again before each step.
  static void ForeachChild(engine::Transform& transform,
                           const std::function<void(int index, engine::Transform& child)>& callback);
  // The object and every descendant, inactive ones too.
  static void SetLayerRecursively(engine::SceneObject& object, int layer);
  template <class T>
  static T* GetOrAddComponent(engine::SceneObject& object) {
    if (T* found = object.GetComponent<T>()) return found;
    return object.AddComponent<T>();
  }

 private:
  static std::vector<engine::Transform*>& CachedTransforms();
};

}  // namespace orvo::services
