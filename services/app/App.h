#pragma once
// The process-wide application object of the hub. Its construction fixes the start conditions, in
// this order: the random seed (the millisecond of the local time, logged), the persistent-value key
// recorder, the scene-element manager, 30 frames per second, the system registry and the scene
// bookkeeping. It owns the app systems and fans the online and offline notices out to them.
#include <memory>
#include <string>
#include <vector>

#include "foundation/runtime/Singleton.h"
#include "services/app/FenSystem.h"
#include "services/scenes/SceneManagerOrvo.h"

namespace orvo::services {

class App : public Dox44::Utils::Singleton<App> {
 public:
  static constexpr int kTargetFrameRate = 30;

  std::unique_ptr<SceneManagerOrvo> SceneManager;
  bool IsBasicComponentLoaded = false;

  void Online(int passTime) { _systemGroup->Online(passTime); }
  void Offline() { _systemGroup->Offline(); }
  void OInitAllSystem() { _systemGroup->OInitAllSystem(); }
  template <class M>
  bool RegisterSystem(std::unique_ptr<M> system) {
    return _systemGroup->RegisterSystem<M>(std::move(system));
  }
  template <class M>
  M* GetSystem() const {
    return _systemGroup->GetSystem<M>();
  }
  template <class M>
  void UnregisterSystem() {
    _systemGroup->UnregisterSystem<M>();
  }
  void UnloadSystem() { _systemGroup->UnregisterAll(); }
  void OnDispose() override;
  void InitCreateInstance() {}
  void InitSystem() {}

  int Seed() const { return seed_; }
  // The start conditions in the order they were set (for the start-up log and its tests).
  const std::vector<std::string>& StartSteps() const { return startSteps_; }

 private:
  friend class Dox44::Utils::Singleton<App>;
  App();

  std::unique_ptr<SystemGroup> _systemGroup;
  int seed_ = 0;
  std::vector<std::string> startSteps_;
};

}  // namespace orvo::services
