#pragma once
// The type catalogue seen as code modules: every catalogued type names the module it comes from (the
// empty name stands for the game's own module). Module lists are built on first use and kept.
#include <string>
#include <vector>

namespace engine {
struct TypeInfo;
}

namespace Dox44::Utils {

class RuntimeReflectionUtility {
 public:
  static constexpr const char* kDefaultModule = "Assembly-CSharp";

  // The module's name up to its first ",".
  static std::string GetName(const std::string& module);
  static bool IsEngineEditorAssembly(const std::string& module);
  static bool IsBannedAssembly(const std::string& module);
  static const std::vector<std::string>& BannedAssemblies();

  // Every module named by the catalogue, in first-seen order of the catalogue's ids.
  static std::vector<std::string> AllAssemblies();
  static const std::vector<std::string>& GetRuntimeAssemblies();
  static const std::vector<std::string>& GetUserDefinedEditorAssemblies();
  static const std::vector<std::string>& GetAllEditorAssemblies();

  // Concrete (non-template) types of the runtime modules that are scene objects or components.
  static std::vector<const engine::TypeInfo*> GetEngineObjectTypes();
  // Types of the runtime modules assignable to `baseType` (itself included).
  static std::vector<const engine::TypeInfo*> AllSimpleTypesDerivingFrom(const engine::TypeInfo& baseType);
  // The same without abstract types (nothing the catalogue cannot create).
  static std::vector<const engine::TypeInfo*> AllSimpleCreatableTypesDerivingFrom(const engine::TypeInfo& baseType);

  // Forgets the cached lists (types registered later are then seen).
  static void ClearCache();
};

}  // namespace Dox44::Utils
