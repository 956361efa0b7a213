/*
 * Plays a sub-game's sounds over separate channels: one source each for background music, single
 * sounds and one-shots, a limited pool for overlapping effects, and one source per world object.
 * HandleAwake creates the three fixed sources and applies the defaults. Mute and the volumes are
 * stored here and pushed to the live sources, while pool and world sources made later start from
 * the stored values. Update reports the end of a single sound and forgets world entries whose
 * objects are gone. A second component hands out the clips by name.
 */
#include "subgames/balancebridge/audio/BalanceBridgeAudio.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeCatalogue.h"
#include "subgames/balancebridge/shell/BalanceBridgeConstants.h"

namespace orvo::balancebridge {

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

// Makes a flat, non-spatial source on a child object of its own. It starts with the current mute
// state, so a source created while muted stays silent.
engine::audio::AudioSource* BalanceBridgeAudio::NewChildSource(std::string_view name, float volume) {
  auto* child = engine::SceneObject::Create(std::string(name), &object());
  auto* source = child->AddComponent<engine::audio::AudioSource>();
  source->SetPlayOnAwake(false);
  source->SetSpatialBlend(0.0f);
  source->SetLoop(false);
  source->SetPitch(1.0f);
  source->SetMute(isMute);
  source->SetVolume(volume);
  return source;
}

// The sources have to exist before the setters run, because a setter reaches only sources that are
// already there.
void BalanceBridgeAudio::HandleAwake() {
  backgroundSource = NewChildSource(kBackgroundSourceName, backgroundVolume);
  backgroundSource->SetLoop(true);
  singleSource = NewChildSource(kSingleSourceName, singleVolume);
  oneShootSource = NewChildSource(kOneShootSourceName, oneShootVolume);
  isMute = !muteDefault;  // so that the setter applies the default
  SetMute(muteDefault);
  SetBackgroundVolume(backgroundVolumeDefault);
  SetSingleVolume(singleVolumeDefault);
  SetMultipleVolume(multipleVolumeDefault);
  SetWorldVolume(worldVolumeDefault);
  SetOneShootVolume(oneShootVolumeDefault);
}

// Visits the fixed, pooled and world sources alike, skipping those already destroyed. A new kind
// of source must be added here, or SetMute will miss it.
void BalanceBridgeAudio::ForEachSource(const std::function<void(engine::audio::AudioSource&)>& fn) {
  for (auto* s : {backgroundSource.get(), singleSource.get(), oneShootSource.get()})
    if (s) fn(*s);
  for (auto& s : multipleSources)
    if (s) fn(*s);
  for (auto& [key, entry] : worldSources)
    if (entry.second) fn(*entry.second);
}

void BalanceBridgeAudio::SetMute(bool value) {
  if (value == isMute) return;
  isMute = value;
  ForEachSource([value](engine::audio::AudioSource& s) { s.SetMute(value); });
}
// The clamped value is stored even without a source: 1.5 is kept as 1.
void BalanceBridgeAudio::SetBackgroundVolume(float value) {
  backgroundVolume = Clamp01(value);
  if (backgroundSource) backgroundSource->SetVolume(backgroundVolume);
}
void BalanceBridgeAudio::SetSingleVolume(float value) {
  singleVolume = Clamp01(value);
  if (singleSource) singleSource->SetVolume(singleVolume);
}
// Besides changing the current pool, this sets the volume PickMultipleSource gives to new sources.
void BalanceBridgeAudio::SetMultipleVolume(float value) {
  multipleVolume = Clamp01(value);
  for (auto& s : multipleSources)
    if (s) s->SetVolume(multipleVolume);
}
void BalanceBridgeAudio::SetWorldVolume(float value) {
  worldVolume = Clamp01(value);
  for (auto& [key, entry] : worldSources)
    if (entry.second) entry.second->SetVolume(worldVolume);
}
void BalanceBridgeAudio::SetOneShootVolume(float value) {
  oneShootVolume = Clamp01(value);
  if (oneShootSource) oneShootSource->SetVolume(oneShootVolume);
}

// Play methods ask this first, so a null clip logs a warning and leaves whatever is playing
// untouched.
bool BalanceBridgeAudio::ClipMissing(const Clip& clip) {
  if (clip) return false;
  engine::Log::Warning(std::string(kEmptyClipWarning));
  return true;
}

// Sets loop and pitch on every use, since a reused source still has those of its last sound. Speed
// is held to -3 to 3, so 5 becomes 3.
void BalanceBridgeAudio::Configure(engine::audio::AudioSource& source, const Clip& clip, bool isLoop, float speed) {
  if (clip) source.SetClip(clip);
  source.SetLoop(isLoop);
  source.SetPitch(std::clamp(speed, -3.0f, 3.0f));
}

void BalanceBridgeAudio::PlayBackgroundMusic(const Clip& clip, bool isLoop, float speed) {
  if (ClipMissing(clip) || !backgroundSource) return;
  Configure(*backgroundSource, clip, isLoop, speed);
  backgroundSource->Play();
}
void BalanceBridgeAudio::StopBackgroundMusic() {
  if (backgroundSource) backgroundSource->Stop();
}
void BalanceBridgeAudio::PauseBackgroundMusic() {
  if (backgroundSource) backgroundSource->Pause();
}
void BalanceBridgeAudio::ResumeBackgroundMusic() {
  if (backgroundSource) backgroundSource->UnPause();
}

void BalanceBridgeAudio::PlaySingleSound(const Clip& clip, bool isLoop, float speed) {
  if (ClipMissing(clip) || !singleSource) return;
  Configure(*singleSource, clip, isLoop, speed);
  singleSource->Play();
  // Arms the check in Update. Starting another single sound before the first has ended gives one
  // event, with the later clip's name.
  singlePlayDetector = true;
}
void BalanceBridgeAudio::StopSingleSound() {
  if (singleSource) singleSource->Stop();
}
void BalanceBridgeAudio::PauseSingleSound() {
  if (singleSource) singleSource->Pause();
}
void BalanceBridgeAudio::ResumeSingleSound() {
  if (singleSource) singleSource->UnPause();
}

// Returns a source ready for a new effect: an idle one if there is one, otherwise a new one, after
// removing the first in the list when the pool is full.
engine::audio::AudioSource* BalanceBridgeAudio::PickMultipleSource() {
  // Must come first, as the loop below uses each entry without testing it.
  std::erase_if(multipleSources, [](const engine::Ref<engine::audio::AudioSource>& s) { return !s; });
  for (auto& s : multipleSources)
    if (!s->isPlaying()) return s.get();
  // At least one channel is assumed, so front() is never called on an empty list, even with
  // maxMultipleChannels at 0 or below.
  if (static_cast<int>(multipleSources.size()) >= std::max(1, maxMultipleChannels)) {
    // The pool is full: the oldest effect gives way, even while it still plays.
    engine::Object::Destroy(&multipleSources.front()->object());
    multipleSources.erase(multipleSources.begin());
  }
  // The number is the pool size, not an identity. With a limit of 3, removing number 0 leaves two
  // entries and the new one is called 2 again, so don't look sources up by name.
  auto* source = NewChildSource(std::string(kMultipleSourcePrefix) + std::to_string(multipleSources.size()),
                                multipleVolume);
  multipleSources.emplace_back(source);
  return source;
}

void BalanceBridgeAudio::PlayMultipleSound(const Clip& clip, bool isLoop, float speed) {
  if (ClipMissing(clip)) return;
  auto* source = PickMultipleSource();
  Configure(*source, clip, isLoop, speed);
  source->Play();
}
void BalanceBridgeAudio::StopMultipleSound(const Clip& clip) {
  for (auto& s : multipleSources) {
    if (s && s->clip() == clip) {
      s->Stop();
      return;
    }
  }
}
// Stopped sources stay in the pool, where PickMultipleSource finds them idle and uses them again.
void BalanceBridgeAudio::StopAllMultipleSound() {
  for (auto& s : multipleSources)
    if (s) s->Stop();
}

// Plays a clip from the target itself, through a fully spatial source added to it on first use.
// Later calls reuse that source, so a new clip replaces the target's previous one.
void BalanceBridgeAudio::PlayWorldSound(engine::SceneObject* target, const Clip& clip, bool isLoop, float speed) {
  if (!target) {
    engine::Log::Warning(std::string(kEmptyTargetWarning));
    return;
  }
  if (ClipMissing(clip)) return;
  auto it = worldSources.find(target);
  // The key is a bare pointer that may outlive its object, and a new object could get the same
  // address. The paired Refs show whether the entry still stands.
  if (it == worldSources.end() || !it->second.first || !it->second.second) {
    auto* source = target->AddComponent<engine::audio::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetVolume(worldVolume);
    source->SetSpatialBlend(1.0f);
    source->SetMute(isMute);
    // insert_or_assign overwrites a stale entry under the same key, where a plain insert would
    // keep it.
    it = worldSources.insert_or_assign(target, std::pair{engine::Ref<engine::SceneObject>(target),
                                                         engine::Ref<engine::audio::AudioSource>(source)})
             .first;
  }
  Configure(*it->second.second, clip, isLoop, speed);
  it->second.second->Play();
}
// Also forgets the entry, so ResumeWorldSound has no effect afterwards. Use PauseWorldSound for a
// sound that is to go on later.
void BalanceBridgeAudio::StopWorldSound(engine::SceneObject* target) {
  auto it = worldSources.find(target);
  if (it == worldSources.end()) return;
  if (it->second.second) it->second.second->Stop();
  worldSources.erase(it);
}
void BalanceBridgeAudio::PauseWorldSound(engine::SceneObject* target) {
  auto it = worldSources.find(target);
  if (it != worldSources.end() && it->second.second) it->second.second->Pause();
}
void BalanceBridgeAudio::ResumeWorldSound(engine::SceneObject* target) {
  auto it = worldSources.find(target);
  if (it != worldSources.end() && it->second.second) it->second.second->UnPause();
}
void BalanceBridgeAudio::StopAllWorldSound() {
  for (auto& [key, entry] : worldSources)
    if (entry.second) entry.second->Stop();
  worldSources.clear();
}

void BalanceBridgeAudio::Update() {
  if (singlePlayDetector && singleSource && !singleSource->isPlaying()) {
    // Cleared before the event, so a listener that starts the next single sound can arm it again;
    // clearing it afterwards would lose that sound's end.
    singlePlayDetector = false;
    const auto& clip = singleSource->clip();
    SingleSoundEndOfPlayEvent.Invoke(clip ? clip->name() : std::string(kUnknownClipName));
  }
  // Drops entries whose target or source was destroyed, so the map does not grow with dead keys.
  std::erase_if(worldSources, [](const auto& entry) { return !entry.second.first || !entry.second.second; });
}

void BalanceBridgeAudio::OnDestroy() {
  StopBackgroundMusic();
  StopSingleSound();
  StopAllMultipleSound();
  // World sources sit on other objects and would otherwise play on after this component is gone.
  StopAllWorldSound();
}

// For an entry Foo in the clip list, X copies FooClip to Foo. The ...Clip members are the ones
// registered below, so they must be filled in before Awake.
void BalanceBridgeAudioClip::Awake() {
#define X(name) name = name##Clip;
  BALANCEBRIDGE_CLIPS(X)
#undef X
}

// Empties only the plain members; the registered ...Clip members keep their clips.
void BalanceBridgeAudioClip::Clear() {
#define X(name) name.reset();
  BALANCEBRIDGE_CLIPS(X)
#undef X
}

}  // namespace orvo::balancebridge

