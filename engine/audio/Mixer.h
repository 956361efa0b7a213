#pragma once
// Mixes the voices of every source. Owns the voice slots (a limit, default 32; when they run short the
// least important voice is stolen), the listener's volume and pause, and the device behind it.
//
// Threading: every method may be called from the main thread; Render also from a device's audio thread.
// Events reach the device on the main thread, in the order the changes happened.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/MixerDevice.h"
#include "engine/audio/Voice.h"

namespace engine::audio {

class Mixer {
 public:
  static constexpr int kDefaultVoiceLimit = 32;
  // A voice this close to the end of its clip has ended; keeps float sums of frame times from adding a frame.
  static constexpr double kEndTolerance = 1e-9;

  // No device means a NullDevice.
  explicit Mixer(std::unique_ptr<MixerDevice> device = nullptr, int voiceLimit = kDefaultVoiceLimit);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  MixerDevice& device() { return *device_; }
  // Swaps the output (the window front end moves from the null device to SDL); voices play on.
  // No device means a NullDevice. Not from inside a device's or listener's event handler.
  void SetDevice(std::unique_ptr<MixerDevice> device);
  // Sees every event right after the device did (the runtime's audio log).
  void SetEventListener(std::function<void(const MixerEvent&)> listener) { listener_ = std::move(listener); }

  // Once a frame, with the unscaled frame time: the device advances or mixes, then events go out.
  void Update(double unscaledDt);

  int voiceLimit() const;
  // Lowering the limit steals the least important voices at once.
  void SetVoiceLimit(int limit);
  // The listener: overall volume [0, 1] and a pause that freezes every voice (they stay "playing").
  float volume() const;
  void SetVolume(float volume);
  bool paused() const;
  void SetPaused(bool paused);

  int NewSourceId() { return ++lastSourceId_; }

  // Never null; a voice that found no slot comes back Refused.
  VoiceHandle Start(VoiceParams params);
  void Stop(const VoiceHandle& voice);
  void Pause(const VoiceHandle& voice);
  void Resume(const VoiceHandle& voice);
  void Seek(const VoiceHandle& voice, double time);
  void SetMix(const VoiceHandle& voice, const VoiceMix& mix);
  VoiceState StateOf(const VoiceHandle& voice) const;
  double TimeOf(const VoiceHandle& voice) const;

  struct VoiceInfo {
    std::string clip;
    int source = 0;
    bool oneShot = false;
    VoiceState state = VoiceState::Playing;
    double time = 0.0;
    int priority = 128;
  };
  // What holds a slot now (playing or paused), in start order.
  std::vector<VoiceInfo> ActiveVoices() const;

  // Moves every playing voice on by `seconds` of listener time (times its pitch). For devices that have no
  // clock of their own.
  void Advance(double seconds);
  // Mixes `frames` interleaved float frames into `out` (overwritten) and moves the voices on by as much.
  void Render(float* out, int frames, int channels, int frequency);

 private:
  static VoiceMix Clamped(VoiceMix mix);
  // Under the lock. True when the voice ended.
  bool AdvanceVoice(Voice& voice, double clipSeconds);
  void Post(MixerEventKind kind, const Voice& voice);
  void Release(const VoiceHandle& voice, VoiceState state, MixerEventKind kind);
  void StealDownTo(size_t count);
  // Highest priority number; the oldest among equals. Requires a non-empty slot list.
  std::vector<VoiceHandle>::iterator LeastImportant();
  void RemoveFinished();
  void FlushEvents();

  std::unique_ptr<MixerDevice> device_;
  std::function<void(const MixerEvent&)> listener_;
  mutable std::mutex mutex_;
  std::vector<VoiceHandle> active_;
  std::deque<MixerEvent> pending_;
  int voiceLimit_;
  float volume_ = 1.0f;
  bool paused_ = false;
  uint64_t nextSerial_ = 1;
  int lastSourceId_ = 0;
  bool flushing_ = false;  // main thread only
};

}  // namespace engine::audio
