/*
 * Reads and writes app-wide values through the shared store and keeps no copy, so a getter sees
 * what the store holds at that moment. A switch that was never stored reads as on.
 */
#include "services/app/CommonDataStorage.h"

#include "foundation/store/DataFormater.h"
#include "foundation/store/Storage.h"

namespace orvo::services {

using Dox44::Utils::WXStorage::Storage;

int32_t CommonDataStorage::GetFirstStartGameTimestamp() {
  Storage& store = Storage::Instance();
  // Written only while the key is missing, so later calls do not move the first start.
  if (!store.HasKey(FirstStartGameKey)) store.SetInt(FirstStartGameKey, Dox44::Utils::DataFormater::NowTimeStamp());
  return store.GetInt(FirstStartGameKey, 0);
}

void CommonDataStorage::SetSoundOpen(bool open) { Storage::Instance().SetBool(SoundOpenKey, open); }
bool CommonDataStorage::GetSoundOpen() { return Storage::Instance().GetBool(SoundOpenKey, true); }
void CommonDataStorage::SetBGMOpen(bool open) { Storage::Instance().SetBool(BGMOpenKey, open); }
bool CommonDataStorage::GetBGMOpen() { return Storage::Instance().GetBool(BGMOpenKey, true); }

}  // namespace orvo::services
