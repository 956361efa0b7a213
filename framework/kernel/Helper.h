#pragma once
// The framework's helper factory: a helper component made from its class name, or the custom helper a
// scene supplies (itself, or an engine copy of it).
#include <string>
#include <string_view>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/TypeCatalogue.h"
#include "framework/kernel/GameFrameworkGuard.h"
#include "framework/kernel/Log.h"
#include "framework/kernel/UtilityAssembly.h"

namespace OrvoFramework {

class Helper {
 public:
  // T is a component type registered in the catalogue.
  template <class T>
  static T* CreateHelper(std::string_view helperTypeName, T* customHelper, int index = 0) {
    return Create<T>(nullptr, helperTypeName, customHelper, index);
  }

  // As above, but a named class is added to `target` instead of a new object.
  template <class T>
  static T* CreateHelper(engine::SceneObject* target, std::string_view helperTypeName, T* customHelper, int index = 0) {
    GameFrameworkGuard::NotNull(target, "target");
    return Create<T>(target, helperTypeName, customHelper, index);
  }

 private:
  template <class T>
  static T* Create(engine::SceneObject* target, std::string_view helperTypeName, T* customHelper, int index) {
    const std::string helperName = engine::TypeNameOf<T>();
    if (!helperTypeName.empty()) {
      const engine::TypeInfo* type = Utility::Assembly::GetType(helperTypeName);
      if (type == nullptr) {
        Log::Warning("Can not find helper type '{0}'.", std::string(helperTypeName));
        return nullptr;
      }
      const engine::TypeInfo* base = engine::TypeCatalogue::Instance().Find<T>();
      if (base == nullptr || !type->IsSubclassOf(*base)) {
        Log::Warning("Type '{0}' is not assignable from '{1}'.", helperName, type->fullName);
        return nullptr;
      }
      engine::SceneObject* host = target != nullptr ? target : engine::SceneObject::Create(type->shortName);
      return dynamic_cast<T*>(host->AddComponent(*type));
    }
    if (customHelper == nullptr) {
      Log::Warning("You must set custom helper with '{0}' type first.", helperName);
      return nullptr;
    }
    const engine::Scene* scene = customHelper->sceneObject()->scene();
    if (scene != nullptr && scene->isLoaded() && index <= 0) return customHelper;
    return engine::Instantiate(*customHelper);
  }
};

}  // namespace OrvoFramework
