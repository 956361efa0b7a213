/*
 * Keeps one process-wide table of type descriptions and answers lookups by C++ type, by name and
 * by id. Register creates an entry and indexes it three ways; the caller then fills in the rest
 * through the returned reference. Questions about inheritance climb from entry to entry, looking
 * each base up in the catalogue again, so they depend on the bases being registered too. Create
 * goes from a name to an entry to its factory.
 */
#include "engine/core/TypeCatalogue.h"

#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace engine {

const TypeInfo* TypeInfo::Base() const {
  // The base is looked up on every call, so a derived type may be registered before its base.
  // Until the base has an entry this gives null and every walk up the chain stops here.
  return baseType ? TypeCatalogue::Instance().Find(*baseType) : nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  // The walk starts at the most derived type, so a field there hides a base field of the same
  // name.
  for (const TypeInfo* t = this; t; t = t->Base())
    for (auto& f : t->fields)
      if (f.name == name) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    for (auto& m : t->methods)
      if (m.name == name) return &m;
  return nullptr;
}

bool TypeInfo::IsSubclassOf(const TypeInfo& other) const {
  // Comparing addresses is enough because a C++ type has a single entry. A type counts as a
  // subclass of itself.
  for (const TypeInfo* t = this; t; t = t->Base())
    if (t == &other) return true;
  return false;
}

bool TypeInfo::Implements(std::type_index iface) const {
  for (const TypeInfo* t = this; t; t = t->Base()) {
    if (t->type == iface) return true;
    for (auto& i : t->interfaces)
      if (i == iface) return true;
  }
  return false;
}

TypeCatalogue& TypeCatalogue::Instance() {
  static TypeCatalogue* catalogue = new TypeCatalogue();  // lives for the process
  return *catalogue;
}

TypeCatalogue::TypeCatalogue() {
  // This runs while Instance() is still initialising its static, so nothing called from here may
  // go through Instance().
  auto builtin = [this](std::type_index t, const char* full, const char* shortName) {
    auto& info = Register(t, full);
    info.shortName = shortName;
    info.module = "mscorlib";
  };
  builtin(typeid(int32_t), "System.Int32", "Int32");
  builtin(typeid(uint32_t), "System.UInt32", "UInt32");
  builtin(typeid(int64_t), "System.Int64", "Int64");
  builtin(typeid(uint64_t), "System.UInt64", "UInt64");
  builtin(typeid(int16_t), "System.Int16", "Int16");
  builtin(typeid(uint8_t), "System.Byte", "Byte");
  builtin(typeid(bool), "System.Boolean", "Boolean");
  builtin(typeid(float), "System.Single", "Single");
  builtin(typeid(double), "System.Double", "Double");
  builtin(typeid(std::string), "System.String", "String");
  builtin(typeid(char), "System.Char", "Char");
}

TypeInfo& TypeCatalogue::Register(std::type_index type, const std::string& fullName) {
  std::lock_guard lock(mutex_);
  auto it = byType_.find(type);
  // A repeated registration returns the existing entry and ignores the name passed in, even if it
  // differs.
  if (it != byType_.end()) return *it->second;
  auto byName = byName_.find(fullName);
  if (byName != byName_.end())
    throw std::logic_error("type name registered twice: " + fullName);
  auto info = std::make_unique<TypeInfo>();
  // Ids follow registration order from 1, so System.Int32 gets 1, and 0 stays free to mean no
  // type.
  info->id = static_cast<uint32_t>(byId_.size() + 1);
  info->fullName = fullName;
  const auto dot = fullName.find_last_of('.');
  info->shortName = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
  info->type = type;
  // Entries live on the heap, so this pointer and the returned reference survive rehashing of the
  // map.
  TypeInfo* raw = info.get();
  byType_.emplace(type, std::move(info));
  byName_.emplace(fullName, raw);
  byId_.push_back(raw);
  return *raw;
}

const TypeInfo* TypeCatalogue::Find(std::type_index type) const {
  std::lock_guard lock(mutex_);
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeCatalogue::FindById(uint32_t id) const {
  std::lock_guard lock(mutex_);
  if (id == 0 || id > byId_.size()) return nullptr;
  return byId_[id - 1];
}

const TypeInfo* TypeCatalogue::FindByName(std::string_view name) const {
  std::lock_guard lock(mutex_);
  std::string_view module;
  if (auto comma = name.find(','); comma != std::string_view::npos) {
    module = name.substr(comma + 1);
    while (!module.empty() && module.front() == ' ') module.remove_prefix(1);
    name = name.substr(0, comma);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  }
  if (auto it = byName_.find(name); it != byName_.end()) {
    // An empty module on either side matches anything. On a mismatch the search goes on to short
    // names.
    if (module.empty() || it->second->module.empty() || it->second->module == module) return it->second;
  }
  // A short name resolves when exactly one type carries it.
  const TypeInfo* found = nullptr;
  for (auto* t : byId_) {
    if (t->shortName == name && (module.empty() || t->module.empty() || t->module == module)) {
      // A second match makes the short name ambiguous, so the result is null rather than the first
      // one registered.
      if (found) return nullptr;
      found = t;
    }
  }
  return found;
}

std::vector<const TypeInfo*> TypeCatalogue::SubclassesOf(const TypeInfo& base) const {
  // IsSubclassOf re-enters Find, which locks this mutex again on the same thread; it has to be
  // recursive.
  std::lock_guard lock(mutex_);
  std::vector<const TypeInfo*> out;
  for (auto* t : byId_)
    if (t != &base && t->IsSubclassOf(base)) out.push_back(t);
  return out;
}

std::vector<const TypeInfo*> TypeCatalogue::ImplementersOf(std::type_index iface) const {
  std::lock_guard lock(mutex_);
  std::vector<const TypeInfo*> out;
  for (auto* t : byId_)
    if (t->type != iface && t->Implements(iface)) out.push_back(t);
  return out;
}

std::vector<const TypeInfo*> TypeCatalogue::All() const {
  std::lock_guard lock(mutex_);
  return {byId_.begin(), byId_.end()};
}

std::unique_ptr<Reflected> TypeCatalogue::Create(std::string_view name) const {
  const TypeInfo* t = FindByName(name);
  // Unknown, abstract and factory-less types all yield null. FindByName has released the lock by
  // now, so the factory runs without it.
  if (!t || !t->CanCreate()) return nullptr;
  return t->factory();
}

std::string DemangledName(std::type_index type) {
  int status = 0;
  char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = (status == 0 && d) ? d : type.name();
  // __cxa_demangle allocates its result with malloc; on failure d is null, which free accepts.
  std::free(d);
  return out;
}

std::string TypeNameOf(std::type_index type) {
  if (auto* t = TypeCatalogue::Instance().Find(type)) return t->fullName;
  return DemangledName(type);
}

const TypeInfo* Reflected::GetTypeInfo() const { return TypeCatalogue::Instance().Find(typeid(*this)); }

std::string Reflected::TypeName() const { return TypeNameOf(typeid(*this)); }

}  // namespace engine
