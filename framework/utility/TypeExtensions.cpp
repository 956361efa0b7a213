/*
 * Decides at run time whether a catalogue type is a concrete implementation of an interface; the
 * type_index form resolves both types and leaves the decision to the pointer form.
 */
#include "framework/utility/TypeExtensions.h"

#include "engine/core/TypeCatalogue.h"
#include "framework/kernel/FrameworkType.h"

namespace OrvoFramework {

bool TypeExtensions::IsImplWithInterface(const engine::TypeInfo* self, const engine::TypeInfo* target) {
  if (self == nullptr || target == nullptr) return false;
  // From here on the registered entry found by name counts, not the TypeInfo passed in.
  const engine::TypeInfo* iface = engine::TypeCatalogue::Instance().FindByName(target->fullName);
  if (iface == nullptr || !FrameworkType::IsInterface(*iface)) return false;
  if (FrameworkType::IsInterface(*self) || self->isAbstract) return false;
  return self->Implements(iface->type);
}

bool TypeExtensions::IsImplWithInterface(std::type_index self, std::type_index target) {
  const auto& catalogue = engine::TypeCatalogue::Instance();
  return IsImplWithInterface(catalogue.Find(self), catalogue.Find(target));
}

}  // namespace OrvoFramework
