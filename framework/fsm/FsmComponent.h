/*
 * Gives scene code lookup, creation and destruction of state machines, either by a runtime owner
 * type or through templates that fix the owner class at compile time. Both forms pass through
 * Module(), which throws when there is no module. A machine is addressed by owner type plus name,
 * and the name defaults to empty.
 */
#pragma once
// The scene component of the FSM module: every operation forwards to the module its `componentType`
// names.
#include <memory>

#include "framework/fsm/IFsmManager.h"
#include "framework/kernel/GameFrameworkComponent.h"

namespace OrvoFramework {

class FsmComponent : public GameFrameworkComponent {
 public:
  int Count() const { return Module().Count(); }
  bool HasFsm(std::optional<std::type_index> ownerType, const std::string& name = {}) const {
    return Module().HasFsm(ownerType, name);
  }
  FsmBase* GetFsm(std::optional<std::type_index> ownerType, const std::string& name = {}) const {
    return Module().GetFsm(ownerType, name);
  }
  std::vector<FsmBase*> GetAllFsms() const { return Module().GetAllFsms(); }
  void GetAllFsms(std::vector<FsmBase*>* results) const { Module().GetAllFsms(results); }
  bool DestroyFsm(std::optional<std::type_index> ownerType, const std::string& name = {}) {
    return Module().DestroyFsm(ownerType, name);
  }
  bool DestroyFsm(FsmBase* fsm) { return Module().DestroyFsm(fsm); }

  template <class T>
  bool HasFsm(const std::string& name = {}) const {
    return Module().template HasFsm<T>(name);
  }
  template <class T>
  IFsm<T>* GetFsm(const std::string& name = {}) const {
    return Module().template GetFsm<T>(name);
  }
  // T is deduced from owner alone, because StateList is a nested type; a Derived* therefore
  // expects states of FsmState<Derived> unless T is spelled out.
  template <class T>
  IFsm<T>* CreateFsm(T* owner, const typename Fsm<T>::StateList& states) {
    return Module().template CreateFsm<T>(owner, states);
  }
  template <class T>
  IFsm<T>* CreateFsm(const std::string& name, T* owner, const typename Fsm<T>::StateList& states) {
    return Module().template CreateFsm<T>(name, owner, states);
  }
  template <class T>
  bool DestroyFsm(const std::string& name = {}) {
    return Module().template DestroyFsm<T>(name);
  }
  // IFsm<T> does not derive from FsmBase, so a pointer returned by CreateFsm needs this overload.
  template <class T>
  bool DestroyFsm(IFsm<T>* fsm) {
    return Module().template DestroyFsm<T>(fsm);
  }

  // Unlike the forwarding calls this does not throw: the result is null before Awake, so check it.
  IFsmManager* Manager() const { return m_FsmManager.get(); }

 protected:
  void Awake() override;

 private:
  // Without a module the component fails on use, with a clear error instead of a crash.
  IFsmManager& Module() const;

  std::shared_ptr<IFsmManager> m_FsmManager;
};

}  // namespace OrvoFramework
