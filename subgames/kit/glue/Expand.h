#pragma once
// Small generic helpers of the sub-games' pages.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace orvo::kit {

class Expand {
 public:
  Expand() = delete;

  // The object as an M, or null when it is none or of another type.
  template <class M>
  static M* Cast(engine::Object* target) {
    return dynamic_cast<M*>(target);
  }

  // Calls `action` with each element and its index; the count is read again before each step.
  template <class M>
  static void Foreach(std::vector<M>& list, const std::function<void(M&, int)>& action) {
    for (size_t i = 0; i < list.size(); ++i) action(list[i], static_cast<int>(i));
  }
  template <class M, size_t N>
  static void Foreach(M (&array)[N], const std::function<void(M&, int)>& action) {
    for (size_t i = 0; i < N; ++i) action(array[i], static_cast<int>(i));
  }

  // Shakes the position: 0.5 s, strength (10, 10, 0), vibrato 10, randomness 90, no snapping, fading out.
  static void DOShakePos(engine::Transform& transform);

  // With a parent: the parent's direct child of that name ("a/b" is followed as a path of child names),
  // or null. Without one: the first root of the active scene named exactly so, or null.
  static engine::SceneObject* FindBrother(const engine::Component& component, const std::string& name);
};

}  // namespace orvo::kit
