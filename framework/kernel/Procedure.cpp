/*
 * Forwards static calls to the scene's procedure component, looked up afresh on each call so no
 * pointer is kept across scenes. With no component registered, every call ends in the exception
 * thrown by the lookup.
 */
#include "framework/kernel/Procedure.h"

#include "framework/kernel/GameComponentEntry.h"
#include "framework/kernel/GameFrameworkException.h"

namespace OrvoFramework {

ProcedureComponent& Procedure::Component() {
  auto* component = GameComponentEntry::GetComponent<ProcedureComponent>();
  if (component == nullptr) throw GameFrameworkException("Procedure component is invalid.");
  return *component;
}

ProcedureBase* Procedure::CurrentProcedure() { return Component().CurrentProcedure(); }
float Procedure::CurrentProcedureTime() { return Component().CurrentProcedureTime(); }
bool Procedure::HasProcedure(std::type_index type) { return Component().HasProcedure(type); }
ProcedureBase* Procedure::GetProcedure(std::type_index type) { return Component().GetProcedure(type); }
void Procedure::SwitchProcedure(std::type_index type) { Component().SwitchProcedure(type); }
// The result is true whenever the call returns; an unusable list is reported by an exception
// instead.
bool Procedure::RestartProcedure(std::vector<std::shared_ptr<ProcedureBase>> procedures) {
  Component().RestartProcedure(std::move(procedures));
  return true;
}

// Defined here because Procedure.h already includes ProcedureBase.h through the component, so an
// inline body there would need a circular include.
void ProcedureBase::SwitchProcedure(std::type_index type) { Procedure::SwitchProcedure(type); }

}  // namespace OrvoFramework
