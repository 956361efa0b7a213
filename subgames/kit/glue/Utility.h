#pragma once
// The kit's group helpers (not the framework's OrvoFramework::Utility).
#include <vector>

#include "engine/core/SceneObject.h"

namespace orvo::kit {

class Utility {
 public:
  Utility() = delete;

  static void SetSceneObjectGroupActive(const std::vector<engine::SceneObject*>& objects, bool active) {
    for (auto* object : objects) {
      if (object != nullptr) object->SetActive(active);
    }
  }
  template <class M>
  static void SetGroupActive(const std::vector<M*>& components, bool active) {
    for (auto* component : components) {
      if (component != nullptr && component->sceneObject() != nullptr) component->sceneObject()->SetActive(active);
    }
  }
  // Equal as multisets; the arguments are not changed.
  static bool AreListsEqualIgnoreOrder(const std::vector<int>& list1, const std::vector<int>& list2);
};

}  // namespace orvo::kit
