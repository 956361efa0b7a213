#pragma once
// Everything the story's chapters hear: one music source, one narration source and a pool of sound
// sources, playing clips loaded by name from the package's audio folder. Each play is a routine on the
// manager that waits until its source stops, then runs its end action; stopping a source therefore ends
// its waiting routines one frame later.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "subgames/excavator/core/Singleton.h"

namespace orvo::excavator {

class AudioManager : public Singleton<AudioManager> {
 public:
  static constexpr std::string_view kTypeName = "AudioManager";
  using Action = std::function<void()>;
  using SourceAction = std::function<void(engine::audio::AudioSource*)>;
  using Clip = std::shared_ptr<engine::audio::AudioClip>;

  // The audio sources of the first and second child.
  engine::Ref<engine::audio::AudioSource> BgmAudioSource;
  engine::Ref<engine::audio::AudioSource> VoiceAudioSource;
  // One sound source, copied under the manager when the pool has none free.
  engine::Ref<engine::audio::AudioSource> _soundAudioTemplate;
  std::vector<engine::Ref<engine::audio::AudioSource>> _soundAudioSourceList;
  std::vector<engine::Ref<engine::audio::AudioSource>> CurUsingSoundAudioSourceList;
  std::vector<Clip> _usedAudioClipList;

  void Awake() override;

  void PlayBGM(const std::string& clipName, float volume, bool isLoop, Action beginCallback = {},
               Action endCallback = {});
  void PlayVoice(const std::string& clipName, float volume, bool isLoop, bool isEN, Action beginCallback = {},
                 Action endCallback = {});
  // The begin action gets the pooled source this play took.
  void PlaySound(const std::string& clipName, float volume, bool isLoop, SourceAction beginCallback = {},
                 Action endCallback = {});
  void PlaySoundGetAudio(const std::string& clipName, float volume, bool isLoop, SourceAction beginCallback,
                         Action endCallback, SourceAction clipSound);
  // Not started: the caller runs it on its own object, so that it dies with that object.
  engine::Routine Sound_v2(std::string clipName, float volume, bool isLoop, SourceAction beginCallback,
                           Action endCallback);

  engine::audio::AudioSource* GetSoundAudio();
  void RecycleSoundAudio(engine::audio::AudioSource* source);
  void StopAudio(engine::audio::AudioSource* source);
  void StopAll();
  engine::Routine GetAudioLength(std::string name, std::function<void(float)> onGet);
  void UnloadAllUsedAudioClip() { _usedAudioClipList.clear(); }

 private:
  engine::Routine LoadClip(std::string name, std::shared_ptr<Clip> out);
  engine::Routine PlayOn(engine::Ref<engine::audio::AudioSource> source, std::string clipName, float volume,
                         bool isLoop, Action beginCallback, Action endCallback);
  engine::Routine PlayPooled(std::string clipName, float volume, bool isLoop, SourceAction beginCallback,
                             Action endCallback, SourceAction clipSound, bool sourceFirst);
  void Remember(const Clip& clip);
};

}  // namespace orvo::excavator
