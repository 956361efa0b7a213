#pragma once
// The hub's audio: one looping music source, one looping-sound source and a pool of ten one-shot sound
// points, with the two switches (music, sound effects) kept in the persistent store.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "foundation/runtime/BehaviourSingleton.h"
#include "foundation/runtime/SafeEvent.h"
#include "services/pools/BundleObjectRecycler.h"

namespace engine::audio {
class AudioClip;
class AudioSource;
}  // namespace engine::audio

namespace orvo::services {

class AudioMPoint;

class AudioManagerModel {
 public:
  AudioManagerModel();

  // Told of every change of the music switch.
  Dox44::Utils::SafeEvent<bool> OnBGMSwtich;

  bool IsBgmOpen() const { return _isBGMOpen; }
  void SetIsBgmOpen(bool open);
  bool IsSoundOpen() const { return _isSoundOpen; }
  void SetIsSoundOpen(bool open);

 private:
  bool _isSoundOpen = true;
  bool _isBGMOpen = true;
};

class AudioManager : public Dox44::Utils::BehaviourSingleton<AudioManager> {
 public:
  static constexpr const char* AudioMPointPath = "Assets/ProjectSpace/0Main_Orvoland/BundlePacks/Home/Audios/AudioMPoint.template";
  static constexpr int kPoolCapacity = 10;

  std::unique_ptr<AudioManagerModel> Model;
  engine::Ref<engine::audio::AudioSource> _bgmSource;
  engine::Ref<engine::audio::AudioSource> _loopSoundSource;

  void HandleAwake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Builds the sound-point pool; ends when its first point exists.
  engine::Routine Init();
  void PlayBGM(std::shared_ptr<engine::audio::AudioClip> clip, float volume);
  void StopBGM();
  void ContinueBGM();
  void CloseBGM();
  void PlaySoundEffect(std::shared_ptr<engine::audio::AudioClip> clip, float duration);
  // Hands a taken sound point to `onCreate` and frees it `duration` seconds later.
  void CreateSoundPoint(float duration, std::function<void(AudioMPoint*)> onCreate);
  void PlayLoopSound(std::shared_ptr<engine::audio::AudioClip> clip);
  void StopLoopSound();

  BundleObjectRecycler* SoundPointRecycler() const { return _soundPointRecycler.get(); }

 private:
  engine::Routine BuildPool();
  engine::Routine CreateSoundPointRoutine(float duration, std::function<void(AudioMPoint*)> onCreate);
  void ApplyBgmSwitch(bool open);

  std::unique_ptr<BundleObjectRecycler> _soundPointRecycler;
  bool _poolBuilding = false;
  engine::Delegate<void(bool)> _switchHandler;
};

// The sound point on the pooled template.
class AudioMPoint : public engine::Behaviour {
 public:
  engine::Ref<engine::audio::AudioSource> _source;
  void PlayClip(const std::shared_ptr<engine::audio::AudioClip>& clip);
};

}  // namespace orvo::services
