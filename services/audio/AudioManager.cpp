/*
 * Plays music on one source, a looping sound on another and short effects on pooled points. The
 * model caches the two switches, stores their changes and raises an event that enables or disables
 * the music source. An effect runs as a routine that makes sure the pool exists, borrows a point,
 * plays on it and gives it back after the requested duration.
 */
#include "services/audio/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "services/app/CommonDataStorage.h"

namespace orvo::services {

AudioManagerModel::AudioManagerModel()
    : _isSoundOpen(CommonDataStorage::GetSoundOpen()), _isBGMOpen(CommonDataStorage::GetBGMOpen()) {}

void AudioManagerModel::SetIsBgmOpen(bool open) {
  // An unchanged value ends here, so the store is not written and no listener is called.
  if (open == _isBGMOpen) return;
  _isBGMOpen = open;
  CommonDataStorage::SetBGMOpen(open);
  OnBGMSwtich.Invoke(open);
}

// Raises no event: the switch is read when a sound is requested, so one that is already playing is
// not stopped by it.
void AudioManagerModel::SetIsSoundOpen(bool open) {
  if (open == _isSoundOpen) return;
  _isSoundOpen = open;
  CommonDataStorage::SetSoundOpen(open);
}

void AudioManager::HandleAwake() { Model = std::make_unique<AudioManagerModel>(); }

void AudioManager::ApplyBgmSwitch(bool open) {
  if (_bgmSource) _bgmSource->SetEnabled(open);
}

void AudioManager::OnEnable() {
  if (!Model) Model = std::make_unique<AudioManagerModel>();
  // Applied directly once, because the event reports only changes. The handler is kept in a field
  // so that OnDisable can remove the same one.
  ApplyBgmSwitch(Model->IsBgmOpen());
  _switchHandler = engine::Delegate<void(bool)>::Bind(this, &AudioManager::ApplyBgmSwitch);
  Model->OnBGMSwtich.Add(_switchHandler);
}

void AudioManager::OnDisable() {
  if (Model) Model->OnBGMSwtich.Remove(_switchHandler);
  // Switching the object off stops a pool build that is under way (its half-made pool goes with it),
  // so the next request builds afresh instead of waiting for it.
  if (!object().activeInHierarchy()) _poolBuilding = false;
}

engine::Routine AudioManager::Init() { co_await BuildPool(); }

// _soundPointRecycler is set only after InitAsync has finished; _poolBuilding covers the time
// until then. Of two effects requested together, the first builds and the second waits. OnDisable
// can clear the flag too, so the end of the wait does not prove that a pool exists, and callers
// must test for it.
engine::Routine AudioManager::BuildPool() {
  if (_soundPointRecycler) co_return;
  if (_poolBuilding) {
    // Another request is building it: wait for that one rather than make a second pool.
    co_await engine::Until([this] { return !_poolBuilding; });
    co_return;
  }
  _poolBuilding = true;
  engine::SceneObject* container = engine::SceneObject::Create("AudioMPointPool", &object());
  auto recycler = std::make_unique<BundleObjectRecycler>();
  co_await recycler->InitAsync(AudioMPointPath, kPoolCapacity, container);
  // Taken before the move, which leaves recycler null.
  BundleObjectRecycler* raw = recycler.get();
  _soundPointRecycler = std::move(recycler);
  _poolBuilding = false;
  // Started as a separate routine, so the effect that asked for the pool does not wait for this
  // follow-up.
  StartRoutine(raw->InitInstantiateFollowUp(kPoolCapacity - 1));
}

void AudioManager::PlayBGM(std::shared_ptr<engine::audio::AudioClip> clip, float volume) {
  engine::audio::AudioSource* source = _bgmSource.get();
  if (!source || !Model) return;
  const bool open = Model->IsBgmOpen();
  // Runs before the clip is looked at, so a call with a null clip restarts the track that is still
  // set.
  if (!source->isPlaying() && open && source->clip()) source->Play();
  if (!clip || clip == source->clip()) return;
  source->SetClip(std::move(clip));
  source->SetLoop(true);
  source->SetVolume(volume);
  // With music off the new clip is set but not played; a later PlayBGM with the switch on starts
  // it through the check at the top.
  source->SetEnabled(open);
  if (open) source->Play();
}

void AudioManager::StopBGM() {
  if (_bgmSource) _bgmSource->Stop();
}

void AudioManager::ContinueBGM() {
  if (_bgmSource) _bgmSource->Play();
}

void AudioManager::CloseBGM() {
  if (!_bgmSource) return;
  _bgmSource->Stop();
  // Unlike StopBGM this drops the track, so neither a null clip nor the switch brings it back.
  _bgmSource->SetClip(nullptr);
}

void AudioManager::PlaySoundEffect(std::shared_ptr<engine::audio::AudioClip> clip, float duration) {
  if (!clip || !Model || !Model->IsSoundOpen()) return;
  // The captured shared pointer keeps the clip alive while the routine waits for the pool.
  CreateSoundPoint(duration, [clip](AudioMPoint* point) {
    if (point) point->PlayClip(clip);
  });
}

void AudioManager::CreateSoundPoint(float duration, std::function<void(AudioMPoint*)> onCreate) {
  StartRoutine(CreateSoundPointRoutine(duration, std::move(onCreate)));
}

// The callback is taken by value because the routine outlives the call that started it.
engine::Routine AudioManager::CreateSoundPointRoutine(float duration, std::function<void(AudioMPoint*)> onCreate) {
  co_await BuildPool();
  if (!_soundPointRecycler) co_return;
  // Held as a Ref, not a raw pointer, because the object may be destroyed during the wait below;
  // it is tested again before it goes back.
  engine::Ref<engine::SceneObject> taken;
  co_await _soundPointRecycler->GetNextFree([&taken](engine::SceneObject* o) { taken = engine::Ref<engine::SceneObject>(o); },
                                            false);
  if (!taken) co_return;
  AudioMPoint* point = taken->GetComponent<AudioMPoint>();
  if (!point) engine::Log::Error(taken->name() + " has no AudioMPoint");
  // Called with null when the component is missing, so a callback must test its argument, as the
  // one in PlaySoundEffect does. The object returns to the pool either way.
  if (onCreate) onCreate(point);
  // The caller's duration counts, not the clip's length: a 3 s clip with a duration of 1 gives its
  // point back after 1 s.
  co_await engine::Seconds(duration);
  if (taken && _soundPointRecycler) _soundPointRecycler->FreeObject(taken.get());
}

void AudioManager::PlayLoopSound(std::shared_ptr<engine::audio::AudioClip> clip) {
  if (!clip || !Model || !Model->IsSoundOpen() || !_loopSoundSource) return;
  _loopSoundSource->SetClip(std::move(clip));
  _loopSoundSource->SetLoop(true);
  _loopSoundSource->Play();
}

void AudioManager::StopLoopSound() {
  if (_loopSoundSource) _loopSoundSource->Stop();
}

void AudioMPoint::PlayClip(const std::shared_ptr<engine::audio::AudioClip>& clip) {
  // Without a source nothing plays, yet the point stays taken until its duration is over.
  if (!_source) return;
  _source->SetClip(clip);
  _source->Play();
}

}  // namespace orvo::services

ENGINE_REGISTER_TYPE(orvo::services::AudioManager, "AudioManager") {
  t.Base<engine::Behaviour>();
  t.Field("_bgmSource", &orvo::services::AudioManager::_bgmSource);
  t.Field("_loopSoundSource", &orvo::services::AudioManager::_loopSoundSource);
}
ENGINE_REGISTER_TYPE(orvo::services::AudioMPoint, "AudioMPoint") {
  t.Base<engine::Behaviour>();
  t.Field("_source", &orvo::services::AudioMPoint::_source);
}
