#pragma once
// Base of every framework component on a framework scene's root. Creating one registers it with the
// component registry; a service component also maps its module interface to the module class its
// scene setting `componentType` names and obtains its module from the module registry.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeCatalogue.h"
#include "framework/kernel/GameFrameworkModuleEntry.h"
#include "framework/kernel/Log.h"
#include "framework/kernel/UtilityAssembly.h"

namespace OrvoFramework {

class GameFrameworkComponent : public engine::Behaviour {
 public:
  using Type = const engine::TypeInfo*;

  // Scene setting: full class name of the component's module class.
  std::string componentType;

  bool IsAutoRegister() const { return isAutoRegister_; }
  void SetAutoRegister(bool value) { isAutoRegister_ = value; }
  Type ImplementationComponentType() const { return implementationComponentType_; }
  Type InterfaceComponentType() const { return interfaceComponentType_; }
  // Whether the registry accepted this component (a second component of the same class is refused).
  bool IsRegistered() const { return registered_; }

 protected:
  // The base creation step: register; when auto-registering, map the interface to the module class.
  void Awake() override;

  void SetImplementationComponentType(Type type) { implementationComponentType_ = type; }
  void SetInterfaceComponentType(Type type) { interfaceComponentType_ = type; }

  // The creation step of a service component with module interface I: resolve `componentType`, run the
  // base step and obtain the module. Null (after a Fatal line with `invalidMessage`) when the module
  // does not implement I.
  template <class I>
  std::shared_ptr<I> AwakeService(const char* invalidMessage) {
    implementationComponentType_ = Utility::Assembly::GetType(componentType);
    interfaceComponentType_ = engine::TypeCatalogue::Instance().Find<I>();
    GameFrameworkComponent::Awake();
    auto module = GameFrameworkModuleEntry::GetModule<I>();
    if (!module) Log::Fatal(invalidMessage);
    return module;
  }

 private:
  bool isAutoRegister_ = true;
  bool registered_ = false;
  Type implementationComponentType_ = nullptr;
  Type interfaceComponentType_ = nullptr;
};

}  // namespace OrvoFramework
