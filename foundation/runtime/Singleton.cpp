/*
 * Names a type for messages, falling back from the catalogue to the demangled C++ name.
 */
#include "foundation/runtime/Singleton.h"

namespace Dox44::Utils::detail {

std::string ShortTypeName(std::type_index type) {
  if (auto* info = engine::TypeCatalogue::Instance().Find(type)) return info->shortName;
  std::string name = engine::DemangledName(type);
  const auto lt = name.find('<');
  // Scopes inside template arguments are left alone: a::B<c::D> gives B<c::D>.
  const auto scope = name.rfind("::", lt == std::string::npos ? std::string::npos : lt);
  return scope == std::string::npos ? name : name.substr(scope + 2);
}

}  // namespace Dox44::Utils::detail
