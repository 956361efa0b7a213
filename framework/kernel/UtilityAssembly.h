#pragma once
// Utility::Assembly: turns the class names that scenes carry into catalogue types, with a cache. A plain
// name resolves in the framework's own module or the core library; any other module's class is found by
// retrying the name qualified by each module ("Name, Module") in the order the modules were listed when
// the lookup was first used. Found names are cached exactly as asked; misses are not.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TypeCatalogue.h"

namespace OrvoFramework::Utility {

class Assembly {
 public:
  using Type = const engine::TypeInfo*;

  // The class named `typeName`, or null. An empty name raises GameFrameworkException "Type name is
  // invalid.".
  static Type GetType(std::string_view typeName);

  // Every class of every module, module by module.
  static std::vector<Type> GetTypes();
  // The same into `results` (emptied first); null raises GameFrameworkException "Results is invalid.".
  static void GetTypes(std::vector<Type>* results);
  // The module names, taken once at first use.
  static const std::vector<std::string>& GetAssemblies();
  // Full names of the concrete classes that derive from `type` (not `type` itself) or implement it.
  static std::vector<std::string> GetRuntimeTypeNames(Type type);

  // How many lookups had to search the catalogue (diagnostics: a cache hit does not count).
  static uint64_t SearchCount();
};

}  // namespace OrvoFramework::Utility
