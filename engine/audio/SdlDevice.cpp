/*
 * Lets SDL's audio callback pull samples from a mixer. Attach publishes the mixer through an
 * atomic pointer, Open starts the callback, and the callback passes SDL's buffer to Render. While
 * the output is open the rendered samples move the voices, and while it is closed Update does so
 * by frame time, so the two never both count the same time.
 */
#include "engine/audio/SdlDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

namespace engine::audio {

SdlDevice::SdlDevice() : SdlDevice(Options{}) {}

SdlDevice::SdlDevice(Options options) : options_(options) {}

SdlDevice::~SdlDevice() { Close(); }

bool SdlDevice::Open() {
  if (isOpen()) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Error(std::string("Audio output unavailable: ") + SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = std::clamp(options_.frequency, 8000, 192000);
  want.format = AUDIO_F32SYS;
  // The limits keep the narrowing casts here and below from wrapping; a request for 16 buffer
  // frames becomes 64.
  want.channels = static_cast<Uint8>(std::clamp(options_.channels, 1, 8));
  want.samples = static_cast<Uint16>(std::clamp(options_.bufferFrames, 64, 8192));
  want.callback = &SdlDevice::AudioCallback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to the hardware for us, so the callback always sees this layout.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    Log::Error(std::string("Audio output could not be opened: ") + SDL_GetError());
    // SDL counts subsystem starts, so a failed open has to give back the one made above.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // SDL opens a device paused, so these values are in place before the callback first reads them.
  frequency_ = have.freq;
  channels_ = have.channels;
  device_ = id;
  Log::Info("Audio output open: " + std::string(SDL_GetCurrentAudioDriver()) + ", " +
            std::to_string(frequency_) + " Hz, " + std::to_string(channels_) + " channels");
  SDL_PauseAudioDevice(device_, options_.startPaused ? 1 : 0);
  return true;
}

void SdlDevice::Close() {
  if (!isOpen()) return;
  SDL_CloseAudioDevice(device_);  // waits for the audio thread to leave the callback
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlDevice::SetOutputPaused(bool paused) {
  if (isOpen()) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlDevice::AudioCallback(void* userdata, uint8_t* stream, int length) {
  auto* self = static_cast<SdlDevice*>(userdata);
  Mixer* mixer = self->mixer_.load();
  // Stereo float frames take 8 bytes, so an 8192-byte buffer holds 1024 frames. The minimum of 1
  // keeps the divisor above zero.
  const int frameBytes = static_cast<int>(sizeof(float)) * std::max(1, self->channels_);
  if (mixer == nullptr || self->channels_ <= 0 || length < frameBytes) {
    std::memset(stream, 0, static_cast<size_t>(std::max(0, length)));
    return;
  }
  // SDL hands out buffers aligned for the sample format it was opened with.
  mixer->Render(reinterpret_cast<float*>(stream), length / frameBytes, self->channels_, self->frequency_);
}

void SdlDevice::Attach(Mixer& mixer) { mixer_.store(&mixer); }

void SdlDevice::Detach(Mixer& mixer) {
  // Closing comes first because a running callback may already have loaded the pointer and be
  // inside Render.
  Close();
  // The comparison leaves the pointer alone if a different mixer has been attached since.
  if (mixer_.load() == &mixer) mixer_.store(nullptr);
}

void SdlDevice::Update(Mixer& mixer, double unscaledDt) {
  if (!isOpen()) mixer.Advance(unscaledDt);
}

}  // namespace engine::audio
