/*
 * Gives static access to state machines and keeps no state of its own. Plain and template calls
 * alike go through the private Component(), so they share one lookup and fail the same way when
 * there is no component. The template forms have their bodies here because a template must be
 * visible where it is instantiated.
 */
#pragma once
// Static facade of the FSM component: each call looks the scene's FsmComponent up in the component
// registry and forwards.
#include "framework/fsm/FsmComponent.h"

namespace OrvoFramework {

class OrvoFsm {
 public:
  static int Count();
  static bool HasFsm(std::optional<std::type_index> ownerType, const std::string& name = {});
  static FsmBase* GetFsm(std::optional<std::type_index> ownerType, const std::string& name = {});
  static std::vector<FsmBase*> GetAllFsms();
  static void GetAllFsms(std::vector<FsmBase*>* results);
  static bool DestroyFsm(std::optional<std::type_index> ownerType, const std::string& name = {});
  static bool DestroyFsm(FsmBase* fsm);

  template <class T>
  static bool HasFsm(const std::string& name = {}) {
    return Component().template HasFsm<T>(name);
  }
  template <class T>
  static IFsm<T>* GetFsm(const std::string& name = {}) {
    return Component().template GetFsm<T>(name);
  }
  template <class T>
  static IFsm<T>* CreateFsm(T* owner, const typename Fsm<T>::StateList& states) {
    return Component().template CreateFsm<T>(owner, states);
  }
  template <class T>
  static IFsm<T>* CreateFsm(const std::string& name, T* owner, const typename Fsm<T>::StateList& states) {
    return Component().template CreateFsm<T>(name, owner, states);
  }
  template <class T>
  static bool DestroyFsm(const std::string& name = {}) {
    return Component().template DestroyFsm<T>(name);
  }
  // T is deduced from the machine pointer, so callers need not spell out the owner class.
  template <class T>
  static bool DestroyFsm(IFsm<T>* fsm) {
    return Component().template DestroyFsm<T>(fsm);
  }

 private:
  // Throws instead of returning null, which is why the forwarders can chain on it directly.
  static FsmComponent& Component();
};

}  // namespace OrvoFramework
