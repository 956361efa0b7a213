/*
 * Looks up catalogue types by name and lists them by module. GetType tries its cache, then the
 * name as written, then the name qualified by each known module in turn, and stores a hit. The
 * module list is built with the shared state and not changed afterwards, so it is read without the
 * lock; the mutex guards the cache and the search counter.
 */
#include "framework/kernel/UtilityAssembly.h"

#include "framework/utility/TypeExtensions.h"

#include <mutex>
#include <unordered_map>

#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/GameFrameworkException.h"
#include "framework/kernel/UtilityText.h"

namespace OrvoFramework::Utility {
namespace {

struct AssemblyState {
  std::vector<std::string> modules;
  std::mutex mutex;
  std::unordered_map<std::string, Assembly::Type> cache;
  uint64_t searches = 0;

  // Lists each module once, in the order its first type appears in the catalogue; GetType tries
  // the modules in that order.
  AssemblyState() {
    for (const auto* type : engine::TypeCatalogue::Instance().All()) {
      std::string module = FrameworkType::ModuleOf(*type);
      bool known = false;
      for (const auto& m : modules) known = known || m == module;
      if (!known) modules.push_back(std::move(module));
    }
  }
};

// Allocated on first use and not deleted, so it can still be used while other statics are
// destroyed at exit.
AssemblyState& State() {
  static AssemblyState* state = new AssemblyState();
  return *state;
}

// The class of exactly this full name in exactly this module.
Assembly::Type ResolveIn(std::string_view name, std::string_view module) {
  const auto* type = engine::TypeCatalogue::Instance().FindByName(name);
  // The full name is compared as well, so a type that FindByName returns under another spelling
  // counts as a miss.
  if (type == nullptr || type->fullName != name || FrameworkType::ModuleOf(*type) != module) return nullptr;
  return type;
}

// The name as written: "Name, Module" looks in that module only; a plain name in the framework's
// module or the core library only.
Assembly::Type ResolveAsWritten(std::string_view name) {
  // Splits at the first comma: "A.B , Core" gives "A.B" and "Core". Only spaces next to the comma
  // are dropped; others stay and take part in the comparison.
  if (const auto comma = name.find(','); comma != std::string_view::npos) {
    std::string_view plain = name.substr(0, comma);
    std::string_view module = name.substr(comma + 1);
    while (!plain.empty() && plain.back() == ' ') plain.remove_suffix(1);
    while (!module.empty() && module.front() == ' ') module.remove_prefix(1);
    return ResolveIn(plain, module);
  }
  const auto* type = engine::TypeCatalogue::Instance().FindByName(name);
  if (type == nullptr || type->fullName != name) return nullptr;
  const std::string module = FrameworkType::ModuleOf(*type);
  return module == kFrameworkModule || FrameworkType::IsCoreModule(module) ? type : nullptr;
}

}  // namespace

Assembly::Type Assembly::GetType(std::string_view typeName) {
  if (typeName.empty()) throw GameFrameworkException("Type name is invalid.");
  auto& state = State();
  {
    std::lock_guard lock(state.mutex);
    if (auto it = state.cache.find(std::string(typeName)); it != state.cache.end()) return it->second;
    ++state.searches;
  }
  // The search runs without the lock, so two threads may look for the same name at once; emplace
  // then keeps the entry stored first.
  Type type = ResolveAsWritten(typeName);
  for (size_t i = 0; type == nullptr && i < state.modules.size(); ++i) {
    type = ResolveAsWritten(Text::Format("{0}, {1}", typeName, state.modules[i]));
  }
  if (type != nullptr) {
    std::lock_guard lock(state.mutex);
    state.cache.emplace(std::string(typeName), type);
  }
  return type;
}

std::vector<Assembly::Type> Assembly::GetTypes() {
  std::vector<Type> results;
  GetTypes(&results);
  return results;
}

void Assembly::GetTypes(std::vector<Type>* results) {
  if (results == nullptr) throw GameFrameworkException("Results is invalid.");
  results->clear();
  const auto all = engine::TypeCatalogue::Instance().All();
  // Types are read afresh on each call, but a type whose module is not in the list taken at first
  // use is left out.
  for (const auto& module : State().modules) {
    for (const auto* type : all)
      if (FrameworkType::ModuleOf(*type) == module) results->push_back(type);
  }
}

const std::vector<std::string>& Assembly::GetAssemblies() { return State().modules; }

std::vector<std::string> Assembly::GetRuntimeTypeNames(Type type) {
  std::vector<std::string> names;
  if (type == nullptr) return names;
  // An interface is matched by implementation and any other type by inheritance, so just one of
  // the two tests below can succeed.
  const bool isInterface = FrameworkType::IsInterface(*type);
  for (const auto* candidate : GetTypes()) {
    if (candidate->isAbstract || !FrameworkType::IsClass(*candidate) || candidate == type) continue;
    const bool derives = !isInterface && candidate->IsSubclassOf(*type);
    const bool implements = isInterface && TypeExtensions::IsImplWithInterface(candidate, type);
    if (derives || implements) names.push_back(candidate->fullName);
  }
  return names;
}

uint64_t Assembly::SearchCount() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  return state.searches;
}

}  // namespace OrvoFramework::Utility
