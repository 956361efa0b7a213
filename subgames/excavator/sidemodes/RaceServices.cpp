#include "subgames/excavator/sidemodes/RaceServices.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

namespace orvo::excavator {

using engine::audio::AudioClip;
using engine::audio::AudioSource;

void ResSvc::InitSvc() { engine::Log::Info("Init ResSec..."); }

std::shared_ptr<AudioClip> ResSvc::LoadAudio(const std::string& path, bool cache) {
  if (auto found = adDic.find(path); found != adDic.end()) return found->second;
  std::string error;
  auto clip = engine::assets::AssetSystem::Current().LoadBuiltin<AudioClip>(path + ".clip", &error);
  if (!clip) {
    engine::Log::Warning(path);
    engine::Log::Warning("load Audio failed");
    return nullptr;
  }
  if (cache) adDic[path] = clip;
  return clip;
}

void AudioSvc::InitSrc() { engine::Log::Info("Init AudioSrc.."); }

std::shared_ptr<AudioClip> AudioSvc::Load(const std::string& path) {
  auto* res = ResSvc::Instance();
  if (res == nullptr) {
    engine::Log::Error("AudioSvc: no ResSvc to load " + path);
    return nullptr;
  }
  return res->LoadAudio(path, true);
}

void AudioSvc::PlayOn(const engine::Ref<AudioSource>& channel, const std::string& path) {
  auto clip = Load(path);
  auto* source = channel.get();
  if (!clip || source == nullptr) return;
  source->SetClip(std::move(clip));
  source->Play();
}

void AudioSvc::StopUIAudio(const std::string& name) {
  auto clip = Load(std::string(kAudioFolder) + name);
  auto* source = uiAudio.get();
  if (!clip || source == nullptr) return;
  source->SetClip(std::move(clip));
  source->Stop();
}

void AudioSvc::PlayMusic(const engine::Ref<AudioSource>& channel, const std::string& name, bool loop) {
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

void AudioSvc::StopMusic(const engine::Ref<AudioSource>& channel, const std::string& name, bool /*loop*/) {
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

void AudioSvc::PlayOverlapAudioAudio(const std::string& name) {
  if (OverlapAudioArr.empty()) {
    // Nothing to play it on; a modulo by the pool size would divide by zero.
    engine::Log::Warning("AudioSvc: the overlap pool is empty; " + name + " is not played");
    return;
  }
  const size_t index = static_cast<size_t>(overlap) % OverlapAudioArr.size();
  PlayOn(OverlapAudioArr[index], std::string(kAudioFolder) + name);
  ++overlap;
}

void TimeSvc::InitSrc() { engine::Log::Info("Init TimeSvc.."); }

double TimeSvc::GetRealtimeSinceStartup() { return engine::Time::realtimeAsDouble(); }

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::ResSvc, "ResSvc") { t.Base<engine::Behaviour>(); }

ENGINE_REGISTER_TYPE(orvo::excavator::AudioSvc, "AudioSvc") {
  using M = orvo::excavator::AudioSvc;
  t.Base<engine::Behaviour>();
  t.Field("bgAudio", &M::bgAudio);
  t.Field("uiAudio", &M::uiAudio);
  t.Field("wordAudio", &M::wordAudio);
  t.Field("diggerAudio", &M::diggerAudio);
  t.Field("OverlapAudioArr", &M::OverlapAudioArr);
  t.Field("overlap", &M::overlap);
}

ENGINE_REGISTER_TYPE(orvo::excavator::TimeSvc, "TimeSvc") { t.Base<engine::Behaviour>(); }
