#pragma once
// The first-start time stamp and the sound and music switches, in the persistent store.
#include <cstdint>

namespace orvo::services {

class CommonDataStorage {
 public:
  static constexpr const char* FirstStartGameKey = "FirstStartGameKey";
  static constexpr const char* SoundOpenKey = "SoundOpenKey";
  static constexpr const char* BGMOpenKey = "BGMOpenKey";

  // Stores the current time stamp on the first call ever; the stored value afterwards.
  static int32_t GetFirstStartGameTimestamp();
  static void SetSoundOpen(bool open);
  static bool GetSoundOpen();
  static void SetBGMOpen(bool open);
  static bool GetBGMOpen();
};

}  // namespace orvo::services
