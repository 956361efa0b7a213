/*
 * Lets code that holds no component reference start and stop routines. It keeps no state of its
 * own, so keys and handles have meaning only to the component that ran the routine.
 */
#pragma once
// Static facade of the routine runner: each call looks the scene's CoroutineComponent up in the
// component registry and forwards.
#include <functional>

#include "framework/kernel/GameComponentEntry.h"
#include "framework/kernel/GameFrameworkException.h"
#include "framework/services/CoroutineComponent.h"

namespace OrvoFramework {

class OrvoCoroutine {
 public:
  static engine::RoutineHandle StartCoroutine(engine::Routine routine) {
    return Component().StartCoroutine(std::move(routine));
  }
  // The key has to be taken with CoroutineComponent::KeyOf before the routine is moved into
  // StartCoroutine.
  static void StopCoroutine(CoroutineComponent::RoutineKey routine) { Component().StopCoroutine(routine); }
  static void StopCoroutine(const engine::RoutineHandle& handle) { Component().StopCoroutine(handle); }
  static void StopAllCoroutines() { Component().StopAllCoroutines(); }
  static void WaitForEndOfFrameFinish(std::function<void()> callback) {
    Component().WaitForEndOfFrameFinish(std::move(callback));
  }

 private:
  static CoroutineComponent& Component() {
    auto* component = GameComponentEntry::GetComponent<CoroutineComponent>();
    // Raised at the point of the call, before anything is forwarded, when the registry has no such
    // component.
    if (component == nullptr) throw GameFrameworkException("Coroutine component is invalid.");
    return *component;
  }
};

}  // namespace OrvoFramework
