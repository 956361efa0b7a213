#include "framework/kernel/FormatArg.h"

#include "engine/core/TypeCatalogue.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/TypeNamePair.h"

namespace OrvoFramework {

std::string FormatArgText(const TypeNamePair& pair) { return pair.ToString(); }

std::string FormatArgText(std::type_index type) { return FrameworkType::FullName(type); }

std::string FormatArgText(const engine::TypeInfo* type) { return type != nullptr ? type->fullName : std::string(); }

std::string FormatArgText(const engine::Object* object) {
  // A destroyed object reads like a missing one: its memory may still be there, its handles are not.
  if (object == nullptr || !object->lifeToken()->alive) return {};
  return object->name() + " (" + object->TypeName() + ")";
}

}  // namespace OrvoFramework
