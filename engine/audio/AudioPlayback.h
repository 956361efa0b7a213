#pragma once
// The state of one audio source: its clip and settings, the voice playing the clip and the one-shots
// mixed on top. An AudioSource component is a thin wrapper over this. The mixer must outlive it.
//
// isPlaying is true while the clip or a one-shot is heard; false once they ended, were stopped, stolen or
// paused. time is the clip's play position; after an end or a stop it is back at 0.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Voice.h"

namespace engine::audio {

class AudioPlayback {
 public:
  static constexpr int kDefaultPriority = 128;
  static constexpr float kMaxPitch = 3.0f;

  explicit AudioPlayback(Mixer& mixer);
  ~AudioPlayback();  // stops what it started
  AudioPlayback(const AudioPlayback&) = delete;
  AudioPlayback& operator=(const AudioPlayback&) = delete;

  int id() const { return id_; }

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  // Assigning another clip stops the one playing.
  void SetClip(std::shared_ptr<const AudioClip> clip);

  float volume() const { return mix_.volume; }
  void SetVolume(float volume);  // [0, 1]
  // Play speed; 2 plays twice as fast and ends in half the time. [0, 3]
  float pitch() const { return mix_.pitch; }
  void SetPitch(float pitch);
  bool loop() const { return mix_.loop; }
  void SetLoop(bool loop);
  bool mute() const { return mix_.mute; }
  void SetMute(bool mute);
  // 0 is the most important, 256 the least; decides who keeps a voice when they run short.
  int priority() const { return mix_.priority; }
  void SetPriority(int priority);
  // 0 = 2D, 1 = fully positional. Kept for the component; the mixer has no positions yet.
  float spatialBlend() const { return mix_.spatialBlend; }
  void SetSpatialBlend(float blend);
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  // Plays the clip from time() (0 unless it was set while not playing); restarts it when already playing.
  void Play();
  // Mixes `clip` once on this source, beside its own clip, which goes on playing.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
  // Stops the clip and every one-shot; time goes back to 0.
  void Stop();
  // Holds the clip and the one-shots where they are; isPlaying is false until UnPause.
  void Pause();
  void UnPause();

  bool isPlaying() const;
  bool isPaused() const;
  // The source's own clip (not a one-shot) holds a voice, playing or paused.
  bool isClipActive() const { return HoldsSlot(voice_); }
  double time() const;
  // Seeks the playing clip, or sets where the next Play starts.
  void SetTime(double seconds);

 private:
  struct OneShot {
    VoiceHandle voice;
    float volumeScale;
  };

  bool HoldsSlot(const VoiceHandle& voice) const;
  VoiceMix MixFor(float volumeScale, bool loop) const;
  void PushMix();
  void PruneOneShots();

  Mixer& mixer_;
  int id_;
  std::shared_ptr<const AudioClip> clip_;
  VoiceMix mix_;
  bool playOnAwake_ = true;
  double startTime_ = 0.0;
  VoiceHandle voice_;
  std::vector<OneShot> oneShots_;
};

}  // namespace engine::audio
