/*
 * Groups catalogued types by module and answers which of them derive from a given base.
 * AllAssemblies gathers the module names, Filter narrows them by one of three rules, and each
 * result is cached under a mutex. The type queries then walk the catalogue again and keep types
 * whose module is in the runtime list. Types registered after a list was built can be missed until
 * ClearCache is called.
 */
#include "foundation/extensions/RuntimeReflectionUtility.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeCatalogue.h"

namespace Dox44::Utils {

namespace {

struct Cache {
  std::mutex mutex;
  // An unset optional means "not built yet", which differs from a built list that happens to be
  // empty.
  std::optional<std::vector<std::string>> runtime, userEditor, allEditor;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

std::string ModuleOf(const engine::TypeInfo& t) {
  return t.module.empty() ? std::string(RuntimeReflectionUtility::kDefaultModule) : t.module;
}

// The cached getters call this while holding the cache mutex, which is not recursive, so keep must
// not call one of those getters. The order of AllAssemblies is preserved.
template <class Keep>
std::vector<std::string> Filter(Keep keep) {
  std::vector<std::string> out;
  for (const auto& m : RuntimeReflectionUtility::AllAssemblies())
    if (keep(m)) out.push_back(m);
  return out;
}

// "-Editor" is searched for anywhere in the full name: "Assembly-CSharp" passes,
// "Assembly-CSharp-Editor" does not. The other two lists leave this test out and so retain such
// modules.
bool IsRuntimeModule(const std::string& m) {
  return !RuntimeReflectionUtility::IsBannedAssembly(m) && !RuntimeReflectionUtility::IsEngineEditorAssembly(m) &&
         m.find("-Editor") == std::string::npos;
}

bool IsTemplateName(const std::string& name) { return name.find('<') != std::string::npos || name.find('`') != std::string::npos; }

}  // namespace

// "Foo, Version=1" becomes "Foo"; a name without a comma comes back whole.
std::string RuntimeReflectionUtility::GetName(const std::string& module) {
  const auto comma = module.find(',');
  return comma == std::string::npos ? module : module.substr(0, comma);
}

bool RuntimeReflectionUtility::IsEngineEditorAssembly(const std::string& module) {
  const std::string name = GetName(module);
  return name == "EngineEditor" || name == "EngineEditor.UI";
}

const std::vector<std::string>& RuntimeReflectionUtility::BannedAssemblies() {
  // Standard runtime modules, serialisation, text encoding, test frameworks and tool bridges: nothing
  // in them is a type content names.
  static const std::vector<std::string> banned = {
      "mscorlib", "System", "System.Core", "System.Xml", "System.Data", "System.Runtime",
      "System.Runtime.Serialization", "System.Configuration", "System.Drawing", "System.Net.Http",
      "System.Numerics", "System.IO.Compression", "netstandard", "Mono.Security", "Mono.Cecil",
      "Engine.UI", "EngineEditor.Graphs", "EngineEditor.Platforms", "Newtonsoft.Json", "nlohmann_json",
      "I18N", "I18N.CJK", "I18N.West", "nunit.framework", "gtest", "gmock", "ExCSS", "SyntaxTree",
      "Engine.PackageManager", "Engine.ScriptCompiler", "Engine.TestRunner", "IDE.Bridge"};
  return banned;
}

// The short name must match an entry exactly, not by prefix: "System.Xml" is refused because it is
// listed itself, while "System.Web" would pass.
bool RuntimeReflectionUtility::IsBannedAssembly(const std::string& module) {
  const auto& banned = BannedAssemblies();
  return std::find(banned.begin(), banned.end(), GetName(module)) != banned.end();
}

std::vector<std::string> RuntimeReflectionUtility::AllAssemblies() {
  std::vector<std::string> out;
  for (const auto* t : engine::TypeCatalogue::Instance().All()) {
    const std::string m = ModuleOf(*t);
    // Compares full module strings, so names that differ only after the comma stay separate
    // entries.
    if (std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
  }
  return out;
}

// The reference points into the cache and is read after the lock is released. Callers must not
// hold it across ClearCache, which destroys the list; the same goes for the two editor getters.
const std::vector<std::string>& RuntimeReflectionUtility::GetRuntimeAssemblies() {
  auto& c = TheCache();
  std::lock_guard lock(c.mutex);
  if (!c.runtime) c.runtime = Filter(IsRuntimeModule);
  return *c.runtime;
}

const std::vector<std::string>& RuntimeReflectionUtility::GetUserDefinedEditorAssemblies() {
  auto& c = TheCache();
  std::lock_guard lock(c.mutex);
  if (!c.userEditor)
    c.userEditor = Filter([](const std::string& m) { return !IsBannedAssembly(m) && !IsEngineEditorAssembly(m); });
  return *c.userEditor;
}

const std::vector<std::string>& RuntimeReflectionUtility::GetAllEditorAssemblies() {
  auto& c = TheCache();
  std::lock_guard lock(c.mutex);
  // The widest of the three lists: unlike the user-defined one it also keeps the engine's own
  // editor modules.
  if (!c.allEditor) c.allEditor = Filter([](const std::string& m) { return !IsBannedAssembly(m); });
  return *c.allEditor;
}

void RuntimeReflectionUtility::ClearCache() {
  auto& c = TheCache();
  std::lock_guard lock(c.mutex);
  c.runtime.reset();
  c.userEditor.reset();
  c.allEditor.reset();
}

std::vector<const engine::TypeInfo*> RuntimeReflectionUtility::AllSimpleTypesDerivingFrom(
    const engine::TypeInfo& baseType) {
  const auto& runtime = GetRuntimeAssemblies();
  std::vector<const engine::TypeInfo*> out;
  for (const auto* t : engine::TypeCatalogue::Instance().All()) {
    if (IsTemplateName(t->fullName) || !t->IsSubclassOf(baseType)) continue;
    // The module goes through ModuleOf here as well, because the list holds the default name where
    // a type's own module is empty.
    if (std::find(runtime.begin(), runtime.end(), ModuleOf(*t)) == runtime.end()) continue;
    out.push_back(t);
  }
  return out;
}

std::vector<const engine::TypeInfo*> RuntimeReflectionUtility::AllSimpleCreatableTypesDerivingFrom(
    const engine::TypeInfo& baseType) {
  auto all = AllSimpleTypesDerivingFrom(baseType);
  std::erase_if(all, [](const engine::TypeInfo* t) { return !t->CanCreate(); });
  return all;
}

std::vector<const engine::TypeInfo*> RuntimeReflectionUtility::GetEngineObjectTypes() {
  std::vector<const engine::TypeInfo*> out;
  auto& cat = engine::TypeCatalogue::Instance();
  // Types found through the scene object base come first, then those through the component base. A
  // base absent from the catalogue is skipped, and a type reached through both is listed once.
  for (const auto* base : {cat.Find<engine::SceneObject>(), cat.Find<engine::Component>()}) {
    if (!base) continue;
    for (const auto* t : AllSimpleTypesDerivingFrom(*base))
      if (std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
  }
  return out;
}

}  // namespace Dox44::Utils
