/*
 * Registers the surface material type under its name and binds friction and bounciness as named
 * fields.
 */
#include "engine/physics/PhysicsMaterial2D.h"

#include "engine/core/TypeBuilder.h"

namespace engine::physics {

ENGINE_REGISTER_TYPE(PhysicsMaterial2D, "PhysicsMaterial2D") {
  t.Field("friction", &PhysicsMaterial2D::friction);
  t.Field("bounciness", &PhysicsMaterial2D::bounciness);
}

}  // namespace engine::physics
