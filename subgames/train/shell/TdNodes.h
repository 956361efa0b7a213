#pragma once
// Showing and hiding the chapters' scene nodes, which may be missing from a template.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace orvo::train {

inline void Show(const engine::Ref<engine::SceneObject>& node, bool active) {
  if (auto* n = node.get()) n->SetActive(active);
}

}  // namespace orvo::train
