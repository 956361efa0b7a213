/*
 * Classifies catalogue types and gives them names. Registration fills a process-wide,
 * mutex-guarded set of interface types, which the interface and class checks read; the naming
 * methods ask the catalogue first and otherwise rework the demangled C++ name.
 */
#include "framework/kernel/FrameworkType.h"

#include <mutex>
#include <unordered_set>

namespace OrvoFramework {
namespace {

struct InterfaceSet {
  std::mutex mutex;
  std::unordered_set<std::type_index> types;
};

// Filled from registration blocks during static initialisation of several libraries.
InterfaceSet& Interfaces() {
  // Built on first use and not deleted, so neither the order of static initialisers nor static
  // destruction at exit affects it.
  static InterfaceSet* set = new InterfaceSet();
  return *set;
}

}  // namespace

void FrameworkType::MarkInterface(engine::TypeInfo& info) {
  info.isAbstract = true;
  auto& set = Interfaces();
  std::lock_guard lock(set.mutex);
  set.types.insert(info.type);
}

bool FrameworkType::IsInterface(const engine::TypeInfo& info) {
  auto& set = Interfaces();
  std::lock_guard lock(set.mutex);
  // Reads the set, not isAbstract: a type that is merely abstract is no interface.
  return set.types.count(info.type) != 0;
}

bool FrameworkType::IsClass(const engine::TypeInfo& info) {
  return !IsInterface(info) && info.module != "mscorlib";
}

std::string FrameworkType::ModuleOf(const engine::TypeInfo& info) {
  return info.module.empty() ? std::string(kCoreModule) : info.module;
}

bool FrameworkType::IsCoreModule(std::string_view module) {
  return module == kCoreModule || module == "mscorlib";
}

std::string FrameworkType::FullName(std::type_index type) {
  if (const auto* info = engine::TypeCatalogue::Instance().Find(type)) return info->fullName;
  // Not in the catalogue: the C++ name written the catalogue's way, "OrvoFramework.Tests.Payload".
  std::string name = engine::DemangledName(type);
  // Runs before the "::" replacement, as both markers contain "::". "A::(anonymous namespace)::B"
  // becomes "A::B", then "A.B".
  for (const std::string_view anonymous : {"(anonymous namespace)::", "{anonymous}::"}) {
    for (size_t at = name.find(anonymous); at != std::string::npos; at = name.find(anonymous, at))
      name.erase(at, anonymous.size());
  }
  for (size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at)) name.replace(at, 2, ".");
  return name;
}

std::string FrameworkType::ShortName(std::type_index type) {
  if (const auto* info = engine::TypeCatalogue::Instance().Find(type)) return info->shortName;
  std::string name = engine::DemangledName(type);
  // For "A::B::C" the last "::" is at 4, so substr(6) gives "C".
  const auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace OrvoFramework
