#pragma once
// The "AudioSource" component: a clip and its settings, played through the runtime's AudioSystem.
//
// - playOnAwake plays the clip each time the source becomes enabled on an active object (OnEnable);
//   a template's fields are filled before that, so a template source with a clip starts as it appears.
// - Disabling the source or deactivating its object stops its sounds; destroying it does too.
// - Play and PlayOneShot on a source that is not active and enabled do nothing but log a warning.
// - isPlaying is false once the clip and the one-shots ended, were stopped or stolen, or while paused.
//
// PlayAndWait(source, clip) plays a clip and returns something a routine co_awaits until that play ends.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayback.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine::audio {

class AudioSource : public Behaviour {
 public:
  AudioSource();
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // Another clip stops the one playing.
  void SetClip(std::shared_ptr<AudioClip> clip);

  float volume() const { return playback_->volume(); }
  void SetVolume(float volume) { playback_->SetVolume(volume); }
  float pitch() const { return playback_->pitch(); }
  void SetPitch(float pitch) { playback_->SetPitch(pitch); }
  bool loop() const { return playback_->loop(); }
  void SetLoop(bool loop) { playback_->SetLoop(loop); }
  bool mute() const { return playback_->mute(); }
  void SetMute(bool mute) { playback_->SetMute(mute); }
  // 0 most important .. 256 least; decides who keeps a voice when they run short.
  int priority() const { return playback_->priority(); }
  void SetPriority(int priority) { playback_->SetPriority(priority); }
  float spatialBlend() const { return playback_->spatialBlend(); }
  void SetSpatialBlend(float blend) { playback_->SetSpatialBlend(blend); }
  bool playOnAwake() const { return playback_->playOnAwake(); }
  void SetPlayOnAwake(bool play) { playback_->SetPlayOnAwake(play); }

  void Play();
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
  void Stop() { playback_->Stop(); }
  void Pause() { playback_->Pause(); }
  void UnPause() { playback_->UnPause(); }

  bool isPlaying() const { return playback_->isPlaying(); }
  bool isPaused() const { return playback_->isPaused(); }
  // The clip's play position in seconds; setting it seeks, or sets where the next Play starts.
  double time() const { return playback_->time(); }
  void SetTime(double seconds) { playback_->SetTime(seconds); }

  // Counts Play calls, so that a wait can tell its play was replaced by another.
  uint64_t playCount() const { return playCount_; }
  AudioPlayback& playback() { return *playback_; }
  const AudioPlayback& playback() const { return *playback_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool CanPlay(const char* what) const;

  // Declared before the playback, which stops its voices in the mixer when it goes.
  std::shared_ptr<Mixer> mixer_;
  std::unique_ptr<AudioPlayback> playback_;
  std::shared_ptr<AudioClip> clip_;
  uint64_t playCount_ = 0;
};

// Plays `clip` on `source` (it becomes the source's clip) and returns an awaitable that resumes once that
// play ends: the clip reached its end (a looping source: came round to its start), was stopped, stolen
// or refused a voice, the source played something else, or the source is gone. A pause holds the wait.
// Without a clip nothing plays and the wait ends at once (missing recordings wait 0).
WaitAwaiter PlayAndWait(AudioSource& source, std::shared_ptr<AudioClip> clip);

}  // namespace engine::audio
