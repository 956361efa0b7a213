#pragma once
// What stands on the garden's planted layer, in child order: each item's kind and its place on the picture.
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace orvo::excavator::testing {

struct Placed {
  std::string tag;
  engine::Vec3 onPicture;
};

inline std::vector<Placed> PlacedOn(const engine::SceneObject& group) {
  std::vector<Placed> out;
  for (size_t i = 0; i < group.transform().childCount(); ++i) {
    const engine::Transform* child = group.transform().GetChild(i);
    out.push_back({child->sceneObject()->tag(), child->localPosition()});
  }
  return out;
}

}  // namespace orvo::excavator::testing
