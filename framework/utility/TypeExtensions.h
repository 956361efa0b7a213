#pragma once
// Type helpers of the framework's utility library: whether a class implements an interface and can be
// instantiated, asked of C++ types at compile time or of catalogue types at run time.
#include <type_traits>
#include <typeindex>

namespace engine {
struct TypeInfo;
}

namespace OrvoFramework {

class TypeExtensions {
 public:
  // True when Self implements Interface and can itself be instantiated (neither an interface nor abstract).
  template <class Self, class Interface>
  static constexpr bool IsImplWithInterface() {
    return std::is_class_v<Self> && std::is_base_of_v<Interface, Self> && !std::is_abstract_v<Self>;
  }
  // The same through the catalogue: `target` must be a registered interface (looked up by its full name),
  // which `self` or one of its bases lists; `self` is neither an interface nor abstract. Null gives false.
  static bool IsImplWithInterface(const engine::TypeInfo* self, const engine::TypeInfo* target);
  static bool IsImplWithInterface(std::type_index self, std::type_index target);
};

}  // namespace OrvoFramework