namespace B = orvo::balancebridge;

// The ...Default values are read once, in HandleAwake, so later changes to them do nothing.
// maxMultipleChannels is read each time the pool finds no idle source.
ENGINE_REGISTER_TYPE(B::BalanceBridgeAudio, "BalanceBridgeAudio") {
  t.Base<engine::Behaviour>();
  t.Field("muteDefault", &B::BalanceBridgeAudio::muteDefault);
  t.Field("backgroundVolumeDefault", &B::BalanceBridgeAudio::backgroundVolumeDefault);
  t.Field("singleVolumeDefault", &B::BalanceBridgeAudio::singleVolumeDefault);
  t.Field("multipleVolumeDefault", &B::BalanceBridgeAudio::multipleVolumeDefault);
  t.Field("worldVolumeDefault", &B::BalanceBridgeAudio::worldVolumeDefault);
  t.Field("oneShootVolumeDefault", &B::BalanceBridgeAudio::oneShootVolumeDefault);
  t.Field("maxMultipleChannels", &B::BalanceBridgeAudio::maxMultipleChannels);
}

ENGINE_REGISTER_TYPE(B::BalanceBridgeAudioClip, "BalanceBridgeAudioClip") {
  t.Base<engine::Behaviour>();
// Registers the member FooClip under the bare name Foo, so the registered data uses the names from
// the clip list. A clip added to the list is registered, copied and cleared without further code.
#define X(name) t.Field(#name, &B::BalanceBridgeAudioClip::name##Clip);
  BALANCEBRIDGE_CLIPS(X)
#undef X
}
