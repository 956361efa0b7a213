/*
 * Plays music, voices and short sounds by clip name. Each play runs as a routine that loads the
 * clip, notes it in the list of used clips, calls the begin action, plays, waits until the source
 * stops and calls the end action. Music and voices each have one fixed source, which Awake has to
 * find first. Sounds take a source from a pool and hand it back when they stop, so a pooled source
 * moves between a free list and an in-use list. Stopping a source is therefore enough to end its
 * play: the waiting routine does the rest.
 */
#include "subgames/excavator/story/AudioManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/excavator/core/ExcavatorPathHelper.h"
#include "subgames/kit/shellapi/OrvolandMiddleWare.h"

namespace orvo::excavator {

using engine::audio::AudioSource;

namespace {

// A null `source` would match any entry whose source is gone, so callers have to rule out null
// first.
bool Holds(const std::vector<engine::Ref<AudioSource>>& list, const AudioSource* source) {
  return std::any_of(list.begin(), list.end(), [source](const auto& s) { return s.get() == source; });
}

void Erase(std::vector<engine::Ref<AudioSource>>& list, const AudioSource* source) {
  list.erase(std::remove_if(list.begin(), list.end(), [source](const auto& s) { return s.get() == source; }),
             list.end());
}

// Ends when the source stopped, or is gone.
engine::Routine WaitWhilePlaying(engine::Ref<AudioSource> source) {
  // The reference is looked up again at each check, because the source may be destroyed during the
  // wait.
  auto stopped = engine::Until([source] {
    auto* s = source.get();
    return s == nullptr || !s->isPlaying();
  });
  co_await stopped;
}

// Plays the clip (none leaves the source silent) and ends when the source next stops: the clip's end,
// a stop, or another clip put on the source.
engine::Routine PlayAndWait(engine::Ref<AudioSource> source, AudioManager::Clip clip, std::string clipName, float volume,
                            bool isLoop) {
  // Without a clip nothing is set or started, but the routine still runs through the waits below,
  // so a caller's end action is reached for a missing clip too.
  if (auto* s = source.get(); s && clip) {
    engine::Log::Info("[excavator] clip " + clipName + " started");
    s->SetClip(std::move(clip));
    s->SetVolume(volume);
    // A looping clip does not end by itself, so its end action waits until something stops the
    // source.
    s->SetLoop(isLoop);
    s->Play();
  }
  // Puts at least one frame between begin and end, even when nothing plays.
  co_await engine::NextFrame();
  co_await WaitWhilePlaying(source);
  engine::Log::Info("[excavator] clip " + clipName + " stopped");
}

}  // namespace

void AudioManager::Awake() {
  Singleton::Awake();
  // An instance that did not become the registered one stops here and keeps its two sources unset.
  if (!IsRegistered()) return;
  // The sources are found by position: child 0 is music, child 1 is voice. With no such child the
  // reference stays empty and plays on it make no sound.
  if (auto* first = object().GetChild(0)) BgmAudioSource = first->GetComponent<AudioSource>();
  if (auto* second = object().GetChild(1)) VoiceAudioSource = second->GetComponent<AudioSource>();
}

// Keeps out empty clips, which lets GetAudioLength use each entry without a check, and keeps a
// clip played twice from being listed twice.
void AudioManager::Remember(const Clip& clip) {
  if (clip && std::find(_usedAudioClipList.begin(), _usedAudioClipList.end(), clip) == _usedAudioClipList.end())
    _usedAudioClipList.push_back(clip);
}

// The name is taken by value because the routine outlives the call that made it. The result goes
// into a slot shared with the load's callback; for a missing clip it stays empty and the caller
// carries on.
engine::Routine AudioManager::LoadClip(std::string name, std::shared_ptr<Clip> out) {
  auto load = kit::OrvolandMiddleWare::IELoadAsync<engine::audio::AudioClip>(
      ExcavatorPathHelper::AudiosDirectoryPath(name), [out](Clip clip) { *out = std::move(clip); });
  co_await load;
  if (!*out) engine::Log::Warning("[excavator] clip " + name + " not found");
}

engine::Routine AudioManager::PlayOn(engine::Ref<AudioSource> source, std::string clipName, float volume,
                                     bool isLoop, Action beginCallback, Action endCallback) {
  auto clip = std::make_shared<Clip>();
  co_await LoadClip(clipName, clip);
  Remember(*clip);
  // Runs once the load has ended, not at the time of the call, and also when no clip was found.
  if (beginCallback) beginCallback();
  co_await PlayAndWait(source, *clip, clipName, volume, isLoop);
  if (endCallback) endCallback();
}

void AudioManager::PlayBGM(const std::string& clipName, float volume, bool isLoop, Action beginCallback,
                           Action endCallback) {
  StartRoutine(PlayOn(BgmAudioSource, clipName, volume, isLoop, std::move(beginCallback), std::move(endCallback)));
}

void AudioManager::PlayVoice(const std::string& clipName, float volume, bool isLoop, bool isEN,
                             Action beginCallback, Action endCallback) {
  // With isEN, "hello" loads "hello_en" and logs "voice en hello_en"; without it the name is used
  // as it stands.
  const std::string name = isEN ? clipName + "_en" : clipName;
  engine::Log::Info(std::string("[excavator] voice ") + (isEN ? "en " : "") + name);
  StartRoutine(PlayOn(VoiceAudioSource, name, volume, isLoop, std::move(beginCallback), std::move(endCallback)));
}

void AudioManager::PlaySound(const std::string& clipName, float volume, bool isLoop, SourceAction beginCallback,
                             Action endCallback) {
  PlaySoundGetAudio(clipName, volume, isLoop, std::move(beginCallback), std::move(endCallback), {});
}

void AudioManager::PlaySoundGetAudio(const std::string& clipName, float volume, bool isLoop,
                                     SourceAction beginCallback, Action endCallback, SourceAction clipSound) {
  // `true` takes the source before the clip loads, so `clipSound` gets it ahead of the begin
  // action.
  StartRoutine(PlayPooled(clipName, volume, isLoop, std::move(beginCallback), std::move(endCallback),
                          std::move(clipSound), true));
}

engine::Routine AudioManager::Sound_v2(std::string clipName, float volume, bool isLoop, SourceAction beginCallback,
                                       Action endCallback) {
  // Hands the routine back without starting it, so the caller has to run it. Its source is taken
  // only after the load, so none is held while loading.
  return PlayPooled(std::move(clipName), volume, isLoop, std::move(beginCallback), std::move(endCallback), {}, false);
}

// The begin action gets this play's own source, never the in-use list's last entry: another sound may
// have taken a source while this clip loaded.
engine::Routine AudioManager::PlayPooled(std::string clipName, float volume, bool isLoop, SourceAction beginCallback,
                                         Action endCallback, SourceAction clipSound, bool sourceFirst) {
  engine::Ref<AudioSource> source;
  if (sourceFirst) {
    source = GetSoundAudio();
    if (clipSound) clipSound(source.get());
  }
  auto clip = std::make_shared<Clip>();
  co_await LoadClip(clipName, clip);
  Remember(*clip);
  if (!sourceFirst) source = GetSoundAudio();
  if (beginCallback) beginCallback(source.get());
  co_await PlayAndWait(source, *clip, clipName, volume, isLoop);
  // Recycled before the end action, so a sound started from that action can already reuse this
  // source. The reference is empty if the source was destroyed meanwhile, which RecycleSoundAudio
  // accepts.
  RecycleSoundAudio(source.get());
  if (endCallback) endCallback();
}

AudioSource* AudioManager::GetSoundAudio() {
  AudioSource* source = nullptr;
  // Takes the source that has been free longest and skips entries whose source is gone. Each entry
  // is erased whether usable or not, so the loop ends.
  while (!_soundAudioSourceList.empty() && source == nullptr) {
    source = _soundAudioSourceList.front().get();
    _soundAudioSourceList.erase(_soundAudioSourceList.begin());
  }
  if (source != nullptr) {
    source->object().SetActive(true);
  } else if (auto* original = _soundAudioTemplate.get()) {
    engine::SceneObject* copy = engine::Instantiate(original->object(), &object());
    // Needed when the template itself is kept inactive.
    copy->SetActive(true);
    source = copy->GetComponent<AudioSource>();
  } else {
    engine::SceneObject* made = engine::SceneObject::Create("SoundAudio", &object());
    source = made->AddComponent<AudioSource>();
  }
  // Listed as in use so that StopAll reaches it. The pool has no upper limit: three sounds at once
  // need three sources, and a later one reuses whichever is free.
  CurUsingSoundAudioSourceList.emplace_back(source);
  return source;
}

void AudioManager::RecycleSoundAudio(AudioSource* source) {
  // A second recycle of the same source does nothing. Listed twice as free, it would be handed to
  // two sounds at once.
  if (source == nullptr || Holds(_soundAudioSourceList, source)) return;
  source->Stop();
  // A source plays its clip whenever it is shown again: taken for the next sound, it would replay this
  // one until the new clip has loaded.
  source->SetClip(nullptr);
  source->object().SetActive(false);
  Erase(CurUsingSoundAudioSourceList, source);
  _soundAudioSourceList.emplace_back(source);
}

void AudioManager::StopAudio(AudioSource* source) {
  if (source == nullptr) return;
  engine::Log::Info("停止音频:" + source->objectName());
  // Only stops. For a pooled sound, the routine waiting on the source then recycles it and calls
  // the end action.
  source->Stop();
}

void AudioManager::StopAll() {
  if (auto* s = BgmAudioSource.get()) s->Stop();
  if (auto* s = VoiceAudioSource.get()) s->Stop();
  // The list is not changed during this loop; the sources leave it later, when their routines
  // notice the stop.
  for (const auto& source : CurUsingSoundAudioSourceList) {
    if (auto* s = source.get()) s->Stop();
  }
}

engine::Routine AudioManager::GetAudioLength(std::string name, std::function<void(float)> onGet) {
  for (const auto& clip : _usedAudioClipList) {
    engine::Log::Info(clip->name());
    // Compares the clip's own name, so a clip whose name differs from the one asked for is loaded
    // again below.
    if (clip->name() == name) {
      engine::Log::Info("[excavator] length of " + name + " from the played clips");
      if (onGet) onGet(static_cast<float>(clip->length()));
      co_return;
    }
  }
  auto clip = std::make_shared<Clip>();
  co_await LoadClip(name, clip);
  // Used for the log line only; Remember does its own check for duplicates.
  const bool listed = *clip && std::find(_usedAudioClipList.begin(), _usedAudioClipList.end(), *clip) !=
                                   _usedAudioClipList.end();
  engine::Log::Info("[excavator] length of " + name + " loaded" + (listed ? ", already listed" : ""));
  Remember(*clip);
  // Also called when the load found no clip, so the caller gets an answer either way.
  if (onGet) onGet(static_cast<float>(engine::audio::AudioClip::LengthOf(*clip)));
}

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::AudioManager, "Excavator.AudioManager") {
  t.Base<engine::Behaviour>();
  // Only the template is registered as a field; the music and voice sources come from the children
  // in Awake.
  t.Field("_soundAudioTemplate", &orvo::excavator::AudioManager::_soundAudioTemplate);
}
