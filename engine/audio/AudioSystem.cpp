/*
 * Ties one Mixer to the life of a runtime. Construction asks the process-wide factory for a device
 * and sends mixer events to the log; from then on OnLate moves the mixer by the runtime's unscaled
 * frame time. The application and the listener each keep their own pause flag, and ApplyPause
 * merges them into the mixer's single one. The factory is read during construction, so setting it
 * later leaves existing systems as they are.
 */
#include "engine/audio/AudioSystem.h"

#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine::audio {
namespace {

struct DefaultDevice {
  std::mutex mutex;
  AudioSystem::DeviceFactory factory;
};

// Allocated on first use and not deleted, so the mutex and factory stay usable during static
// construction and destruction.
DefaultDevice& Default() {
  static auto* d = new DefaultDevice();
  return *d;
}

std::unique_ptr<MixerDevice> MakeDefaultDevice() {
  AudioSystem::DeviceFactory factory;
  {
    // Copy under the lock and call after it: a factory that itself calls SetDefaultDeviceFactory
    // would otherwise deadlock on this non-recursive mutex.
    std::lock_guard lock(Default().mutex);
    factory = Default().factory;
  }
  return factory ? factory() : nullptr;
}

[[maybe_unused]] const bool kRegistered = RuntimeSystems::Register<AudioSystem>(AudioSystem::kOrder);

}  // namespace

void AudioSystem::SetDefaultDeviceFactory(DeviceFactory factory) {
  std::lock_guard lock(Default().mutex);
  Default().factory = std::move(factory);
}

AudioSystem::AudioSystem() : mixer_(std::make_shared<Mixer>(MakeDefaultDevice())) {
  mixer_->SetEventListener([](const MixerEvent& event) { Log::Info("[audio] " + event.Describe()); });
}

AudioSystem::~AudioSystem() {
  // Sources that outlive the runtime keep the mixer; nothing should log through a dead system.
  mixer_->SetEventListener(nullptr);
}

AudioSystem* AudioSystem::Current() {
  Runtime* runtime = Runtime::TryCurrent();
  return runtime ? runtime->GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::SetDevice(std::unique_ptr<MixerDevice> device) { mixer_->SetDevice(std::move(device)); }

NullDevice* AudioSystem::nullDevice() { return dynamic_cast<NullDevice*>(&mixer_->device()); }

std::vector<std::string> AudioSystem::RecordLines() {
  NullDevice* device = nullDevice();
  return device ? device->RecordLines() : std::vector<std::string>{};
}

void AudioSystem::SetListenerPaused(bool paused) {
  listenerPaused_ = paused;
  ApplyPause();
}

void AudioSystem::OnLate() {
  Runtime* runtime = Runtime::TryCurrent();
  if (runtime) mixer_->Update(runtime->time().unscaledDeltaTime);
}

void AudioSystem::OnPause(bool paused) {
  applicationPaused_ = paused;
  ApplyPause();
}

// Computed from both flags, so clearing the listener's pause while the application is paused keeps
// the mixer held.
void AudioSystem::ApplyPause() { mixer_->SetPaused(applicationPaused_ || listenerPaused_); }

}  // namespace engine::audio
