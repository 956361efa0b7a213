/*
 * Builds the key and its text form; a missing class is refused at construction, so every finished
 * key has one.
 */
#include "framework/kernel/TypeNamePair.h"

#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/GameFrameworkException.h"
#include "framework/kernel/UtilityText.h"

namespace OrvoFramework {
namespace {

// Runs inside the initializer list because std::type_index has no default constructor and type_
// needs its value at once.
std::type_index Checked(const std::optional<std::type_index>& type) {
  if (!type) throw GameFrameworkException("Type is invalid.");
  return *type;
}

}  // namespace

TypeNamePair::TypeNamePair(std::optional<std::type_index> type, std::string name)
    : type_(Checked(type)), name_(std::move(name)) {}

std::string TypeNamePair::ToString() const {
  const std::string fullName = FrameworkType::FullName(type_);
  return name_.empty() ? fullName : Utility::Text::Format("{0}.{1}", fullName, name_);
}

}  // namespace OrvoFramework
