#pragma once
// The sub-game's three flows. Each opens its first pages when entered and destroys every page of its
// flow when left, so a switch always starts from fresh pages.
#include "framework/kernel/ProcedureBase.h"

namespace orvo::stoneage {

class StoneAgeStartProcedure : public OrvoFramework::ProcedureBase {
 public:
  void OnEnter(OrvoFramework::ProcedureBase* last) override;
  void OnLeave(OrvoFramework::ProcedureBase* next) override;
};

class StoneAgeHomelandProcedure : public OrvoFramework::ProcedureBase {
 public:
  void OnEnter(OrvoFramework::ProcedureBase* last) override;
  void OnLeave(OrvoFramework::ProcedureBase* next) override;
};

class StoneAgePVPProcedure : public OrvoFramework::ProcedureBase {
 public:
  void OnEnter(OrvoFramework::ProcedureBase* last) override;
  void OnLeave(OrvoFramework::ProcedureBase* next) override;
};

}  // namespace orvo::stoneage
