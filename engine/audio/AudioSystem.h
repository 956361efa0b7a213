#pragma once
// The runtime's audio service: owns the Mixer every AudioSource of the runtime plays through.
//
// Timing: the mixer advances once a frame in phase 7 (OnLate, after every LateUpdate) by the UNSCALED
// frame time, so a sound started anywhere in a frame's scripts (Update, routines, animation events,
// LateUpdate) gets that frame's time, and time scale never bends audio. A 2 s clip started in frame N is
// no longer playing from frame N+60 (at 30 frames per second) on.
//
// Pausing: an application pause (Runtime::SetPaused) and the listener's pause each hold every voice;
// sounds go on when neither holds them.
//
// Output: a null device by default (positions follow frame time; its record lists what played). The
// window front end installs the SDL device with SetDefaultDeviceFactory before it creates its runtime, or
// swaps it in later with SetDevice. Every event goes to the log at Info as "[audio] started <clip>".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/MixerDevice.h"
#include "engine/audio/NullDevice.h"
#include "engine/core/RuntimeSystem.h"

namespace engine::audio {

class AudioSystem : public RuntimeSystem {
 public:
  // Phase order among the systems' late work.
  static constexpr int kOrder = 500;

  using DeviceFactory = std::function<std::unique_ptr<MixerDevice>()>;
  // Process-wide: the device each new runtime's mixer starts with. Null (the default) = NullDevice.
  static void SetDefaultDeviceFactory(DeviceFactory factory);

  AudioSystem();
  ~AudioSystem() override;

  // The system of the current runtime; null when there is no runtime.
  static AudioSystem* Current();

  Mixer& mixer() { return *mixer_; }
  // Sources keep the mixer alive for as long as they hold voices in it.
  const std::shared_ptr<Mixer>& sharedMixer() const { return mixer_; }
  void SetDevice(std::unique_ptr<MixerDevice> device);
  // The null device's record, when that is the device in use; null otherwise.
  NullDevice* nullDevice();
  // The record as "started hello" lines; empty without a null device.
  std::vector<std::string> RecordLines();

  int voiceLimit() const { return mixer_->voiceLimit(); }
  void SetVoiceLimit(int limit) { mixer_->SetVoiceLimit(limit); }

  // The listener (AudioListener's static volume and pause).
  float listenerVolume() const { return mixer_->volume(); }
  void SetListenerVolume(float volume) { mixer_->SetVolume(volume); }
  bool listenerPaused() const { return listenerPaused_; }
  void SetListenerPaused(bool paused);
  bool applicationPaused() const { return applicationPaused_; }

  void OnLate() override;
  void OnPause(bool paused) override;

 private:
  void ApplyPause();

  std::shared_ptr<Mixer> mixer_;
  bool listenerPaused_ = false;
  bool applicationPaused_ = false;
};

}  // namespace engine::audio
