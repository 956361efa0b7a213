#pragma once
// The type catalogue: every type that content names (components, pages, procedures, data models,
// events, configuration assets, elements) registers once with its full name, short name, module, base,
// interfaces, factory, field schema and bindable methods. Runtime type names that end up in data come
// from here, never from the C++ type system.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Reflected.h"

namespace engine {

class LoadContext;
class CloneContext;
class Object;

// Argument of a bound method call (persistent listeners, animation events, Invoke).
using MethodArg = std::variant<std::monostate, int, float, std::string, bool, Object*>;

struct FieldInfo {
  std::string name;
  std::string typeName;
  std::function<void(Reflected&, const nlohmann::json&, LoadContext&)> set;
  std::function<void(Reflected& dst, const Reflected& src, CloneContext&)> copy;
};

struct MethodInfo {
  std::string name;
  int argCount = 0;
  std::function<void(Reflected&, const MethodArg&)> invoke;
};

struct TypeInfo {
  uint32_t id = 0;
  std::string fullName;
  std::string shortName;
  std::string module;
  std::type_index type = typeid(void);
  std::optional<std::type_index> baseType;
  std::vector<std::type_index> interfaces;
  bool isAbstract = false;
  std::function<std::unique_ptr<Reflected>()> factory;
  std::vector<FieldInfo> fields;    // own fields; FindField walks the bases
  std::vector<MethodInfo> methods;  // own methods; FindMethod walks the bases

  const TypeInfo* Base() const;
  const FieldInfo* FindField(std::string_view name) const;
  const MethodInfo* FindMethod(std::string_view name) const;
  // True for this type and every type derived from `other`.
  bool IsSubclassOf(const TypeInfo& other) const;
  bool Implements(std::type_index iface) const;
  bool CanCreate() const { return !isAbstract && static_cast<bool>(factory); }
};

class TypeCatalogue {
 public:
  static TypeCatalogue& Instance();

  // Creates or returns the entry of a C++ type. Registering a second C++ type under a taken full name
  // is a programming error and throws.
  TypeInfo& Register(std::type_index type, const std::string& fullName);

  const TypeInfo* Find(std::type_index type) const;
  template <class T>
  const TypeInfo* Find() const {
    return Find(typeid(T));
  }
  // Full name ("Dox44.Utils.SoundPoint"), "Name, Module", or a short name when it is unique.
  const TypeInfo* FindByName(std::string_view name) const;
  const TypeInfo* FindById(uint32_t id) const;
  std::vector<const TypeInfo*> SubclassesOf(const TypeInfo& base) const;  // excluding base itself
  std::vector<const TypeInfo*> ImplementersOf(std::type_index iface) const;
  std::vector<const TypeInfo*> All() const;

  std::unique_ptr<Reflected> Create(std::string_view name) const;
  template <class T>
  std::unique_ptr<T> CreateAs(std::string_view name) const {
    auto obj = Create(name);
    if (auto* p = dynamic_cast<T*>(obj.get())) {
      obj.release();
      return std::unique_ptr<T>(p);
    }
    return nullptr;
  }

 private:
  TypeCatalogue();
  mutable std::recursive_mutex mutex_;
  std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType_;
  std::map<std::string, TypeInfo*, std::less<>> byName_;
  std::vector<TypeInfo*> byId_;
};

// Catalogue name of a C++ type: "System.Int32" for int, the registered full name for catalogue types,
// otherwise the demangled C++ name.
std::string TypeNameOf(std::type_index type);
template <class T>
std::string TypeNameOf() {
  return TypeNameOf(typeid(T));
}
std::string DemangledName(std::type_index type);

}  // namespace engine
