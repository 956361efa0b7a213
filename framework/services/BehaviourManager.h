#pragma once
// The behaviour relay module: six listener lists under one process-wide re-entrant lock. A relay walks
// a copy of its list, so listeners may add or remove listeners of that list (changes apply to the next
// occasion); a listener that throws is logged and the next one runs.
#include <mutex>
#include <vector>

#include "framework/kernel/GameFrameworkModule.h"
#include "framework/services/IBehaviourManager.h"

namespace OrvoFramework {

class BehaviourManager : public GameFrameworkModule, public IBehaviourManager {
 public:
  // The one lock of every relay list of the process.
  static std::recursive_mutex& Lock();

  // Per-frame relay (from the module list).
  void Update(float elapseSeconds, float realElapseSeconds) override;
  void Shutdown() override { Release(); }
  void Release();

  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focus) override;
  void OnApplicationPause(bool pause) override;

  void AddLateUpdateListener(BehaviourAction action) override;
  void RemoveLateUpdateListener(const BehaviourAction& action) override;
  void AddFixedUpdateListener(BehaviourAction action) override;
  void RemoveFixedUpdateListener(const BehaviourAction& action) override;
  void AddUpdateListener(BehaviourAction action) override;
  void RemoveUpdateListener(const BehaviourAction& action) override;
  void AddDestroyListener(BehaviourAction action) override;
  void RemoveDestroyListener(const BehaviourAction& action) override;
  void AddOnApplicationPauseListener(BehaviourFlagAction action) override;
  void RemoveOnApplicationPauseListener(const BehaviourFlagAction& action) override;
  void AddOnApplicationFocusListener(BehaviourFlagAction action) override;
  void RemoveOnApplicationFocusListener(const BehaviourFlagAction& action) override;

 private:
  std::vector<BehaviourAction> _updateQueue;
  std::vector<BehaviourAction> _fixedUpdate;
  std::vector<BehaviourAction> _lateUpdate;
  std::vector<BehaviourAction> _destroy;
  std::vector<BehaviourFlagAction> _onApplicationPause;
  std::vector<BehaviourFlagAction> _onApplicationFocus;
};

}  // namespace OrvoFramework
