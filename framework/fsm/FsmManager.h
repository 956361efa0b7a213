#pragma once
// The FSM module: owns the registered machines and updates every machine that is not destroyed once per
// frame, before the framework's modules of priority 0. The update works on a copy of the machine list,
// so a state may create or destroy machines while it updates.
#include <utility>
#include <vector>

#include "framework/fsm/IFsmManager.h"
#include "framework/kernel/GameFrameworkModule.h"

namespace OrvoFramework {

class FsmManager : public GameFrameworkModule, public IFsmManager {
 public:
  ~FsmManager() override;

  int Priority() const override { return 1; }
  void Update(float elapseSeconds, float realElapseSeconds) override;
  void Shutdown() override;

  using IFsmManager::DestroyFsm;
  using IFsmManager::GetFsm;
  using IFsmManager::HasFsm;
  int Count() const override { return static_cast<int>(_fsmMap.size()); }
  bool HasFsm(std::optional<std::type_index> ownerType, const std::string& name = {}) const override;
  FsmBase* GetFsm(std::optional<std::type_index> ownerType, const std::string& name = {}) const override;
  std::vector<FsmBase*> GetAllFsms() const override;
  void GetAllFsms(std::vector<FsmBase*>* results) const override;
  bool DestroyFsm(std::optional<std::type_index> ownerType, const std::string& name = {}) override;
  bool DestroyFsm(FsmBase* fsm) override;

 protected:
  void AddFsm(const TypeNamePair& key, FsmBase* fsm) override;

 private:
  std::vector<std::pair<TypeNamePair, FsmBase*>>::const_iterator Find(
      std::optional<std::type_index> ownerType, const std::string& name) const;

  // In creation order.
  std::vector<std::pair<TypeNamePair, FsmBase*>> _fsmMap;
  std::vector<FsmBase*> _tempFsmList;
};

}  // namespace OrvoFramework
