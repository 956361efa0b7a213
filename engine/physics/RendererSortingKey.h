#pragma once
// The draw order of world objects as the renderers of engine/ui see it, for the single-collider
// queries: an object's first enabled renderer gives its sorting layer and order (an enclosing
// SortingGroup's when one is enabled, the outermost one winning); an object without a renderer takes
// the outermost enabled SortingGroup above it, else it has no key (layer 0, order 0).
#include <optional>

#include "engine/physics/Physics2D.h"

namespace engine::physics {

std::optional<SortingKey2D> RendererSortingKey(const SceneObject& object);

// Makes RendererSortingKey the provider of Physics2D (each physics system does this when it starts).
void InstallRendererSortingKeys();

}  // namespace engine::physics
