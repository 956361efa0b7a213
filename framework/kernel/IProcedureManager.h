#pragma once
// The procedure module's interface: one current procedure, switched by class, updated on scaled time.
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "framework/kernel/ProcedureBase.h"

namespace OrvoFramework {

class IProcedureManager {
 public:
  virtual ~IProcedureManager() = default;

  virtual ProcedureBase* CurrentProcedure() const = 0;
  // Seconds of scaled time since the current procedure was entered.
  virtual float CurrentProcedureTime() const = 0;
  // Replaces the procedures; each gets OnInit in order. A second instance of a class is dropped.
  virtual void Initialize(std::vector<std::shared_ptr<ProcedureBase>> procedures) = 0;
  virtual void StartProcedure(std::type_index procedureType) = 0;
  // Forgets every procedure without calling OnLeave.
  virtual void ShutdownProcedure() = 0;
  virtual bool HasProcedure(std::type_index procedureType) const = 0;
  virtual ProcedureBase* GetProcedure(std::type_index procedureType) const = 0;
  virtual void SwitchProcedure(std::type_index type) = 0;

  template <class T>
  void StartProcedure() {
    StartProcedure(typeid(T));
  }
  template <class T>
  bool HasProcedure() const {
    return HasProcedure(typeid(T));
  }
  template <class T>
  T* GetProcedure() const {
    return dynamic_cast<T*>(GetProcedure(typeid(T)));
  }
  template <class T>
  void SwitchProcedure() {
    SwitchProcedure(typeid(T));
  }
};

}  // namespace OrvoFramework
