#pragma once
// The sound module's interface: five channels (background, single, multiple, world, one-shot), each
// with its priority and volume, one mute state for every source, 2-second fades and the single
// channel's end-of-play notice.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "framework/kernel/EventHandlerRef.h"

namespace OrvoFramework {

using AudioClipPtr = std::shared_ptr<engine::audio::AudioClip>;
// Receives the name of the clip the single channel last played (empty when it holds none).
using SoundEndCallback = Delegate<void(const std::string&)>;

// One world-channel entry: the target object and the source added to it. Both are weak: an entry whose
// object was destroyed is passed over and dropped.
struct WorldSoundEntry {
  engine::Ref<engine::SceneObject> target;
  engine::Ref<engine::audio::AudioSource> source;
};

class ISoundManager {
 public:
  virtual ~ISoundManager() = default;

  virtual engine::audio::AudioSource* BackgroundSource() const = 0;
  virtual engine::audio::AudioSource* SingleSource() const = 0;
  virtual std::vector<engine::audio::AudioSource*> MultipleSources() const = 0;
  virtual std::vector<WorldSoundEntry> WorldSources() const = 0;
  virtual engine::audio::AudioSource* OneShootSource() const = 0;

  virtual bool Mute() const = 0;
  virtual void SetMute(bool value) = 0;
  virtual bool IsBackgroundPlaying() const = 0;
  virtual bool IsSinglePlaying() const = 0;

  virtual int BackgroundPriority() const = 0;
  virtual void SetBackgroundPriority(int value) = 0;
  virtual int SinglePriority() const = 0;
  virtual void SetSinglePriority(int value) = 0;
  virtual int MultiplePriority() const = 0;
  virtual void SetMultiplePriority(int value) = 0;
  virtual int WorldPriority() const = 0;
  virtual void SetWorldPriority(int value) = 0;
  virtual int OneShootPriority() const = 0;
  virtual void SetOneShootPriority(int value) = 0;

  virtual float BackgroundVolume() const = 0;
  virtual void SetBackgroundVolume(float value) = 0;
  virtual float SingleVolume() const = 0;
  virtual void SetSingleVolume(float value) = 0;
  virtual float MultipleVolume() const = 0;
  virtual void SetMultipleVolume(float value) = 0;
  virtual float WorldVolume() const = 0;
  virtual void SetWorldVolume(float value) = 0;
  virtual float OneShootVolume() const = 0;
  virtual void SetOneShootVolume(float value) = 0;

  // A subscriber may name the object it belongs to; it is dropped once that object is destroyed.
  virtual void AddSingleSoundEndOfPlayListener(SoundEndCallback callback, engine::Ref<engine::Object> owner = {}) = 0;
  virtual void RemoveSingleSoundEndOfPlayListener(const SoundEndCallback& callback) = 0;

  virtual void PlayBackgroundMusic(AudioClipPtr clip, bool isLoop = true, float speed = 1.0f) = 0;
  virtual void PauseBackgroundMusic(bool isGradual = true) = 0;
  virtual void ResumeBackgroundMusic(bool isGradual = true) = 0;
  virtual void StopBackgroundMusic() = 0;
  virtual void PlaySingleSound(AudioClipPtr clip, bool isLoop = false, float speed = 1.0f) = 0;
  virtual void PauseSingleSound(bool isGradual = true) = 0;
  virtual void ResumeSingleSound(bool isGradual = true) = 0;
  virtual void StopSingleSound() = 0;
  virtual void PlayMultipleSound(AudioClipPtr clip, bool isLoop = false, float speed = 1.0f) = 0;
  virtual void StopMultipleSound(const AudioClipPtr& clip) = 0;
  virtual void StopAllMultipleSound() = 0;
  virtual void ClearIdleMultipleAudioSource() = 0;
  virtual void PlayWorldSound(engine::SceneObject* attachTarget, AudioClipPtr clip, bool isLoop = false,
                              float speed = 1.0f) = 0;
  virtual void PauseWorldSound(engine::SceneObject* attachTarget, bool isGradual = true) = 0;
  virtual void ResumeWorldSound(engine::SceneObject* attachTarget, bool isGradual = true) = 0;
  virtual void StopWorldSound(engine::SceneObject* attachTarget) = 0;
  virtual void StopAllWorldSound() = 0;
  virtual void ClearIdleWorldAudioSource() = 0;
  virtual void PlayOneShoot(AudioClipPtr clip, float volumeScale = 1.0f) = 0;
  virtual void InitSoundManager() = 0;
};

}  // namespace OrvoFramework
