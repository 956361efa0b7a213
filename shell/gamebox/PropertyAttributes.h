#pragma once
// Field attributes of configuration assets: the name the configuration editor shows for a field, and a
// meta name code can read back by type and field name. Catalogue types attach them at registration.
#include <optional>
#include <string>
#include <typeindex>

namespace engine {
struct FieldInfo;
}

namespace orvo::shell {

struct PropertyDisplayName {
  explicit PropertyDisplayName(std::string displayName) : DisplayName(std::move(displayName)) {}
  std::string DisplayName;
};

struct PropertyMetaName {
  explicit PropertyMetaName(std::string metaName) : MetaName(std::move(metaName)) {}
  std::string MetaName;

  // Attaches `attribute` to a field of a catalogue type; a field may carry several, the last one counts.
  static void Attach(std::type_index type, const std::string& fieldName, PropertyMetaName attribute);
  // The meta name of a field found on the type (its own or its bases'); none for a missing field or a
  // field without the attribute.
  static std::optional<std::string> GetMetaName(std::type_index type, const std::string& fieldName);
  static std::optional<std::string> GetMetaName(const engine::FieldInfo* field);
};

}  // namespace orvo::shell
