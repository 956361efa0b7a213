#pragma once
// Type helpers of the framework's utility library. Until the run-time class catalogue carries interface
// lists, the check is made on C++ types.
#include <type_traits>

namespace OrvoFramework {

class TypeExtensions {
 public:
  // True when Self implements Interface and can itself be instantiated (neither an interface nor abstract).
  template <class Self, class Interface>
  static constexpr bool IsImplWithInterface() {
    return std::is_class_v<Self> && std::is_base_of_v<Interface, Self> && !std::is_abstract_v<Self>;
  }
};

}  // namespace OrvoFramework
