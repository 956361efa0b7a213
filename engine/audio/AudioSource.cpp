/*
 * Connects the audio source component to an AudioPlayback, which does the actual playing on a
 * shared or private mixer. Play requests pass through CanPlay first, and disabling or destroying
 * the component stops its sounds. PlayAndWait builds on playCount_ and the clip's voice to notice
 * when one particular play is over.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"

namespace engine::audio {
namespace {

// Outside a runtime (catalogue tools creating types to inspect them) a source gets a mixer of its own.
std::shared_ptr<Mixer> MixerForNewSource() {
  AudioSystem* system = AudioSystem::Current();
  return system ? system->sharedMixer() : std::make_shared<Mixer>();
}

}  // namespace

AudioSource::AudioSource()
    : mixer_(MixerForNewSource()), playback_(std::make_unique<AudioPlayback>(*mixer_)) {}

AudioSource::~AudioSource() = default;

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  // The playback gets its copy before the pointer is moved into clip_; the other order would hand
  // it null.
  playback_->SetClip(clip);
  clip_ = std::move(clip);
}

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Log::Warning(std::string("AudioSource on '") + (sceneObject() ? sceneObject()->Path() : std::string()) +
               "': " + what + " ignored, the source is not active and enabled");
  return false;
}

void AudioSource::Play() {
  // Counted before the check, so even an ignored Play ends a wait on an earlier one.
  ++playCount_;
  if (CanPlay("Play")) playback_->Play();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (CanPlay("PlayOneShot")) playback_->PlayOneShot(std::move(clip), volumeScale);
}

void AudioSource::OnEnable() {
  if (playOnAwake() && clip_) Play();
}

void AudioSource::OnDisable() { playback_->Stop(); }

void AudioSource::OnDestroy() { playback_->Stop(); }

WaitAwaiter PlayAndWait(AudioSource& source, std::shared_ptr<AudioClip> clip) {
  if (!clip) return Until([] { return true; });
  source.SetClip(std::move(clip));
  source.Play();
  Ref<AudioSource> ref(&source);
  // Read after Play, because the count includes that call; taken before, the wait would end at
  // once.
  const uint64_t play = source.playCount();
  // Holds a Ref instead of the raw pointer, since the source may be destroyed while the routine
  // waits. last keeps the previous position between checks.
  return Until([ref, play, last = 0.0]() mutable {
    AudioSource* s = ref.get();
    // The null test must come first. A paused clip still counts as active, so a pause does not end
    // the wait.
    if (s == nullptr || s->playCount() != play || !s->playback().isClipActive()) return true;
    double now = s->time();
    // A position that drops, say from 2.3 to 0.1, is taken as the loop point, so seeking backwards
    // ends the wait too.
    if (now < last) return true;  // a looping clip came round
    last = now;
    return false;
  });
}

// Fields go through the setters, so values set by name are clamped like those set from code, and
// setting "clip" stops the old one.
ENGINE_REGISTER_TYPE(AudioSource, "AudioSource") {
  t.Base<Behaviour>();
  t.FieldAccessor(
      "clip", [](AudioSource& s, std::shared_ptr<AudioClip> c) { s.SetClip(std::move(c)); },
      [](const AudioSource& s) { return s.clip(); });
  t.FieldAccessor(
      "volume", [](AudioSource& s, float v) { s.SetVolume(v); },
      [](const AudioSource& s) { return s.volume(); });
  t.FieldAccessor(
      "pitch", [](AudioSource& s, float v) { s.SetPitch(v); },
      [](const AudioSource& s) { return s.pitch(); });
  t.FieldAccessor(
      "loop", [](AudioSource& s, bool v) { s.SetLoop(v); }, [](const AudioSource& s) { return s.loop(); });
  t.FieldAccessor(
      "mute", [](AudioSource& s, bool v) { s.SetMute(v); }, [](const AudioSource& s) { return s.mute(); });
  t.FieldAccessor(
      "priority", [](AudioSource& s, int v) { s.SetPriority(v); },
      [](const AudioSource& s) { return s.priority(); });
  t.FieldAccessor(
      "spatialBlend", [](AudioSource& s, float v) { s.SetSpatialBlend(v); },
      [](const AudioSource& s) { return s.spatialBlend(); });
  t.FieldAccessor(
      "playOnAwake", [](AudioSource& s, bool v) { s.SetPlayOnAwake(v); },
      [](const AudioSource& s) { return s.playOnAwake(); });
  t.Method("Play", &AudioSource::Play);
  t.Method("Stop", &AudioSource::Stop);
  t.Method("Pause", &AudioSource::Pause);
  t.Method("UnPause", &AudioSource::UnPause);
}

}  // namespace engine::audio
