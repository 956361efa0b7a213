/*
 * Starts the sound module for a scene, logs what is played or stopped, and passes the end of a
 * single sound on to this component's own listeners. Awake has to succeed first, because it
 * fetches the manager, subscribes RelayEndOfPlay to it and pushes the scene defaults. The end
 * notice then runs from the module through RelayEndOfPlay to the listeners kept here, which the
 * module does not know about.
 */
#include "framework/sound/SoundComponent.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/GameFrameworkException.h"

namespace OrvoFramework {
namespace {

std::string ClipName(const engine::audio::AudioSource* source) {
  // Covers a missing source and a source without a clip alike, giving an empty name, so the stop
  // messages can be built without further tests.
  return source != nullptr && source->clip() ? source->clip()->name() : std::string();
}

}  // namespace

void SoundComponent::Awake() {
  m_SoundManager = AwakeService<ISoundManager>("Sound manager is invalid.");
  if (!m_SoundManager) return;
  // Must precede the setters below, so that the module has its sources when priorities, volumes
  // and mute are applied.
  m_SoundManager->InitSoundManager();
  // Passing this component as the owner lets the module drop the subscription once the component
  // is destroyed, which is why nothing unsubscribes by hand.
  m_SoundManager->AddSingleSoundEndOfPlayListener(SoundEndCallback(this, &SoundComponent::RelayEndOfPlay),
                                                   engine::Ref<engine::Object>(this));
  m_SoundManager->SetMute(MuteDefault);
  m_SoundManager->SetBackgroundPriority(BackgroundPriorityDefault);
  m_SoundManager->SetSinglePriority(SinglePriorityDefault);
  m_SoundManager->SetMultiplePriority(MultiplePriorityDefault);
  m_SoundManager->SetWorldPriority(WorldPriorityDefault);
  m_SoundManager->SetOneShootPriority(OneShootPriorityDefault);
  m_SoundManager->SetBackgroundVolume(BackgroundVolumeDefault);
  m_SoundManager->SetSingleVolume(SingleVolumeDefault);
  m_SoundManager->SetMultipleVolume(MultipleVolumeDefault);
  m_SoundManager->SetWorldVolume(WorldVolumeDefault);
  m_SoundManager->SetOneShootVolume(OneShootVolumeDefault);
}

ISoundManager& SoundComponent::Module() const {
  if (!m_SoundManager) throw GameFrameworkException("Sound manager is invalid.");
  return *m_SoundManager;
}

void SoundComponent::AddSingleSoundEndOfPlayListener(SoundEndCallback callback, engine::Ref<engine::Object> owner) {
  // An empty callback is ignored, as calling it later would fail. Duplicates are kept: the same
  // callback added twice is called twice.
  if (callback) SingleSoundEndOfPlayEvent.push_back({std::move(callback), std::move(owner)});
}

void SoundComponent::RemoveSingleSoundEndOfPlayListener(const SoundEndCallback& callback) {
  // Searches from the back, so the latest of several equal registrations goes and the earlier ones
  // stay. An unknown callback changes nothing.
  for (auto it = SingleSoundEndOfPlayEvent.rbegin(); it != SingleSoundEndOfPlayEvent.rend(); ++it) {
    if (it->callback == callback) {
      // A reverse iterator's base() points one element past the one it denotes, hence the step by
      // next: in A, B, C with the match on C, base() alone would be the end. The loop must stop
      // here because the erase invalidates the iterator.
      SingleSoundEndOfPlayEvent.erase(std::next(it).base());
      return;
    }
  }
}

void SoundComponent::RelayEndOfPlay(const std::string& clipName) {
  // WasSet() separates a listener added without an owner, which stays, from one whose owner has
  // since been destroyed, which goes.
  std::erase_if(SingleSoundEndOfPlayEvent, [](const Listener& l) { return l.owner.WasSet() && !l.owner; });
  // Iterates over a copy because a callback may add or remove listeners. One added during the
  // round waits for the next notice, and one removed during it is still called this time.
  const auto listeners = SingleSoundEndOfPlayEvent;
  for (const auto& listener : listeners) {
    // Checked again because an earlier callback in this same round may have destroyed the owner.
    if (listener.owner.WasSet() && !listener.owner) continue;
    listener.callback(clipName);
  }
}

void SoundComponent::PlayBackgroundMusic(AudioClipPtr clip, bool isLoop, float speed) {
  // The name is logged before the move below, which leaves clip empty. A null clip is not logged
  // but is still passed on.
  if (clip) engine::Log::Info("[sound] background " + clip->name());
  Module().PlayBackgroundMusic(std::move(clip), isLoop, speed);
}

void SoundComponent::PlaySingleSound(AudioClipPtr clip, bool isLoop, float speed) {
  if (clip) engine::Log::Info("[sound] single " + clip->name());
  Module().PlaySingleSound(std::move(clip), isLoop, speed);
}

// The headless log shows what stops as well as what starts.
void SoundComponent::StopBackgroundMusic() {
  // Logged before the stop, while the source can still be asked for its clip, and just when
  // something is playing, so repeated stops do not fill the log.
  if (IsBackgroundPlaying()) engine::Log::Info("[sound] background stopped " + ClipName(Module().BackgroundSource()));
  Module().StopBackgroundMusic();
}

void SoundComponent::StopSingleSound() {
  if (IsSinglePlaying()) engine::Log::Info("[sound] single stopped " + ClipName(Module().SingleSource()));
  Module().StopSingleSound();
}

void SoundComponent::PlayMultipleSound(AudioClipPtr clip, bool isLoop, float speed) {
  if (clip) engine::Log::Info("[sound] multiple " + clip->name());
  Module().PlayMultipleSound(std::move(clip), isLoop, speed);
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::SoundComponent, "OrvoFramework.SoundComponent") {
  using OrvoFramework::SoundComponent;
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<OrvoFramework::GameFrameworkComponent>();
  // Each default applied in Awake is registered here; a new scene setting needs a line here as
  // well as a setter call there.
  t.Field("MuteDefault", &SoundComponent::MuteDefault);
  t.Field("BackgroundPriorityDefault", &SoundComponent::BackgroundPriorityDefault);
  t.Field("SinglePriorityDefault", &SoundComponent::SinglePriorityDefault);
  t.Field("MultiplePriorityDefault", &SoundComponent::MultiplePriorityDefault);
  t.Field("WorldPriorityDefault", &SoundComponent::WorldPriorityDefault);
  t.Field("OneShootPriorityDefault", &SoundComponent::OneShootPriorityDefault);
  t.Field("BackgroundVolumeDefault", &SoundComponent::BackgroundVolumeDefault);
  t.Field("SingleVolumeDefault", &SoundComponent::SingleVolumeDefault);
  t.Field("MultipleVolumeDefault", &SoundComponent::MultipleVolumeDefault);
  t.Field("WorldVolumeDefault", &SoundComponent::WorldVolumeDefault);
  t.Field("OneShootVolumeDefault", &SoundComponent::OneShootVolumeDefault);
}
