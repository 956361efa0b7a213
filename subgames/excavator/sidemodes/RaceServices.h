#pragma once
// The racer's services on its root object: the clip cache (ResSvc), the audio channels (AudioSvc) and the
// race clock (TimeSvc). Other racer objects reach them through their Instance.
#include <string_view>

#include "subgames/excavator/core/Singleton.h"
#include "subgames/excavator/sidemodes/SideModeAudio.h"

namespace orvo::excavator {

class ResSvc : public Singleton<ResSvc>, public ClipCache {
 public:
  static constexpr std::string_view kTypeName = "ResSvc";

  void InitSvc();
};

class AudioSvc : public Singleton<AudioSvc>, public AudioChannels {
 public:
  static constexpr std::string_view kTypeName = "AudioSvc";

  void InitSrc();

 protected:
  ClipCache* Clips() const override { return ResSvc::Instance(); }
  std::string_view ServiceName() const override { return kTypeName; }
};

// Times in real seconds since the application started.
class TimeSvc : public Singleton<TimeSvc> {
 public:
  static constexpr std::string_view kTypeName = "TimeSvc";

  double gameReadyToStart = 0;
  double gameStart = 0;
  double gameGetEndLine = 0;

  void InitSrc();

  void SetGameReadyToStart() { gameReadyToStart = GetRealtimeSinceStartup(); }
  void SetGameStart() { gameStart = GetRealtimeSinceStartup(); }
  void SetGameGetEndLine() { gameGetEndLine = GetRealtimeSinceStartup(); }
  double GetGameReadyToStart() const { return gameReadyToStart; }
  double GetGameStart() const { return gameStart; }
  double GetTimeFromStart() const { return GetRealtimeSinceStartup() - gameStart; }
  double GetTimeFromEndLine() const { return GetRealtimeSinceStartup() - gameGetEndLine; }
  static double GetRealtimeSinceStartup();
};

}  // namespace orvo::excavator
