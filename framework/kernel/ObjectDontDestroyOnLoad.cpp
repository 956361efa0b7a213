/*
 * Awake passes the whole scene object, not just this component, to the engine, so its other
 * components persist with it.
 */
#include "framework/kernel/ObjectDontDestroyOnLoad.h"

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"

namespace OrvoFramework {

void ObjectDontDestroyOnLoad::Awake() { engine::Object::DontDestroyOnLoad(sceneObject()); }

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::ObjectDontDestroyOnLoad, "OrvoFramework.ObjectDontDestroyOnLoad") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
}
