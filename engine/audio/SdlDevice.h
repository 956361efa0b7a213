#pragma once
// The real device: SDL2 audio pulls float frames from the mixer on its own thread, so play positions
// follow the samples actually mixed. Until it is open (or when opening fails) it advances by frame time
// like the null device, so sounds still end.
#include <atomic>
#include <cstdint>

#include "engine/audio/MixerDevice.h"

namespace engine::audio {

class SdlDevice : public MixerDevice {
 public:
  struct Options {
    int frequency = 48000;
    int channels = 2;
    int bufferFrames = 1024;
    bool startPaused = false;  // open with the output held (tests drive the callback themselves)
  };

  SdlDevice();
  explicit SdlDevice(Options options);
  ~SdlDevice() override;
  SdlDevice(const SdlDevice&) = delete;
  SdlDevice& operator=(const SdlDevice&) = delete;

  // Starts SDL's audio subsystem and opens the default output. Logs and returns false on failure.
  bool Open();
  void Close();
  bool isOpen() const { return device_ != 0; }
  // Of the opened output.
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  // Holds or releases the output (e.g. while the application is in the background).
  void SetOutputPaused(bool paused);

  // SDL's audio callback: `userdata` is the device, `stream` receives `length` bytes of float frames.
  static void AudioCallback(void* userdata, uint8_t* stream, int length);

  void Attach(Mixer& mixer) override;
  void Detach(Mixer& mixer) override;
  void Update(Mixer& mixer, double unscaledDt) override;

 private:
  Options options_;
  uint32_t device_ = 0;
  int frequency_ = 0;
  int channels_ = 0;
  std::atomic<Mixer*> mixer_{nullptr};
};

}  // namespace engine::audio
