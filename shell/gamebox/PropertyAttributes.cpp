/*
 * Stores meta names beside the type catalogue, keyed by the catalogue's field pointer. Both
 * attaching and reading resolve a type and field name to that pointer first, then use the shared
 * map under its lock.
 */
#include "shell/gamebox/PropertyAttributes.h"

#include <map>
#include <mutex>
#include <vector>

#include "engine/core/TypeCatalogue.h"

namespace orvo::shell {

namespace {
struct Attached {
  std::mutex lock;
  std::map<const engine::FieldInfo*, std::vector<PropertyMetaName>> byField;
};
// Built on first call, so a registration that runs during static initialisation finds it ready.
Attached& Registry() {
  static Attached attached;
  return attached;
}
const engine::FieldInfo* FindField(std::type_index type, const std::string& fieldName) {
  const engine::TypeInfo* info = engine::TypeCatalogue::Instance().Find(type);
  return info ? info->FindField(fieldName) : nullptr;
}
}  // namespace

void PropertyMetaName::Attach(std::type_index type, const std::string& fieldName, PropertyMetaName attribute) {
  const engine::FieldInfo* field = FindField(type, fieldName);
  // The type must already be in the catalogue; otherwise the attribute is dropped silently.
  if (!field) return;
  std::lock_guard guard(Registry().lock);
  Registry().byField[field].push_back(std::move(attribute));
}

std::optional<std::string> PropertyMetaName::GetMetaName(std::type_index type, const std::string& fieldName) {
  return GetMetaName(FindField(type, fieldName));
}

std::optional<std::string> PropertyMetaName::GetMetaName(const engine::FieldInfo* field) {
  if (!field) return std::nullopt;
  std::lock_guard guard(Registry().lock);
  auto it = Registry().byField.find(field);
  if (it == Registry().byField.end() || it->second.empty()) return std::nullopt;
  // With "A" and then "B" attached, this returns a copy of "B".
  return it->second.back().MetaName;
}

}  // namespace orvo::shell
