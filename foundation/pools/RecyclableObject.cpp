/*
 * Keeps a pooled object's activity opposite to its availability, writing the flag first so code
 * run during the switch reads the new state.
 */
#include "foundation/pools/RecyclableObject.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"

namespace Dox44::Utils {

void RecyclableObject::SetIsAvailabe(bool value) {
  _isAvailable = value;
  object().SetActive(!value);
}

}  // namespace Dox44::Utils

ENGINE_REGISTER_TYPE(Dox44::Utils::RecyclableObject, "Dox44.Utils.RecyclableObject") { t.Base<engine::Behaviour>(); }
