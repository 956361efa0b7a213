#pragma once
// How the framework names and classifies catalogue types. C++ has no interfaces, so the framework
// marks the abstract types that play that part (module and helper interfaces) when it registers them.
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/TypeCatalogue.h"

namespace OrvoFramework {

// The module name of every framework type in the class catalogue.
inline constexpr std::string_view kFrameworkModule = "OrvoFramework";
// Catalogue types registered without a module belong to the engine's core library.
inline constexpr std::string_view kCoreModule = "engine";

class FrameworkType {
 public:
  using Type = const engine::TypeInfo*;

  static void MarkInterface(engine::TypeInfo& info);
  static bool IsInterface(const engine::TypeInfo& info);
  // Neither an interface nor a built-in value type.
  static bool IsClass(const engine::TypeInfo& info);

  static std::string ModuleOf(const engine::TypeInfo& info);
  static bool IsCoreModule(std::string_view module);

  // "OrvoFramework.EventManager": the catalogue name, else the C++ name.
  static std::string FullName(std::type_index type);
  // "EventManager": the catalogue short name, else the C++ name without its namespaces.
  static std::string ShortName(std::type_index type);
};

}  // namespace OrvoFramework
