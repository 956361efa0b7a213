/*
 * Holds the settings and voices of one audio source and turns calls on it into requests to the
 * Mixer. Setters clean up their value, store it in mix_ and let PushMix send it to voices already
 * started; new voices get the same settings through MixFor. The clip's own voice is kept apart
 * from the one-shots, but stopping and pausing cover both.
 */
#include "engine/audio/AudioPlayback.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace engine::audio {

AudioPlayback::AudioPlayback(Mixer& mixer) : mixer_(mixer), id_(mixer.NewSourceId()) {
  mix_.priority = kDefaultPriority;
}

AudioPlayback::~AudioPlayback() { Stop(); }

void AudioPlayback::SetClip(std::shared_ptr<const AudioClip> clip) {
  // Setting the same clip again leaves it playing. A different one also drops the pending start
  // time, which was chosen for the old clip.
  if (clip == clip_) return;
  mixer_.Stop(voice_);
  voice_ = nullptr;
  startTime_ = 0.0;
  clip_ = std::move(clip);
}

void AudioPlayback::SetVolume(float volume) {
  // NaN has to be caught before clamp, which would pass it through. Infinity becomes 0 here as
  // well, not 1.
  mix_.volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  PushMix();
}

void AudioPlayback::SetPitch(float pitch) {
  // An unusable pitch falls back to normal speed, since 0 is itself a valid setting.
  mix_.pitch = std::isfinite(pitch) ? std::clamp(pitch, 0.0f, kMaxPitch) : 1.0f;
  PushMix();
}

void AudioPlayback::SetLoop(bool loop) {
  mix_.loop = loop;
  PushMix();
}

void AudioPlayback::SetMute(bool mute) {
  mix_.mute = mute;
  PushMix();
}

void AudioPlayback::SetPriority(int priority) {
  mix_.priority = std::clamp(priority, 0, 256);
  PushMix();
}

void AudioPlayback::SetSpatialBlend(float blend) {
  mix_.spatialBlend = std::isfinite(blend) ? std::clamp(blend, 0.0f, 1.0f) : 0.0f;
  PushMix();
}

void AudioPlayback::Play() {
  mixer_.Stop(voice_);
  voice_ = nullptr;
  // The start time is used up even when there is no clip, so a later Play begins at 0 unless
  // SetTime is called again.
  double start = std::exchange(startTime_, 0.0);
  if (!clip_) {
    Log::Debug("AudioPlayback: Play without a clip");
    return;
  }
  voice_ = mixer_.Start({clip_, id_, /*oneShot=*/false, start, MixFor(1.0f, mix_.loop)});
}

void AudioPlayback::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  PruneOneShots();
  if (!clip) {
    Log::Debug("AudioPlayback: PlayOneShot without a clip");
    return;
  }
  float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
  VoiceHandle voice = mixer_.Start({std::move(clip), id_, /*oneShot=*/true, 0.0, MixFor(scale, false)});
  // A voice that got no slot is not recorded. The scale is kept so that later volume changes can
  // be combined with it again.
  if (HoldsSlot(voice)) oneShots_.push_back({std::move(voice), scale});
}

void AudioPlayback::Stop() {
  mixer_.Stop(voice_);
  voice_ = nullptr;
  for (const OneShot& shot : oneShots_) mixer_.Stop(shot.voice);
  oneShots_.clear();
  startTime_ = 0.0;
}

void AudioPlayback::Pause() {
  mixer_.Pause(voice_);
  for (const OneShot& shot : oneShots_) mixer_.Pause(shot.voice);
}

void AudioPlayback::UnPause() {
  mixer_.Resume(voice_);
  for (const OneShot& shot : oneShots_) mixer_.Resume(shot.voice);
}

bool AudioPlayback::isPlaying() const {
  if (mixer_.StateOf(voice_) == VoiceState::Playing) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](const OneShot& shot) { return mixer_.StateOf(shot.voice) == VoiceState::Playing; });
}

bool AudioPlayback::isPaused() const {
  if (voice_ && mixer_.StateOf(voice_) == VoiceState::Paused) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](const OneShot& shot) { return mixer_.StateOf(shot.voice) == VoiceState::Paused; });
}

// Once the voice has ended or been stolen, this reports where the next Play would start.
double AudioPlayback::time() const { return HoldsSlot(voice_) ? mixer_.TimeOf(voice_) : startTime_; }

void AudioPlayback::SetTime(double seconds) {
  // Without a clip the length is 0, so any requested time becomes 0.
  double length = clip_ ? clip_->length() : 0.0;
  double t = std::isfinite(seconds) ? std::clamp(seconds, 0.0, length) : 0.0;
  if (HoldsSlot(voice_)) {
    mixer_.Seek(voice_, t);
  } else {
    startTime_ = t;
  }
}

bool AudioPlayback::HoldsSlot(const VoiceHandle& voice) const {
  if (!voice) return false;
  VoiceState state = mixer_.StateOf(voice);
  return state == VoiceState::Playing || state == VoiceState::Paused;
}

VoiceMix AudioPlayback::MixFor(float volumeScale, bool loop) const {
  VoiceMix mix = mix_;
  // The scale can exceed 1 but the product cannot: 0.5 * 1.5 gives 0.75, while 0.8 * 2 is capped
  // at 1.
  mix.volume = std::min(1.0f, mix_.volume * volumeScale);
  mix.loop = loop;
  return mix;
}

void AudioPlayback::PushMix() {
  if (voice_) mixer_.SetMix(voice_, MixFor(1.0f, mix_.loop));
  // One-shots follow the source's settings except loop, which stays off so that they end.
  for (const OneShot& shot : oneShots_) mixer_.SetMix(shot.voice, MixFor(shot.volumeScale, false));
}

void AudioPlayback::PruneOneShots() {
  // Finished one-shots are dropped only when another is started; until then their handles stay in
  // the list.
  std::erase_if(oneShots_, [&](const OneShot& shot) { return !HoldsSlot(shot.voice); });
}

}  // namespace engine::audio
