#pragma once
// Static facade of the procedure component: each call looks the scene's ProcedureComponent up in the
// component registry and forwards.
#include <memory>
#include <typeindex>
#include <vector>

#include "framework/kernel/ProcedureComponent.h"

namespace OrvoFramework {

class Procedure {
 public:
  static ProcedureBase* CurrentProcedure();
  static float CurrentProcedureTime();
  static bool HasProcedure(std::type_index type);
  static ProcedureBase* GetProcedure(std::type_index type);
  static void SwitchProcedure(std::type_index type);
  static bool RestartProcedure(std::vector<std::shared_ptr<ProcedureBase>> procedures);

  template <class T>
  static bool HasProcedure() {
    return HasProcedure(typeid(T));
  }
  template <class T>
  static ProcedureBase* GetProcedure() {
    return GetProcedure(typeid(T));
  }
  template <class T>
  static void SwitchProcedure() {
    SwitchProcedure(typeid(T));
  }

 private:
  static ProcedureComponent& Component();
};

}  // namespace OrvoFramework
