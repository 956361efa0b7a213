/*
 * Holds a scene's starting sound values and offers the sound module's operations as methods of a
 * component. Most methods are one-line forwards through Module(), which throws until Awake has
 * obtained the manager. The play and stop methods defined outside the class also write to the log.
 * End-of-play listeners are kept in this component and not handed to the module, so they belong to
 * this scene's component.
 */
#pragma once
// The scene component of the sound module: the scene's sound settings, applied once the module made
// its sources, and forwarding of every operation. Its own end-of-play notice relays the module's.
#include <memory>
#include <string>

#include "framework/kernel/GameFrameworkComponent.h"
#include "framework/sound/ISoundManager.h"
#include "framework/sound/SoundEndEvent.h"

namespace OrvoFramework {

// The fields ending in Default are inputs to Awake, while the accessors of similar name read and
// write the module's live state. SetMute(true), for example, leaves MuteDefault false.
class SoundComponent : public GameFrameworkComponent {
 public:
  // Scene settings.
  bool MuteDefault = false;
  // Starting priorities, one for each channel, applied once in Awake. Changing a field after that
  // has no effect on the module; use the matching setter.
  int BackgroundPriorityDefault = 0;
  int SinglePriorityDefault = 10;
  int MultiplePriorityDefault = 20;
  int WorldPriorityDefault = 30;
  int OneShootPriorityDefault = 40;
  // Background music starts at 0.6, below the 1.0 of the other four channels.
  float BackgroundVolumeDefault = 0.6f;
  float SingleVolumeDefault = 1.0f;
  float MultipleVolumeDefault = 1.0f;
  float WorldVolumeDefault = 1.0f;
  float OneShootVolumeDefault = 1.0f;

  // Null until Awake has found the module. Unlike the forwarding methods it does not throw, so
  // Sound uses it to test whether the component can be used. The pointer is borrowed: ownership
  // stays with m_SoundManager.
  ISoundManager* Manager() const { return m_SoundManager.get(); }

  // Without an owner the listener stays until it is removed. With one, it is dropped at the first
  // notice after that object is destroyed.
  void AddSingleSoundEndOfPlayListener(SoundEndCallback callback, engine::Ref<engine::Object> owner = {});
  void RemoveSingleSoundEndOfPlayListener(const SoundEndCallback& callback);

  // Reads the module, not MuteDefault, and so throws if there is no manager.
  bool Mute() const { return Module().Mute(); }
  void SetMute(bool value) { Module().SetMute(value); }
  bool IsBackgroundPlaying() const { return Module().IsBackgroundPlaying(); }
  bool IsSinglePlaying() const { return Module().IsSinglePlaying(); }
  // Returns the list by value, but its elements are plain pointers that own nothing, so they
  // should not be kept beyond the life of the sources.
  std::vector<engine::audio::AudioSource*> MultipleSources() const { return Module().MultipleSources(); }
  int BackgroundPriority() const { return Module().BackgroundPriority(); }
  void SetBackgroundPriority(int v) { Module().SetBackgroundPriority(v); }
  int SinglePriority() const { return Module().SinglePriority(); }
  void SetSinglePriority(int v) { Module().SetSinglePriority(v); }
  int MultiplePriority() const { return Module().MultiplePriority(); }
  void SetMultiplePriority(int v) { Module().SetMultiplePriority(v); }
  int WorldPriority() const { return Module().WorldPriority(); }
  void SetWorldPriority(int v) { Module().SetWorldPriority(v); }
  int OneShootPriority() const { return Module().OneShootPriority(); }
  void SetOneShootPriority(int v) { Module().SetOneShootPriority(v); }
  float BackgroundVolume() const { return Module().BackgroundVolume(); }
  void SetBackgroundVolume(float v) { Module().SetBackgroundVolume(v); }
  float SingleVolume() const { return Module().SingleVolume(); }
  void SetSingleVolume(float v) { Module().SetSingleVolume(v); }
  float MultipleVolume() const { return Module().MultipleVolume(); }
  void SetMultipleVolume(float v) { Module().SetMultipleVolume(v); }
  float WorldVolume() const { return Module().WorldVolume(); }
  void SetWorldVolume(float v) { Module().SetWorldVolume(v); }
  float OneShootVolume() const { return Module().OneShootVolume(); }
  void SetOneShootVolume(float v) { Module().SetOneShootVolume(v); }

  void PlayBackgroundMusic(AudioClipPtr clip, bool isLoop = true, float speed = 1.0f);
  void PauseBackgroundMusic(bool isGradual = true) { Module().PauseBackgroundMusic(isGradual); }
  void ResumeBackgroundMusic(bool isGradual = true) { Module().ResumeBackgroundMusic(isGradual); }
  void StopBackgroundMusic();
  void PlaySingleSound(AudioClipPtr clip, bool isLoop = false, float speed = 1.0f);
  void PauseSingleSound(bool isGradual = true) { Module().PauseSingleSound(isGradual); }
  void ResumeSingleSound(bool isGradual = true) { Module().ResumeSingleSound(isGradual); }
  void StopSingleSound();
  void PlayMultipleSound(AudioClipPtr clip, bool isLoop = false, float speed = 1.0f);
  // The multiple channel can hold several sounds at once, so stopping one needs its clip; the
  // background and single channels need no argument.
  void StopMultipleSound(const AudioClipPtr& clip) { Module().StopMultipleSound(clip); }
  void StopAllMultipleSound() { Module().StopAllMultipleSound(); }
  void ClearIdleMultipleAudioSource() { Module().ClearIdleMultipleAudioSource(); }
  void PlayWorldSound(engine::SceneObject* attachTarget, AudioClipPtr clip, bool isLoop = false, float speed = 1.0f) {
    // The clip is moved since this method has its own copy of the shared pointer. World sounds are
    // forwarded without a log entry, as are one-shot sounds.
    Module().PlayWorldSound(attachTarget, std::move(clip), isLoop, speed);
  }
  void PauseWorldSound(engine::SceneObject* attachTarget, bool isGradual = true) {
    Module().PauseWorldSound(attachTarget, isGradual);
  }
  void ResumeWorldSound(engine::SceneObject* attachTarget, bool isGradual = true) {
    Module().ResumeWorldSound(attachTarget, isGradual);
  }
  void StopWorldSound(engine::SceneObject* attachTarget) { Module().StopWorldSound(attachTarget); }
  void StopAllWorldSound() { Module().StopAllWorldSound(); }
  void ClearIdleWorldAudioSource() { Module().ClearIdleWorldAudioSource(); }
  void PlayOneShoot(AudioClipPtr clip, float volumeScale = 1.0f) { Module().PlayOneShoot(std::move(clip), volumeScale); }

 protected:
  void Awake() override;

 private:
  // Const, yet it returns a manager that can be changed: constness covers the pointer held here,
  // not the module behind it.
  ISoundManager& Module() const;
  // Subscribed to the module in Awake; passes on the clip name it receives unchanged.
  void RelayEndOfPlay(const std::string& clipName);

  // Listeners in the order they were added, which is also the order they are called in.
  SoundEndEvent SingleSoundEndOfPlayEvent;
  // Shared ownership keeps the module object alive for as long as this component refers to it.
  std::shared_ptr<ISoundManager> m_SoundManager;
};

}  // namespace OrvoFramework
