#pragma once
// The procedure module. A switch calls the old procedure's OnLeave(next), then the new one's
// OnEnter(old); only after that does the new one become current with its time at 0.
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/kernel/GameFrameworkModule.h"
#include "framework/kernel/IProcedureManager.h"

namespace OrvoFramework {

class ProcedureManager : public GameFrameworkModule, public IProcedureManager {
 public:
  using IProcedureManager::GetProcedure;
  using IProcedureManager::HasProcedure;
  using IProcedureManager::StartProcedure;
  using IProcedureManager::SwitchProcedure;

  ProcedureBase* CurrentProcedure() const override { return mCurrentProcedure.get(); }
  float CurrentProcedureTime() const override { return mCurrentProcedureTime; }
  void Initialize(std::vector<std::shared_ptr<ProcedureBase>> procedures) override;
  void StartProcedure(std::type_index procedureType) override { SwitchProcedure(procedureType); }
  void ShutdownProcedure() override;
  bool HasProcedure(std::type_index procedureType) const override;
  ProcedureBase* GetProcedure(std::type_index procedureType) const override;
  void SwitchProcedure(std::type_index type) override;

  void Update(float elapseSeconds, float realElapseSeconds) override;
  void Shutdown() override { ShutdownProcedure(); }

 private:
  float mCurrentProcedureTime = 0.0f;
  // Shared, so a procedure that restarts the flow from its own hook outlives that hook.
  std::shared_ptr<ProcedureBase> mCurrentProcedure;
  std::unordered_map<std::type_index, std::shared_ptr<ProcedureBase>> Procedures;
};

}  // namespace OrvoFramework
