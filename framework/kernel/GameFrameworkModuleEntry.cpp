/*
 * Turns a request for a module interface into a live module and drives the live ones. A request
 * consults the mapped classes, then a class name derived from the interface name, and a module is
 * built only if the list holds none of that exact class. The frame update and the shutdown both
 * walk a copy of the list, so a module may create others or shut the framework down from inside
 * its own call. Shutdown empties the list but leaves the class map in place.
 */
#include "framework/kernel/GameFrameworkModuleEntry.h"

#include <exception>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/GameFrameworkAsset.h"
#include "framework/kernel/GameFrameworkException.h"
#include "framework/kernel/GameFrameworkLinkedList.h"
#include "framework/kernel/GameFrameworkLog.h"
#include "framework/kernel/ReferencePool.h"
#include "framework/kernel/UtilityText.h"

namespace OrvoFramework {
namespace {

using ModulePtr = std::shared_ptr<GameFrameworkModule>;

struct ModuleState {
  GameFrameworkLinkedList<ModulePtr> modules;
  std::unordered_map<std::type_index, GameFrameworkModuleEntry::Type> typeMap;
  // Reused by every frame's walk, so the update allocates nothing once warm.
  std::vector<ModulePtr> walk;
  // Bumped by Shutdown, so a walk that a module's update shut down stops there.
  uint64_t generation = 0;
};

// Allocated once and never freed, so it stays usable while other static objects are being
// destroyed at exit.
ModuleState& State() {
  static ModuleState* state = new ModuleState();
  return *state;
}

}  // namespace

void GameFrameworkModuleEntry::RegisterModule(Type interfaceType, Type implType) {
  if (interfaceType == nullptr || !FrameworkType::IsInterface(*interfaceType)) {
    throw GameFrameworkException(Utility::Text::Format("You must register module by interface, but '{0}' is not.",
                                                       interfaceType ? interfaceType->fullName : std::string()));
  }
  if (implType == nullptr || !FrameworkType::IsClass(*implType) || implType->isAbstract) {
    throw GameFrameworkException(Utility::Text::Format(
        "You must register module by Class and not Interface and Abstract, but '{0}' is not.",
        implType ? implType->fullName : std::string()));
  }
  State().typeMap.emplace(interfaceType->type, implType);
}

GameFrameworkModuleEntry::Type GameFrameworkModuleEntry::GetMappedModuleType(Type interfaceType) {
  if (interfaceType == nullptr) return nullptr;
  auto& map = State().typeMap;
  auto it = map.find(interfaceType->type);
  return it == map.end() ? nullptr : it->second;
}

std::shared_ptr<GameFrameworkModule> GameFrameworkModuleEntry::GetModuleByInterface(Type interfaceType,
                                                                                    const std::string& fullName) {
  if (interfaceType == nullptr || !FrameworkType::IsInterface(*interfaceType)) {
    throw GameFrameworkException(
        Utility::Text::Format("You must get module by interface, but '{0}' is not.", fullName));
  }
  const std::string& name = interfaceType->fullName;
  // The dot belongs to the prefix, so a longer namespace that merely starts with the same letters
  // is refused. It also means rfind('.') below always finds one.
  if (name.rfind(std::string(kFrameworkModule) + ".", 0) != 0) {
    throw GameFrameworkException(Utility::Text::Format("You must get a Game Framework module, but '{0}' is not.", name));
  }
  Type moduleType = GetMappedModuleType(interfaceType);
  if (moduleType == nullptr) {
    // "OrvoFramework.IEventManager" gives "OrvoFramework.EventManager"; found this way, not mapped.
    const auto dot = name.rfind('.');
    const std::string nameSpace = name.substr(0, dot);
    // Drops the first character whatever it is; the empty test is there because substr(1) throws
    // on an empty string.
    const std::string shortName = interfaceType->shortName.empty() ? std::string() : interfaceType->shortName.substr(1);
    const std::string moduleName = Utility::Text::Format("{0}.{1}", nameSpace, shortName);
    const auto* found = engine::TypeCatalogue::Instance().FindByName(moduleName);
    if (found != nullptr && found->fullName == moduleName && FrameworkType::ModuleOf(*found) == kFrameworkModule) {
      moduleType = found;
    } else {
      throw GameFrameworkException(Utility::Text::Format("Can not find Game Framework module type '{0}'.", moduleName));
    }
  }
  return GetModule(moduleType);
}

std::shared_ptr<GameFrameworkModule> GameFrameworkModuleEntry::GetModule(Type moduleType) {
  if (moduleType == nullptr) throw GameFrameworkException("Module type is invalid.");
  // Compares the object's dynamic class, so a live subclass of moduleType does not count and a
  // separate module is made.
  for (const auto& module : State().modules) {
    if (std::type_index(typeid(*module)) == moduleType->type) return module;
  }
  return CreateModule(moduleType);
}

std::shared_ptr<GameFrameworkModule> GameFrameworkModuleEntry::CreateModule(Type moduleType) {
  if (moduleType == nullptr) throw GameFrameworkException("Module type is invalid.");
  std::unique_ptr<engine::Reflected> instance = moduleType->CanCreate() ? moduleType->factory() : nullptr;
  auto* raw = dynamic_cast<GameFrameworkModule*>(instance.get());
  if (raw == nullptr) {
    throw GameFrameworkException(Utility::Text::Format("Can not create module '{0}'.", moduleType->fullName));
  }
  // Ownership leaves the unique_ptr only after the cast succeeded; on the throw above it still
  // destroys the unwanted object.
  instance.release();
  ModulePtr module(raw);

  auto& list = State().modules;
  for (auto* node = list.First(); node != nullptr; node = node->Next()) {
    // Strictly greater keeps equals in creation order: with 10, 5, 5 in the list, a new 7 goes
    // before the first 5 and a new 5 goes last. Priorities are compared only on insertion, so a
    // later change moves nothing.
    if (module->Priority() > node->Value()->Priority()) {
      list.AddBefore(node, module);
      return module;
    }
  }
  list.AddLast(module);
  return module;
}

void GameFrameworkModuleEntry::Update(float elapseSeconds, float realElapseSeconds) {
  auto& state = State();
  const uint64_t generation = state.generation;
  // Walk a snapshot: a module created during the walk starts next frame.
  std::vector<ModulePtr> walk;
  // Taking the buffer out of the shared state lets an Update nested in a module's call work on a
  // vector of its own. The copied pointers also keep each module alive if Shutdown empties the
  // list mid-walk.
  walk.swap(state.walk);
  walk.clear();
  for (const auto& module : state.modules) walk.push_back(module);
  for (const auto& module : walk) {
    if (state.generation != generation) break;
    module->Update(elapseSeconds, realElapseSeconds);
  }
  walk.clear();
  if (state.walk.capacity() < walk.capacity()) state.walk.swap(walk);
}

void GameFrameworkModuleEntry::Shutdown() {
  auto& state = State();
  ++state.generation;
  std::vector<ModulePtr> modules;
  for (const auto& module : state.modules) modules.push_back(module);
  // Lowest priority goes first, so higher ones are not yet shut down when the lower ones finish. A
  // std::exception from one is logged and the rest still get their turn.
  for (auto it = modules.rbegin(); it != modules.rend(); ++it) {
    try {
      (*it)->Shutdown();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Game Framework module shutdown failed: ") + e.what());
    }
  }
  // The local vector still holds the modules, so those with no other owner are destroyed on
  // return, after the pool and both helpers are cleared.
  state.modules.Clear();
  ReferencePool::ClearAll();
  GameFrameworkLog::SetLogHelper(nullptr);
  GameFrameworkAsset::SetAssetHelper(nullptr);
}

std::vector<std::shared_ptr<GameFrameworkModule>> GameFrameworkModuleEntry::GetModules() {
  std::vector<ModulePtr> modules;
  for (const auto& module : State().modules) modules.push_back(module);
  return modules;
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::GameFrameworkModule, "OrvoFramework.GameFrameworkModule") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
}
