/*
 * Lets code add and remove frame, destruction, pause and focus listeners without holding a
 * component reference. Every call goes through Component(), which finds the target or raises, and
 * then passes the action on unchanged. No state is kept here, so the listeners belong to whatever
 * the component forwards to.
 */
#pragma once
// Static facade of the behaviour relay: each call looks the scene's BehaviourComponent up in the
// component registry and forwards. (Inside namespace OrvoFramework the engine's base class is always
// written engine::Behaviour.)
#include "framework/kernel/GameComponentEntry.h"
#include "framework/kernel/GameFrameworkException.h"
#include "framework/services/BehaviourComponent.h"

namespace OrvoFramework {

class Behaviour {
 public:
  // Add methods take the action by value and move it onward, which spares a second copy; Remove
  // methods pass the caller's action by reference, leaving it intact.
  static void AddLateUpdateListener(BehaviourAction action) { Component().AddLateUpdateListener(std::move(action)); }
  static void RemoveLateUpdateListener(const BehaviourAction& action) { Component().RemoveLateUpdateListener(action); }
  static void AddFixedUpdateListener(BehaviourAction action) { Component().AddFixedUpdateListener(std::move(action)); }
  static void RemoveFixedUpdateListener(const BehaviourAction& action) { Component().RemoveFixedUpdateListener(action); }
  static void AddUpdateListener(BehaviourAction action) { Component().AddUpdateListener(std::move(action)); }
  static void RemoveUpdateListener(const BehaviourAction& action) { Component().RemoveUpdateListener(action); }
  static void AddDestroyListener(BehaviourAction action) { Component().AddDestroyListener(std::move(action)); }
  static void RemoveDestroyListener(const BehaviourAction& action) { Component().RemoveDestroyListener(action); }
  static void AddOnApplicationPauseListener(BehaviourFlagAction action) {
    Component().AddOnApplicationPauseListener(std::move(action));
  }
  static void RemoveOnApplicationPauseListener(const BehaviourFlagAction& action) {
    Component().RemoveOnApplicationPauseListener(action);
  }
  static void AddOnApplicationFocusListener(BehaviourFlagAction action) {
    Component().AddOnApplicationFocusListener(std::move(action));
  }
  static void RemoveOnApplicationFocusListener(const BehaviourFlagAction& action) {
    Component().RemoveOnApplicationFocusListener(action);
  }

 private:
  // The lookup is repeated on each call and its result is not cached, so no pointer here can
  // outlive the component. A call made while no such component is registered raises before
  // anything is dereferenced.
  static BehaviourComponent& Component() {
    auto* component = GameComponentEntry::GetComponent<BehaviourComponent>();
    if (component == nullptr) throw GameFrameworkException("Behaviour component is invalid.");
    return *component;
  }
};

}  // namespace OrvoFramework
