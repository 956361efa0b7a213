/*
 * Turns clock time and frame time into Online and Offline calls on the app. While the app runs,
 * _offlineTimeCash is the last moment accounted for; across a pause the persistent time stamp
 * takes that role. When the app hides, the stamp is set and the systems are told before the store
 * is saved, so values they store in Offline are part of that save.
 */
#include "services/app/OfflineTimeManager.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "foundation/store/DataFormater.h"
#include "foundation/store/Storage.h"
#include "services/app/App.h"

namespace orvo::services {

using Dox44::Utils::DataFormater;

Dox44::Utils::PersistenceData<int32_t>& OfflineTimeManager::OfflineValue() {
  if (!_offlineTime)
    _offlineTime = std::make_unique<Dox44::Utils::PersistenceData<int32_t>>("OfflineTimeManager", DataFormater::NowTimeStamp());
  return *_offlineTime;
}

int32_t OfflineTimeManager::OfflineTime() { return OfflineValue().Value(); }

void OfflineTimeManager::SetOfflineTime(int32_t timeStamp) { OfflineValue().SetValue(timeStamp); }

void OfflineTimeManager::Update() {
  OnlineLogic();
  SaveLogic();
}

void OfflineTimeManager::OnlineLogic() {
  const int32_t now = DataFormater::NowTimeStamp();
  // 0 means no reference yet. The first frame only sets it; otherwise the whole time stamp would
  // be reported as a jump.
  if (_offlineTimeCash == 0) {
    _offlineTimeCash = now;
    return;
  }
  // The limit is exclusive: a gap of 2 s is no jump, a gap of 3 s reports Online(3) at once.
  if (now - _offlineTimeCash > kJumpSeconds) {
    App::Instance().Online(now - _offlineTimeCash);
    _offlineTimeCash = now;
  }
  _timer += engine::Time::deltaTime();
  if (_timer >= 1.0f) {
    // Subtracting keeps the fraction: 1.25 leaves 0.25 towards the next second.
    _timer -= 1.0f;
    _offlineTimeCash = now;
    App::Instance().Online(1);
  }
}

void OfflineTimeManager::SaveLogic() {
  _saveStorageTick += engine::Time::deltaTime();
  if (_saveStorageTick > kSaveInterval) {
    _saveStorageTick = 0;
    Dox44::Utils::WXStorage::Storage::Instance().SaveStorage();
  }
}

void OfflineTimeManager::OnApplicationPause(bool paused) {
  if (paused) {
    OnAppHide();
  } else {
    Online();
  }
}

void OfflineTimeManager::OnApplicationQuit() {
  OnAppHide();
  BehaviourSingleton<OfflineTimeManager>::OnApplicationQuit();
}

void OfflineTimeManager::OnAppHide() {
  OnOffline();
  Dox44::Utils::WXStorage::Storage::Instance().SaveStorage();
}

void OfflineTimeManager::OnOffline() {
  SetOfflineTime(DataFormater::NowTimeStamp());
  App::Instance().Offline();
}

void OfflineTimeManager::Online() {
  const int32_t now = DataFormater::NowTimeStamp();
  // Taken before the stamp is overwritten, or the difference would be 0. With a stamp of 1000 and
  // a clock of 1060 the systems get 60; moving _offlineTimeCash up below keeps OnlineLogic from
  // reporting that minute again.
  const int32_t passTime = now - OfflineTime();
  SetOfflineTime(now);
  App::Instance().Online(passTime);
  _offlineTimeCash = now;
}

}  // namespace orvo::services

ENGINE_REGISTER_TYPE(orvo::services::OfflineTimeManager, "OfflineTimeManager") { t.Base<engine::Behaviour>(); }
