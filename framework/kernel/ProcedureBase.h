#pragma once
// Base of every procedure, one step of a framework scene's game flow. Procedures are catalogue classes
// named in the scene's procedure list; the procedure module owns one instance per class.
#include <typeindex>
#include <typeinfo>

#include "engine/core/Reflected.h"

namespace OrvoFramework {

class ProcedureBase : public engine::Reflected {
 public:
  ~ProcedureBase() override = default;

  virtual void OnInit() {}
  // `lastProcedure` is null for the entrance procedure.
  virtual void OnEnter(ProcedureBase* lastProcedure) { (void)lastProcedure; }
  virtual void OnUpdate() {}
  virtual void OnLeave(ProcedureBase* nextProcedure) { (void)nextProcedure; }

  // Forward to the Procedure facade.
  template <class T>
  void SwitchProcedure() {
    SwitchProcedure(std::type_index(typeid(T)));
  }
  void SwitchProcedure(std::type_index type);
};

}  // namespace OrvoFramework
