/*
 * Registers a component as it awakes and, when auto-registering, maps its interface to its module
 * class. AwakeService sets both types before calling this step, because a null one makes the
 * guards throw.
 */
#include "framework/kernel/GameFrameworkComponent.h"

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/GameComponentEntry.h"
#include "framework/kernel/GameFrameworkGuard.h"

namespace OrvoFramework {

void GameFrameworkComponent::Awake() {
  registered_ = GameComponentEntry::RegisterComponent(this);
  // With auto-registration off, both types may stay null.
  if (!isAutoRegister_) return;
  GameFrameworkGuard::NotNull(implementationComponentType_, "ImplementationComponentType");
  GameFrameworkGuard::NotNull(interfaceComponentType_, "InterfaceComponentType");
  GameFrameworkModuleEntry::RegisterModule(interfaceComponentType_, implementationComponentType_);
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::GameFrameworkComponent, "OrvoFramework.GameFrameworkComponent") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Abstract();
  t.Field("componentType", &OrvoFramework::GameFrameworkComponent::componentType);
}
