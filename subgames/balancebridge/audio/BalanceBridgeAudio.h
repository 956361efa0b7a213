#pragma once
// The scene's audio service: looped background music, one "single" channel whose sound replaces the
// previous one (the car's engine), a bounded pool of overlapping effects, sounds attached to scene
// objects and a one-shot source; and the holder that publishes the scene's twelve clips process-wide.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "foundation/runtime/BehaviourSingleton.h"
#include "foundation/runtime/SafeEvent.h"

namespace orvo::balancebridge {

using Clip = std::shared_ptr<engine::audio::AudioClip>;

class BalanceBridgeAudio : public Dox44::Utils::BehaviourSingleton<BalanceBridgeAudio> {
 public:
  bool muteDefault = false;
  float backgroundVolumeDefault = 0.6f;
  float singleVolumeDefault = 1.0f;
  float multipleVolumeDefault = 1.0f;
  float worldVolumeDefault = 1.0f;
  float oneShootVolumeDefault = 1.0f;
  int maxMultipleChannels = 5;

  bool Mute() const { return isMute; }
  void SetMute(bool value);
  float BackgroundVolume() const { return backgroundVolume; }
  void SetBackgroundVolume(float value);
  float SingleVolume() const { return singleVolume; }
  void SetSingleVolume(float value);
  float MultipleVolume() const { return multipleVolume; }
  void SetMultipleVolume(float value);
  float WorldVolume() const { return worldVolume; }
  void SetWorldVolume(float value);
  float OneShootVolume() const { return oneShootVolume; }
  void SetOneShootVolume(float value);
  bool IsBackgroundPlaying() const { return backgroundSource && backgroundSource->isPlaying(); }
  bool IsSinglePlaying() const { return singleSource && singleSource->isPlaying(); }

  void PlayBackgroundMusic(const Clip& clip, bool isLoop = true, float speed = 1.0f);
  void StopBackgroundMusic();
  void PauseBackgroundMusic();
  void ResumeBackgroundMusic();

  void PlaySingleSound(const Clip& clip, bool isLoop = false, float speed = 1.0f);
  void StopSingleSound();
  void PauseSingleSound();
  void ResumeSingleSound();

  void PlayMultipleSound(const Clip& clip, bool isLoop = false, float speed = 1.0f);
  void StopMultipleSound(const Clip& clip);
  void StopAllMultipleSound();

  void PlayWorldSound(engine::SceneObject* target, const Clip& clip, bool isLoop = false, float speed = 1.0f);
  void StopWorldSound(engine::SceneObject* target);
  void PauseWorldSound(engine::SceneObject* target);
  void ResumeWorldSound(engine::SceneObject* target);
  void StopAllWorldSound();

  void HandleAwake() override;
  void Update() override;
  void OnDestroy() override;

  // Raised with the clip's name once a played single sound has ended (stopped or run out).
  Dox44::Utils::SafeEvent<std::string> SingleSoundEndOfPlayEvent;

  engine::Ref<engine::audio::AudioSource> backgroundSource, singleSource, oneShootSource;
  std::vector<engine::Ref<engine::audio::AudioSource>> multipleSources;  // oldest first
  std::map<engine::SceneObject*, std::pair<engine::Ref<engine::SceneObject>, engine::Ref<engine::audio::AudioSource>>>
      worldSources;

 private:
  engine::audio::AudioSource* NewChildSource(std::string_view name, float volume);
  engine::audio::AudioSource* PickMultipleSource();
  void ForEachSource(const std::function<void(engine::audio::AudioSource&)>& fn);
  static bool ClipMissing(const Clip& clip);
  static void Configure(engine::audio::AudioSource& source, const Clip& clip, bool isLoop, float speed);

  bool isMute = false;
  float backgroundVolume = 0, singleVolume = 0, multipleVolume = 0, worldVolume = 0, oneShootVolume = 0;
  bool singlePlayDetector = false;
};

// The scene's clips, copied into the process-wide fields when the holder is created.
class BalanceBridgeAudioClip : public engine::Behaviour {
 public:
#define BALANCEBRIDGE_CLIPS(X)                                                                              \
  X(Level1BGM) X(Level2BGM) X(Level3BGM) X(Level1WinSound) X(OperationSound) X(SucceedSound) X(FailedSound) \
      X(TipsSound) X(CarMoveNormalSound) X(CarMoveBlockedSound) X(BoatSucceedSound) X(BoatFailedSound)
#define X(name) \
  Clip name##Clip; \
  static inline Clip name;
  BALANCEBRIDGE_CLIPS(X)
#undef X

  void Awake() override;
  // Forgets the published clips (tests start from none).
  static void Clear();
};

}  // namespace orvo::balancebridge
