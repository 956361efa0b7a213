#pragma once
// A key made of a class and a name (empty rather than absent), for maps of named per-class objects.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <typeindex>

namespace OrvoFramework {

class TypeNamePair {
 public:
  explicit TypeNamePair(std::optional<std::type_index> type, std::string name = {});

  std::type_index Type() const { return type_; }
  const std::string& Name() const { return name_; }

  // The class's full name, or "{full name}.{name}" when a name is set.
  std::string ToString() const;

  friend bool operator==(const TypeNamePair& a, const TypeNamePair& b) {
    return a.type_ == b.type_ && a.name_ == b.name_;
  }
  size_t Hash() const { return std::hash<std::type_index>()(type_) ^ std::hash<std::string>()(name_); }

 private:
  std::type_index type_;
  std::string name_;
};

}  // namespace OrvoFramework

template <>
struct std::hash<OrvoFramework::TypeNamePair> {
  size_t operator()(const OrvoFramework::TypeNamePair& pair) const { return pair.Hash(); }
};
