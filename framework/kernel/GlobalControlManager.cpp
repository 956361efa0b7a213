/*
 * Holds the data models in the order they were added and passes the module's calls on to them.
 * Lookups compare the exact registration type in a linear pass. Update reaches every registered
 * model, while Shutdown reaches only those marked as initialised, so the caller must mark a model
 * once its OnInit has returned.
 */
#include "framework/kernel/GlobalControlManager.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/GameFrameworkException.h"

namespace OrvoFramework {

bool GlobalControlManager::HasGlobalControl(std::type_index type) const { return GetGlobalControl(type) != nullptr; }

GlobalControlBase* GlobalControlManager::GetGlobalControl(std::type_index type) const {
  for (const auto& [registered, control] : mGlobalControls)
    if (registered == type) return control.get();
  return nullptr;
}

std::vector<GlobalControlBase*> GlobalControlManager::GetAllGlobalControls() const {
  std::vector<GlobalControlBase*> results;
  GetAllGlobalControls(&results);
  return results;
}

// Replaces whatever the caller's vector held; the pointers stay owned by this module.
void GlobalControlManager::GetAllGlobalControls(std::vector<GlobalControlBase*>* results) const {
  if (results == nullptr) throw GameFrameworkException("Results is invalid.");
  results->clear();
  for (const auto& entry : mGlobalControls) results->push_back(entry.second.get());
}

void GlobalControlManager::AddGlobalControl(std::type_index type, std::shared_ptr<GlobalControlBase> globalControl) {
  // A null model or a second one of the same type is dropped silently; the first stays registered.
  if (!globalControl || HasGlobalControl(type)) return;
  mGlobalControls.emplace_back(type, std::move(globalControl));
}

void GlobalControlManager::Update(float, float) {
  // By index: a data model added during the walk is updated from this frame on.
  for (size_t i = 0; i < mGlobalControls.size(); ++i) {
    // The copied pointer keeps the model valid even if OnUpdate adds another and the container
    // moves its entries.
    const std::shared_ptr<GlobalControlBase> control = mGlobalControls[i].second;
    control->OnUpdate();
  }
}

void GlobalControlManager::MarkInitialized(const GlobalControlBase* globalControl) {
  if (globalControl && std::find(initialized_.begin(), initialized_.end(), globalControl) == initialized_.end())
    initialized_.push_back(globalControl);
}

void GlobalControlManager::Shutdown() {
  for (size_t i = 0; i < mGlobalControls.size(); ++i) {
    const std::shared_ptr<GlobalControlBase> control = mGlobalControls[i].second;
    if (std::find(initialized_.begin(), initialized_.end(), control.get()) == initialized_.end()) continue;
    control->OnShutdown();
  }
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::IGlobalControlManager, "OrvoFramework.IGlobalControlManager") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  OrvoFramework::FrameworkType::MarkInterface(t.info());
}

ENGINE_REGISTER_TYPE(OrvoFramework::GlobalControlBase, "OrvoFramework.GlobalControlBase") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Abstract();
}

// The name matters: without a mapping, the module registry drops the first letter of
// "IGlobalControlManager" and looks for exactly this class name under the same module.
ENGINE_REGISTER_TYPE(OrvoFramework::GlobalControlManager, "OrvoFramework.GlobalControlManager") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<OrvoFramework::GameFrameworkModule>();
  t.Interface<OrvoFramework::IGlobalControlManager>();
}
