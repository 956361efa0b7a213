/*
 * Loads clips by path through a cache and plays them on the side modes' audio channels. A play or
 * stop request builds the path from kAudioFolder and the name, gets the clip through Load, and
 * then acts on the channel's source. A clip that cannot be loaded or a channel with no source ends
 * the request quietly for the player, with failed loads logged. Music keeps to its channel, while
 * overlapping sounds take turns on a pool.
 */
#include "subgames/excavator/sidemodes/SideModeAudio.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"

namespace orvo::excavator {

using engine::audio::AudioClip;
using engine::audio::AudioSource;

std::shared_ptr<AudioClip> ClipCache::LoadAudio(const std::string& path, bool cache) {
  // A cached clip is returned whatever `cache` says; the flag only decides whether a new one is
  // kept.
  if (auto found = adDic.find(path); found != adDic.end()) return found->second;
  std::string error;
  auto clip = engine::assets::AssetSystem::Current().LoadBuiltin<AudioClip>(path + ".clip", &error);
  if (!clip) {
    engine::Log::Warning(path);
    engine::Log::Warning("load Audio failed");
    // Failures are not cached, so the next request tries the load again.
    return nullptr;
  }
  if (cache) adDic[path] = clip;
  return clip;
}

// The derived service supplies the cache: AudioSvc gives ResSvc's instance, so its sounds need a
// ResSvc to exist.
std::shared_ptr<AudioClip> AudioChannels::Load(const std::string& path) const {
  ClipCache* clips = Clips();
  if (clips == nullptr) {
    engine::Log::Error(std::string(ServiceName()) + ": no clip cache to load " + path);
    return nullptr;
  }
  return clips->LoadAudio(path, true);
}

void AudioChannels::PlayOn(const engine::Ref<AudioSource>& channel, const std::string& path) const {
  auto clip = Load(path);
  auto* source = channel.get();
  if (!clip || source == nullptr) return;
  source->SetClip(std::move(clip));
  source->Play();
}

void AudioChannels::StopUIAudio(const std::string& name) {
  auto clip = Load(std::string(kAudioFolder) + name);
  auto* source = uiAudio.get();
  if (!clip || source == nullptr) return;
  source->SetClip(std::move(clip));
  source->Stop();
}

void AudioChannels::PlayMusic(const engine::Ref<AudioSource>& channel, const std::string& name, bool loop) const {
  auto clip = Load(std::string(kAudioFolder) + name);
  if (!clip) {
    engine::Log::Warning("audio is null");
    return;
  }
  auto* source = channel.get();
  if (source == nullptr) return;
  // A track already on the channel keeps playing from where it is.
  if (source->clip() && source->clip()->name() == clip->name()) return;
  source->SetClip(std::move(clip));
  source->SetLoop(loop);
  source->Play();
}

void AudioChannels::StopMusic(const engine::Ref<AudioSource>& channel, const std::string& name, bool /*loop*/) const {
  auto clip = Load(std::string(kAudioFolder) + name);
  if (!clip) {
    engine::Log::Warning("audio is null");
    return;
  }
  auto* source = channel.get();
  if (source == nullptr || !source->clip()) return;
  source->SetClip(std::move(clip));
  source->Stop();
}

void AudioChannels::PlayOverlapAudioAudio(const std::string& name) {
  if (OverlapAudioArr.empty()) {
    // Nothing to play it on; a modulo by the pool size would divide by zero.
    engine::Log::Warning(std::string(ServiceName()) + ": the overlap pool is empty; " + name + " is not played");
    return;
  }
  // Goes round the pool: with 3 sources, overlap values 0 to 4 use sources 0, 1, 2, 0, 1, so a
  // sound is cut off only when its source comes round again.
  const size_t index = static_cast<size_t>(overlap) % OverlapAudioArr.size();
  PlayOn(OverlapAudioArr[index], std::string(kAudioFolder) + name);
  ++overlap;
}

}  // namespace orvo::excavator
