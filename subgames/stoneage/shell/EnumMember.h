#pragma once
// An enumeration's members by name, for HuxGameUtility::StringToEnum: a type provides, next to its
// declaration, `std::span<const EnumMember<T>> EnumMembers(T);`.
#include <string_view>

namespace OrvoFramework {

template <class T>
struct EnumMember {
  std::string_view name;
  T value;
};

}  // namespace OrvoFramework
