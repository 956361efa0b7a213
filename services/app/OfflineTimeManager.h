#pragma once
// Tells the app systems how much time passes: one second at a time while the app runs, the size of a
// wall-clock jump of more than 2 s, and on return from a pause the seconds it was away. Saves the
// persistent store every 15 s of frame time, and when the app pauses or quits.
#include <cstdint>
#include <memory>

#include "foundation/runtime/BehaviourSingleton.h"
#include "foundation/store/PersistenceData.h"

namespace orvo::services {

class OfflineTimeManager : public Dox44::Utils::BehaviourSingleton<OfflineTimeManager> {
 public:
  static constexpr float kSaveInterval = 15.0f;
  static constexpr int kJumpSeconds = 2;

  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void OnAppHide();
  void OnAppShow() { Online(); }
  void Online();
  void OnOffline();

  int32_t OfflineTime();
  void SetOfflineTime(int32_t timeStamp);

 private:
  void OnlineLogic();
  void SaveLogic();
  Dox44::Utils::PersistenceData<int32_t>& OfflineValue();

  float _saveStorageTick = 0;
  int32_t _offlineTimeCash = 0;
  std::unique_ptr<Dox44::Utils::PersistenceData<int32_t>> _offlineTime;
  float _timer = 0;
};

}  // namespace orvo::services
