#pragma once
// Showing and hiding the scene objects a chapter refers to; one that is not there (not set on the
// template, or already gone) is passed over.
#include "engine/core/SceneObject.h"

namespace orvo::rubbish {

inline void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (auto* o = object.get()) o->SetActive(active);
}

}  // namespace orvo::rubbish
