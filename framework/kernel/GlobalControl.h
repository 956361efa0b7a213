/*
 * Lets code that has no component reference reach the data models of the current scene. No state
 * is held here, so results follow whichever component is registered at the time of the call, and
 * with none registered every method throws GameFrameworkException.
 */
#pragma once
// Static facade of the data-model component: each call looks the scene's GlobalControlComponent up in
// the component registry and forwards.
#include <typeindex>
#include <vector>

#include "framework/kernel/GameComponentEntry.h"
#include "framework/kernel/GameFrameworkException.h"
#include "framework/kernel/GlobalControlComponent.h"

namespace OrvoFramework {

class GlobalControl {
 public:
  static int Count() { return Component().Count(); }
  static bool HasGlobalControl(std::type_index type) { return Component().HasGlobalControl(type); }
  // The pointer is borrowed: the manager owns the model, and a type that was never registered
  // gives null.
  static GlobalControlBase* GetGlobalControl(std::type_index type) { return Component().GetGlobalControl(type); }
  static std::vector<GlobalControlBase*> GetAllGlobalControls() { return Component().GetAllGlobalControls(); }
  static void GetAllGlobalControls(std::vector<GlobalControlBase*>* results) { Component().GetAllGlobalControls(results); }
  template <class T>
  static bool HasGlobalControl() {
    return Component().HasGlobalControl<T>();
  }
  template <class T>
  static T* GetGlobalControl() {
    return Component().GetGlobalControl<T>();
  }

 private:
  static GlobalControlComponent& Component() {
    auto* component = GameComponentEntry::GetComponent<GlobalControlComponent>();
    // Failing here spares each forwarding method its own null test.
    if (component == nullptr) throw GameFrameworkException("Global control component is invalid.");
    return *component;
  }
};

}  // namespace OrvoFramework
