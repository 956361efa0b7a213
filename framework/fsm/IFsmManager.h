#pragma once
// The FSM module's interface: machines keyed by owner class and machine name (empty when not given).
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/fsm/Fsm.h"

namespace OrvoFramework {

class IFsmManager {
 public:
  virtual ~IFsmManager() = default;

  virtual int Count() const = 0;

  // The owner-class forms raise "Owner type is invalid." for a missing class.
  virtual bool HasFsm(std::optional<std::type_index> ownerType, const std::string& name = {}) const = 0;
  virtual FsmBase* GetFsm(std::optional<std::type_index> ownerType, const std::string& name = {}) const = 0;
  virtual std::vector<FsmBase*> GetAllFsms() const = 0;
  // Raises "Results is invalid." for a missing list.
  virtual void GetAllFsms(std::vector<FsmBase*>* results) const = 0;
  // Shuts the machine down and unregisters it; false when there was none.
  virtual bool DestroyFsm(std::optional<std::type_index> ownerType, const std::string& name = {}) = 0;
  // Raises "FSM is invalid." for a missing machine.
  virtual bool DestroyFsm(FsmBase* fsm) = 0;

  template <class T>
  bool HasFsm(const std::string& name = {}) const {
    return HasFsm(std::type_index(typeid(T)), name);
  }
  template <class T>
  IFsm<T>* GetFsm(const std::string& name = {}) const {
    return dynamic_cast<Fsm<T>*>(GetFsm(std::type_index(typeid(T)), name));
  }
  template <class T>
  IFsm<T>* CreateFsm(T* owner, const typename Fsm<T>::StateList& states) {
    return CreateFsm<T>(std::string(), owner, states);
  }
  // Raises "Already exist FSM '{0}'." when the key is taken.
  template <class T>
  IFsm<T>* CreateFsm(const std::string& name, T* owner, const typename Fsm<T>::StateList& states) {
    const TypeNamePair key(std::type_index(typeid(T)), name);
    if (HasFsm(key.Type(), key.Name())) {
      throw GameFrameworkException(Utility::Text::Format("Already exist FSM '{0}'.", key.ToString()));
    }
    Fsm<T>* fsm = Fsm<T>::Create(name, owner, states);
    AddFsm(key, fsm);
    return fsm;
  }
  template <class T>
  bool DestroyFsm(const std::string& name = {}) {
    return DestroyFsm(std::type_index(typeid(T)), name);
  }
  template <class T>
  bool DestroyFsm(IFsm<T>* fsm) {
    if (fsm == nullptr) throw GameFrameworkException("FSM is invalid.");
    return DestroyFsm(std::type_index(typeid(T)), fsm->Name());
  }

 protected:
  // Enters a machine just created under a free key.
  virtual void AddFsm(const TypeNamePair& key, FsmBase* fsm) = 0;
};

}  // namespace OrvoFramework
