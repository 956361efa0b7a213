/*
 * Owns the singletons in one list sorted by priority and drives them from a component on a
 * persistent object. Lookups go by exact type, one entry per type, and the driver also runs the
 * module's routines. Singletons may create or destroy one another during an update, so the update
 * works from a copy of the types, and objects removed meanwhile are kept until it has finished.
 */
#include "shell/patch/host/SingletonModule.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"

namespace orvo::shell {
namespace {

struct Entry {
  std::type_index type;
  std::unique_ptr<ISingleton> singleton;
  int priority = 0;
};

struct Module {
  bool initialized = false;
  engine::Ref<SingletonModuleDriver> driver;
  std::vector<Entry> singletons;  // update order
  // Depth of running updates, a count so that a nested one does not free objects the outer one
  // still uses.
  int updating = 0;
  // Singletons destroyed while an update runs; freed once it returns.
  std::vector<std::unique_ptr<ISingleton>> graveyard;
};

Module& TheModule() {
  static Module module;
  return module;
}

// Makes the driver when there is none, so it comes back on the next Initialize after Destroy has
// cleared it.
SingletonModuleDriver* Driver() {
  Module& module = TheModule();
  if (!module.driver) {
    auto* object = engine::SceneObject::Create("[SingletonModule]");
    engine::Object::DontDestroyOnLoad(object);
    module.driver = object->AddComponent<SingletonModuleDriver>();
  }
  return module.driver.get();
}

}  // namespace

void SingletonModule::Initialize() {
  Module& module = TheModule();
  module.initialized = true;
  Driver();
}

void SingletonModule::Destroy() {
  Module& module = TheModule();
  // Taken from the back: lowest priority first, and the newest first among equals. Re-reading the
  // list each round also covers a singleton that an OnDestroy hook adds or removes.
  while (!module.singletons.empty()) {
    std::unique_ptr<ISingleton> last = std::move(module.singletons.back().singleton);
    module.singletons.pop_back();
    last->OnDestroy();
    if (module.updating > 0) module.graveyard.push_back(std::move(last));
  }
  if (auto* driver = module.driver.get()) {
    // Routines are stopped before the object that hosts them is removed.
    driver->StopAllRoutines();
    engine::Object::Destroy(driver->sceneObject());
  }
  module.driver = nullptr;
  module.initialized = false;
}

bool SingletonModule::IsInitialized() { return TheModule().initialized; }

bool SingletonModule::Add(std::type_index type, std::unique_ptr<ISingleton> singleton, int priority) {
  Module& module = TheModule();
  if (!module.initialized) {
    engine::Log::Error(std::string("SingletonModule is not initialized; ") + type.name() + " is not created");
    return false;
  }
  Driver();
  ISingleton* raw = singleton.get();
  // The new entry goes before the first lower priority and so after its equals. In a list of 5, 3,
  // 1, a new 3 lands between 3 and 1.
  auto at = std::find_if(module.singletons.begin(), module.singletons.end(),
                         [priority](const Entry& e) { return e.priority < priority; });
  module.singletons.insert(at, Entry{type, std::move(singleton), priority});
  // Called once the entry is in the list, so the hook can already find its own singleton. The bare
  // pointer stays good if the hook adds others and the list moves its entries.
  raw->OnCreate();
  return true;
}

ISingleton* SingletonModule::Find(std::type_index type) {
  for (const auto& e : TheModule().singletons)
    if (e.type == type && e.singleton) return e.singleton.get();
  return nullptr;
}

void SingletonModule::Remove(std::type_index type) {
  auto& list = TheModule().singletons;
  auto it = std::find_if(list.begin(), list.end(), [type](const Entry& e) { return e.type == type; });
  if (it == list.end()) return;
  // Out of the list before its hook runs, so that the hook may look for (or create) a new one.
  std::unique_ptr<ISingleton> gone = std::move(it->singleton);
  list.erase(it);
  gone->OnDestroy();
  // The caller may be the singleton's own OnUpdate, whose object must outlive that call. Outside
  // an update it is freed when this function returns.
  if (TheModule().updating > 0) TheModule().graveyard.push_back(std::move(gone));
}

void SingletonModule::ReportDuplicate(const char* type) {
  engine::Log::Warning(std::string("A singleton of ") + type + " already exists");
}

engine::RoutineHandle SingletonModule::StartCoroutine(engine::Routine routine) {
  // Refused before Driver is called, which would otherwise create the persistent object for a
  // module that is not running. The caller gets an empty handle.
  if (!TheModule().initialized) {
    engine::Log::Error("SingletonModule is not initialized; the routine is not started");
    return {};
  }
  return Driver()->StartRoutine(std::move(routine));
}

void SingletonModule::StopCoroutine(const engine::RoutineHandle& handle) {
  if (auto* driver = TheModule().driver.get()) driver->StopRoutine(handle);
}

void SingletonModule::Update() {
  // A singleton destroyed or created by another's update is seen by type, never through a stale slot.
  std::vector<std::type_index> order;
  for (const auto& e : TheModule().singletons) order.push_back(e.type);
  Module& module = TheModule();
  ++module.updating;
  for (const auto& type : order)
    if (ISingleton* s = Find(type)) s->OnUpdate();
  if (--module.updating == 0) module.graveyard.clear();
}

void SingletonModuleDriver::Update() { SingletonModule::Update(); }

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::SingletonModuleDriver, "SingletonModuleDriver") { t.Base<engine::Behaviour>(); }
