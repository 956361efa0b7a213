#pragma once
// The two procedures of the main-task shell: the bootstrap, whose first update switches to the
// sub-game's main procedure, and the main procedure, which opens the task navigator on enter and
// destroys it on leave. A sub-game names its own classes after them and registers them.
#include "framework/kernel/GameMain.h"
#include "framework/kernel/ProcedureBase.h"

namespace orvo::kit {

template <class Target>
class BootstrapProcedure : public OrvoFramework::ProcedureBase {
 public:
  void OnUpdate() override {
    ProcedureBase::OnUpdate();
    SwitchProcedure<Target>();
  }
};

template <class Navigator>
class MainTaskProcedure : public OrvoFramework::ProcedureBase {
 public:
  void OnEnter(ProcedureBase* lastProcedure) override {
    ProcedureBase::OnEnter(lastProcedure);
    if (auto* ui = OrvoFramework::GameMain::UI()) ui->OpenUI<Navigator>({});
  }
  void OnLeave(ProcedureBase* nextProcedure) override {
    ProcedureBase::OnLeave(nextProcedure);
    if (auto* ui = OrvoFramework::GameMain::UI()) ui->DestroyUI<Navigator>();
  }
};

}  // namespace orvo::kit
