#pragma once
// The module registry: the live modules in one list, highest priority first and, among equal
// priorities, in creation order; and the process-wide map from module interface to module class, which
// only grows (the first class mapped for an interface keeps it, across scenes).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeCatalogue.h"
#include "framework/kernel/GameFrameworkModule.h"

namespace OrvoFramework {

class GameFrameworkModuleEntry {
 public:
  using Type = const engine::TypeInfo*;

  // Records that `implType` implements `interfaceType`; an interface already mapped keeps its class.
  static void RegisterModule(Type interfaceType, Type implType);
  // The class mapped for an interface, or null.
  static Type GetMappedModuleType(Type interfaceType);

  // The module for interface T, created on first request; null when the module class does not
  // implement T.
  template <class T>
  static std::shared_ptr<T> GetModule() {
    return std::dynamic_pointer_cast<T>(
        GetModuleByInterface(engine::TypeCatalogue::Instance().Find<T>(), engine::TypeNameOf<T>()));
  }
  // The live module of exactly this class, created when there is none.
  static std::shared_ptr<GameFrameworkModule> GetModule(Type moduleType);
  static std::shared_ptr<GameFrameworkModule> CreateModule(Type moduleType);

  // Called by the framework root only.
  static void Update(float elapseSeconds, float realElapseSeconds);
  static void Shutdown();

  // The live modules, first to last.
  static std::vector<std::shared_ptr<GameFrameworkModule>> GetModules();

 private:
  static std::shared_ptr<GameFrameworkModule> GetModuleByInterface(Type interfaceType, const std::string& fullName);
};

}  // namespace OrvoFramework
