#pragma once
// The sub-game's sounds: a manager with the three stored switches it shares with the app's audio
// settings (a pool of one-shot sources, one looping effect, the music), the holder of the eight cues
// the game asks for, and the scene music that starts whenever its object is enabled.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "foundation/motion/ASyncSoundProvider.h"
#include "foundation/runtime/BehaviourSingleton.h"
#include "foundation/runtime/SafeEvent.h"

namespace orvo::pestcontrol {

using Clip = std::shared_ptr<engine::audio::AudioClip>;

// The switches read from the shared store once, when the manager is adopted.
class PestAudioManagerModel {
 public:
  PestAudioManagerModel();

  bool IsSoundOpen() const { return _isSoundOpen; }
  bool IsBgmOpen() const { return _isBgmOpen; }
  bool IsVibOpen() const { return _isVibOpen; }
  // Each stores a changed value; the music switch also raises OnBGMSwtich.
  void SetIsSoundOpen(bool value);
  void SetIsBgmOpen(bool value);
  void SetIsVibOpen(bool value);

  Dox44::Utils::SafeEvent<bool> OnBGMSwtich;

 private:
  bool _isSoundOpen = true;
  bool _isBgmOpen = true;
  bool _isVibOpen = true;
};

class PestAudioManager : public Dox44::Utils::BehaviourSingleton<PestAudioManager> {
 public:
  // A one-shot source is free while its object is inactive.
  std::vector<engine::Ref<engine::audio::AudioSource>> _normalSoundSourceList;
  engine::Ref<engine::audio::AudioSource> _bgmSource;
  engine::Ref<engine::audio::AudioSource> _loopSoundSource;

  PestAudioManagerModel* Model() const { return _model.get(); }

  // Plays the clip on a free one-shot source that stays busy for `duration` seconds (scaled); with
  // effects off, no clip or no free source the sound is dropped.
  void PlaySoundEffect(const Clip& clip, float duration);
  void PlayLoopSound(const Clip& clip);
  void StopLoopSound();
  // Plays the clip looped at the volume; the clip already set changes nothing, not even the volume.
  void PlayBGM(const Clip& clip, float volume);
  void StopBGM();
  void ContinueBGM();
  void CloseBGM();
  // The first one-shot source whose object is inactive, or none.
  engine::audio::AudioSource* GetAvailableNormalSource() const;
  void OnBGMSwtich(bool open);

  void HandleAwake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine FreeAfter(engine::Ref<engine::audio::AudioSource> source, float duration);
  std::unique_ptr<PestAudioManagerModel> _model;
  engine::Delegate<void(bool)> _bgmHandler;
};

// The cues of the game logic; each asks its provider for the clip and plays it when it arrives.
class PestSceneAudio : public Dox44::Utils::BehaviourSingleton<PestSceneAudio> {
 public:
  engine::Ref<Dox44::Utils::ASyncSoundProvider> _changeCar;
  engine::Ref<Dox44::Utils::ASyncSoundProvider> _carMove;
  engine::Ref<Dox44::Utils::ASyncSoundProvider> _carMoveStop;
  engine::Ref<Dox44::Utils::ASyncSoundProvider> _car01Attack;
  engine::Ref<Dox44::Utils::ASyncSoundProvider> _seesawCLand;
  engine::Ref<Dox44::Utils::ASyncSoundProvider> _resetButtonClick;
  engine::Ref<Dox44::Utils::ASyncSoundProvider> _collisionCup;
  engine::Ref<Dox44::Utils::ASyncSoundProvider> _changeCarBtn;

  void PlayChangeCar();
  void StartCarMove();
  void StopCarMove();
  void PlayAttack01();
  void PlayChopsticksCLand();
  void PlayResetLevel();
  void PlayCollisionCup();
  void PlayChangeCarBtn();

 private:
  void PlayOneShot(Dox44::Utils::ASyncSoundProvider* provider, const char* cue);
};

// The scene's music: loaded and played at volume 1 every time the object is enabled.
class ASyncSceneBGM : public engine::Behaviour {
 public:
  std::string _clipLocator;
  void OnEnable() override;

 private:
  engine::Routine LoadAndPlay();
};

}  // namespace orvo::pestcontrol
