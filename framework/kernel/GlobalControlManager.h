/*
 * Declares the store that keeps data models as pairs of class key and shared pointer in one
 * vector, so listing follows registration order. Lookups return raw pointers that stay owned by
 * the store. A separate list takes the models reported through MarkInitialized, which is how
 * shutdown can tell a loaded model from one that was merely added.
 */
#pragma once
// The data-model module: updates every data model each frame and tells each at framework shutdown.
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "framework/kernel/GameFrameworkModule.h"
#include "framework/kernel/IGlobalControlManager.h"

namespace OrvoFramework {

// The overrides below would hide the interface's template overloads of the same names, so the
// using-declarations bring them back for callers holding this class directly.
class GlobalControlManager : public GameFrameworkModule, public IGlobalControlManager {
 public:
  using IGlobalControlManager::GetGlobalControl;
  using IGlobalControlManager::HasGlobalControl;

  int Count() const override { return static_cast<int>(mGlobalControls.size()); }
  bool HasGlobalControl(std::type_index type) const override;
  GlobalControlBase* GetGlobalControl(std::type_index type) const override;
  std::vector<GlobalControlBase*> GetAllGlobalControls() const override;
  void GetAllGlobalControls(std::vector<GlobalControlBase*>* results) const override;
  void AddGlobalControl(std::type_index type, std::shared_ptr<GlobalControlBase> globalControl) override;
  void MarkInitialized(const GlobalControlBase* globalControl) override;

  void Update(float elapseSeconds, float realElapseSeconds) override;
  void Shutdown() override;

 private:
  std::vector<std::pair<std::type_index, std::shared_ptr<GlobalControlBase>>> mGlobalControls;
  // Plain addresses without ownership; the shared pointers above keep the models alive.
  std::vector<const GlobalControlBase*> initialized_;
};

}  // namespace OrvoFramework
