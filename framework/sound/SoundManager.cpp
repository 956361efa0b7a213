/*
 * Plays the game's sounds over five channels: background, single, a pool for overlapping sounds,
 * one source per world object, and one-shots. InitSoundManager creates the three fixed sources,
 * while pooled and world sources are made on demand. A fixed or already attached world source is
 * restarted through PlayOn, which cancels fades and resets it; one-shots bypass it. Setters store
 * a channel's value and push it to the live sources, and later sources are created from the stored
 * values. Update polls the single channel and tells the listeners when its sound has ended.
 */
#include "framework/sound/SoundManager.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/UiTweens.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/GameComponentEntry.h"
#include "framework/sound/SoundComponent.h"
#include "framework/sound/SoundUntil.h"
#include "framework/utility/CollectionExtensions.h"

namespace OrvoFramework {
namespace {

using engine::audio::AudioSource;

// Kills the source's running fades without completing them.
void KillFades(AudioSource* source) {
  if (source != nullptr) engine::tween::KillTweens(source);
}

void ApplyPriority(AudioSource* source, int value) {
  if (source != nullptr) source->SetPriority(value);
}
void ApplyVolume(AudioSource* source, float value) {
  if (source != nullptr) source->SetVolume(value);
}

}  // namespace

// The token's value is never read; only its lifetime matters, because a fade completion tests a
// weak pointer to it before reading this module's fields.
SoundManager::SoundManager() : life_(std::make_shared<char>(0)) {}

SoundManager::~SoundManager() = default;

// Const, so it skips dead handles instead of purging them. The raw pointers own nothing and hold
// only while the sources live.
std::vector<AudioSource*> SoundManager::MultipleSources() const {
  std::vector<AudioSource*> out;
  for (const auto& source : _multiple)
    if (source) out.push_back(source.get());
  return out;
}

std::vector<WorldSoundEntry> SoundManager::WorldSources() const {
  std::vector<WorldSoundEntry> out;
  for (const auto& entry : _world)
    if (entry.target && entry.source) out.push_back(entry);
  return out;
}

void SoundManager::PurgeMultiple() {
  std::erase_if(_multiple, [](const SourceRef& s) { return !s; });
}

// An entry goes when either half is dead, since a source can be destroyed while its target lives
// on.
void SoundManager::PurgeWorld() {
  std::erase_if(_world, [](const WorldSoundEntry& e) { return !e.target || !e.source; });
}

// Purging first means that a returned entry has a live source, which the callers rely on. The
// pointer points into _world, so it must not be kept across a call that adds or purges entries.
WorldSoundEntry* SoundManager::FindWorld(engine::SceneObject* target) {
  if (target == nullptr) return nullptr;
  PurgeWorld();
  for (auto& entry : _world)
    if (entry.target.get() == target) return &entry;
  return nullptr;
}

float SoundManager::VolumeOf(Channel channel) const {
  switch (channel) {
    case Channel::Background: return _backgroundVolume;
    case Channel::Single: return _singleVolume;
    case Channel::Multiple: return _multipleVolume;
    case Channel::World: return _worldVolume;
    case Channel::OneShoot: return _oneShootVolume;
  }
  // Reached only for a value outside the enum; leaving out a default lets compilers warn about an
  // unhandled channel.
  return 1.0f;
}

bool SoundManager::IsBackgroundPlaying() const { return _background && _background->isPlaying(); }
bool SoundManager::IsSinglePlaying() const { return _single && _single->isPlaying(); }

// Sources that don't exist yet need no handling here, as each is given _isMute when it is created.
void SoundManager::SetMute(bool value) {
  if (value == _isMute) return;
  _isMute = value;
  auto apply = [value](AudioSource* s) {
    if (s != nullptr) s->SetMute(value);
  };
  apply(_background.get());
  apply(_single.get());
  for (auto& s : _multiple) apply(s.get());
  for (auto& e : _world) apply(e.source.get());
  apply(_oneShoot.get());
}

// Works before InitSoundManager too: the value is stored, the null source is passed over, and
// creation applies it later.
void SoundManager::SetBackgroundPriority(int value) {
  if (value == _backgroundPriority) return;
  _backgroundPriority = value;
  ApplyPriority(_background.get(), value);
}
void SoundManager::SetSinglePriority(int value) {
  if (value == _singlePriority) return;
  _singlePriority = value;
  ApplyPriority(_single.get(), value);
}
void SoundManager::SetMultiplePriority(int value) {
  if (value == _multiplePriority) return;
  _multiplePriority = value;
  for (auto& s : _multiple) ApplyPriority(s.get(), value);
}
void SoundManager::SetWorldPriority(int value) {
  if (value == _worldPriority) return;
  _worldPriority = value;
  for (auto& e : _world) ApplyPriority(e.source.get(), value);
}
void SoundManager::SetOneShootPriority(int value) {
  if (value == _oneShootPriority) return;
  _oneShootPriority = value;
  ApplyPriority(_oneShoot.get(), value);
}

// A change that counts as approximately equal is dropped whole, so the stored value and the source
// don't drift apart.
void SoundManager::SetBackgroundVolume(float value) {
  if (CollectionExtensions::Approximately(value, _backgroundVolume)) return;
  _backgroundVolume = value;
  ApplyVolume(_background.get(), value);
}
void SoundManager::SetSingleVolume(float value) {
  if (CollectionExtensions::Approximately(value, _singleVolume)) return;
  _singleVolume = value;
  ApplyVolume(_single.get(), value);
}
void SoundManager::SetMultipleVolume(float value) {
  if (CollectionExtensions::Approximately(value, _multipleVolume)) return;
  _multipleVolume = value;
  for (auto& s : _multiple) ApplyVolume(s.get(), value);
}
void SoundManager::SetWorldVolume(float value) {
  if (CollectionExtensions::Approximately(value, _worldVolume)) return;
  _worldVolume = value;
  for (auto& e : _world) ApplyVolume(e.source.get(), value);
}
void SoundManager::SetOneShootVolume(float value) {
  if (CollectionExtensions::Approximately(value, _oneShootVolume)) return;
  _oneShootVolume = value;
  ApplyVolume(_oneShoot.get(), value);
}

void SoundManager::AddSingleSoundEndOfPlayListener(SoundEndCallback callback, engine::Ref<engine::Object> owner) {
  if (callback) _endOfPlay.push_back({std::move(callback), std::move(owner)});
}

void SoundManager::RemoveSingleSoundEndOfPlayListener(const SoundEndCallback& callback) {
  for (auto it = _endOfPlay.rbegin(); it != _endOfPlay.rend(); ++it) {
    if (it->callback == callback) {
      // A reverse iterator's base() is one past the element it names, so next(it).base() is the
      // element itself. With A, B, A and callback A, the match is index 2, and A, B remain.
      _endOfPlay.erase(std::next(it).base());
      return;
    }
  }
}

void SoundManager::RaiseEndOfPlay(const std::string& clipName) {
  std::erase_if(_endOfPlay, [](const Listener& l) { return l.owner.WasSet() && !l.owner; });
  // Callbacks may add or remove listeners, which would invalidate iterators into _endOfPlay, so
  // the loop walks a copy. One added during the run waits for the next, and one removed during the
  // run is still called.
  const auto listeners = _endOfPlay;
  for (const auto& listener : listeners) {
    // Checked again because an earlier callback in this run may have destroyed the owner.
    if (listener.owner.WasSet() && !listener.owner) continue;
    listener.callback(clipName);
  }
}

// Until this has run, background, single and one-shot calls do nothing, since their handles are
// empty. Without a sound component the sources are created with a null parent.
void SoundManager::InitSoundManager() {
  soundComponent = engine::Ref<SoundComponent>(GameComponentEntry::GetComponent<SoundComponent>());
  engine::SceneObject* parent = soundComponent ? soundComponent->sceneObject() : nullptr;
  auto make = [&](const char* name, int priority, float volume) {
    AudioSource* source = SoundUntil::CreateAudioSource(name, parent);
    source->SetPriority(priority);
    source->SetVolume(volume);
    source->SetMute(_isMute);
    return SourceRef(source);
  };
  _background = make("BackgroundSource", _backgroundPriority, _backgroundVolume);
  _single = make("SingleSource", _singlePriority, _singleVolume);
  _oneShoot = make("OneShootSource", _oneShootPriority, _oneShootVolume);
  _background->SetLoop(true);
}

void SoundManager::Update(float, float) {
  if (!_singlePlayDetector || IsSinglePlaying()) return;
  // Cleared before the listeners run, so a listener that starts the next single sound sets it
  // again and that sound gets its own notice.
  _singlePlayDetector = false;
  if (_endOfPlay.empty()) return;
  // If the source was destroyed or holds no clip, the listeners get an empty name.
  const auto& clip = _single ? _single->clip() : nullptr;
  RaiseEndOfPlay(clip ? clip->name() : std::string());
}

void SoundManager::PlayOn(AudioSource& source, AudioClipPtr clip, bool isLoop, float speed, float volume) {
  // A fade left running would go on changing the volume, and a fade-out would pause the new clip
  // when it finished.
  KillFades(&source);
  if (source.isPlaying()) source.Stop();
  source.SetClip(std::move(clip));
  source.SetLoop(isLoop);
  source.SetPitch(speed);
  source.SetVolume(volume);
  source.Play();
}

void SoundManager::Pause(AudioSource* source, Channel channel, bool isGradual) {
  if (source == nullptr) return;
  KillFades(source);
  if (!isGradual) {
    source->Pause();
    source->SetVolume(VolumeOf(channel));
    return;
  }
  std::weak_ptr<char> life = life_;
  SourceRef ref(source);
  // Background music at 0.6 falls to 0 in 2 seconds, pauses, then goes back to 0.6 while silent.
  // VolumeOf is read at completion, so a volume set during the fade is the one restored. If the
  // module is gone by then, a live source is still paused but its volume is not restored.
  engine::tween::VolumeTo(*source, 0.0f, kFadeSeconds).OnComplete([this, life, ref, channel] {
    if (!ref) return;
    ref->Pause();
    if (life.lock()) ref->SetVolume(VolumeOf(channel));
  });
}

void SoundManager::Resume(AudioSource* source, Channel channel, bool isGradual) {
  if (source == nullptr) return;
  KillFades(source);
  if (!isGradual) {
    source->UnPause();
    source->SetVolume(VolumeOf(channel));
    return;
  }
  // Zeroed before UnPause so that the sound doesn't start at full level ahead of the fade-in.
  source->SetVolume(0.0f);
  source->UnPause();
  engine::tween::VolumeTo(*source, VolumeOf(channel), kFadeSeconds);
}

void SoundManager::Stop(AudioSource* source) {
  if (source == nullptr) return;
  KillFades(source);
  if (source->isPlaying()) source->Stop();
}

void SoundManager::PlayBackgroundMusic(AudioClipPtr clip, bool isLoop, float speed) {
  if (!clip || !_background) return;
  PlayOn(*_background, std::move(clip), isLoop, speed, _backgroundVolume);
}
void SoundManager::PauseBackgroundMusic(bool isGradual) { Pause(_background.get(), Channel::Background, isGradual); }
void SoundManager::ResumeBackgroundMusic(bool isGradual) { Resume(_background.get(), Channel::Background, isGradual); }
void SoundManager::StopBackgroundMusic() { Stop(_background.get()); }

void SoundManager::PlaySingleSound(AudioClipPtr clip, bool isLoop, float speed) {
  if (!clip || !_single) return;
  PlayOn(*_single, std::move(clip), isLoop, speed, _singleVolume);
  // Arms the end check in Update. StopSingleSound leaves it armed, so a stop is also reported as
  // an end of play.
  _singlePlayDetector = true;
}
void SoundManager::PauseSingleSound(bool isGradual) { Pause(_single.get(), Channel::Single, isGradual); }
void SoundManager::ResumeSingleSound(bool isGradual) { Resume(_single.get(), Channel::Single, isGradual); }
void SoundManager::StopSingleSound() { Stop(_single.get()); }

void SoundManager::PlayMultipleSound(AudioClipPtr clip, bool isLoop, float speed) {
  if (!clip) return;
  PurgeMultiple();
  AudioSource* source = nullptr;
  // The first idle source is reused and a new one is made only when all are busy, so three
  // overlapping sounds need three sources.
  for (auto& pooled : _multiple) {
    if (!pooled->isPlaying()) {
      source = pooled.get();
      break;
    }
  }
  if (source == nullptr) {
    engine::SceneObject* parent = soundComponent ? soundComponent->sceneObject() : nullptr;
    source = SoundUntil::CreateAudioSource("MultipleAudio", _multiplePriority, _multipleVolume, 1.0f, 0.0f, _isMute,
                                           parent);
    _multiple.emplace_back(source);
  }
  // The volume stays as the channel set it at creation or at its last change.
  source->SetClip(std::move(clip));
  source->SetLoop(isLoop);
  source->SetPitch(speed);
  source->Play();
}

// Matches by comparing clip pointers, and stops every playing source that holds the clip, not just
// the first.
void SoundManager::StopMultipleSound(const AudioClipPtr& clip) {
  if (!clip) return;
  for (auto& pooled : _multiple)
    if (pooled && pooled->isPlaying() && pooled->clip() == clip) pooled->Stop();
}

void SoundManager::StopAllMultipleSound() {
  for (auto& pooled : _multiple)
    if (pooled && pooled->isPlaying()) pooled->Stop();
}

// Destroys the whole child object of an idle source, because that object was created only to carry
// it.
void SoundManager::ClearIdleMultipleAudioSource() {
  PurgeMultiple();
  std::vector<SourceRef> kept;
  for (auto& pooled : _multiple) {
    if (pooled->isPlaying()) kept.push_back(pooled);
    else engine::Object::Destroy(pooled->sceneObject());
  }
  _multiple.swap(kept);
}

void SoundManager::PlayWorldSound(engine::SceneObject* attachTarget, AudioClipPtr clip, bool isLoop, float speed) {
  if (attachTarget == nullptr || !clip) return;
  if (WorldSoundEntry* entry = FindWorld(attachTarget)) {
    PlayOn(*entry->source, std::move(clip), isLoop, speed, _worldVolume);
    return;
  }
  // A spatial blend of 1 makes it positional, where pooled sources use 0. Creation already applies
  // priority, volume and mute, so PlayOn isn't needed.
  AudioSource* source = SoundUntil::AttachAudioSource(attachTarget, _worldPriority, _worldVolume, 1.0f, 1.0f, _isMute);
  _world.push_back({engine::Ref<engine::SceneObject>(attachTarget), SourceRef(source)});
  source->SetClip(std::move(clip));
  source->SetLoop(isLoop);
  source->SetPitch(speed);
  source->Play();
}

void SoundManager::PauseWorldSound(engine::SceneObject* attachTarget, bool isGradual) {
  if (WorldSoundEntry* entry = FindWorld(attachTarget)) Pause(entry->source.get(), Channel::World, isGradual);
}
void SoundManager::ResumeWorldSound(engine::SceneObject* attachTarget, bool isGradual) {
  if (WorldSoundEntry* entry = FindWorld(attachTarget)) Resume(entry->source.get(), Channel::World, isGradual);
}
void SoundManager::StopWorldSound(engine::SceneObject* attachTarget) {
  if (WorldSoundEntry* entry = FindWorld(attachTarget)) Stop(entry->source.get());
}

void SoundManager::StopAllWorldSound() {
  PurgeWorld();
  for (auto& entry : _world) Stop(entry.source.get());
}

// Destroys only the audio component of an idle entry, not the target object, which belongs to the
// caller.
void SoundManager::ClearIdleWorldAudioSource() {
  PurgeWorld();
  std::vector<WorldSoundEntry> kept;
  for (auto& entry : _world) {
    if (entry.source->isPlaying()) kept.push_back(entry);
    else engine::Object::Destroy(entry.source.get());
  }
  _world.swap(kept);
}

// Leaves the source's own clip, loop flag and pitch alone; volumeScale is handed on for this one
// sound.
void SoundManager::PlayOneShoot(AudioClipPtr clip, float volumeScale) {
  if (!clip || !_oneShoot) return;
  _oneShoot->PlayOneShot(std::move(clip), volumeScale);
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::ISoundManager, "OrvoFramework.ISoundManager") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  OrvoFramework::FrameworkType::MarkInterface(t.info());
}

// The base and interface named here have to match those in the class declaration.
ENGINE_REGISTER_TYPE(OrvoFramework::SoundManager, "OrvoFramework.SoundManager") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<OrvoFramework::GameFrameworkModule>();
  t.Interface<OrvoFramework::ISoundManager>();
}
