#pragma once
// Surface settings shared by colliders: a configuration asset
// ({"type": "PhysicsMaterial2D", "fields": {"friction": 0.4, "bounciness": 0}}).
#include "engine/core/Template.h"

namespace engine::physics {

class PhysicsMaterial2D : public ConfigAsset {
 public:
  float friction = 0.4f;
  float bounciness = 0.0f;
};

}  // namespace engine::physics
