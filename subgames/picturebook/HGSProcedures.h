#pragma once
// The reader's two procedures: the bootstrap the entrance scene starts with, and the main one, which
// greets the child and opens the home page.
#include "framework/kernel/ProcedureBase.h"
#include "subgames/kit/maintask/MainTaskProcedures.h"

namespace orvo::picturebook {

class HGSBookProcedure : public OrvoFramework::ProcedureBase {
 public:
  void OnEnter(ProcedureBase* lastProcedure) override;
  void OnLeave(ProcedureBase* nextProcedure) override;
};

class HGSEmptyProcedure : public kit::BootstrapProcedure<HGSBookProcedure> {};

}  // namespace orvo::picturebook
