#pragma once
// The output behind a Mixer: headless (NullDevice) or real (SdlDevice). A device either drives play
// positions from the frame time it is given or from the samples it pulls from the mixer.
#include <string>

namespace engine::audio {

class Mixer;

enum class MixerEventKind { Started, Stopped, Paused, Resumed, Ended, Stolen, Refused };

const char* ToString(MixerEventKind kind);

struct MixerEvent {
  MixerEventKind kind = MixerEventKind::Started;
  std::string clip;  // clip name
  int source = 0;
  bool oneShot = false;

  // "started hello" / "ended hello (one-shot)": the line the headless log shows.
  std::string Describe() const;
  bool operator==(const MixerEvent&) const = default;
};

class MixerDevice {
 public:
  virtual ~MixerDevice() = default;

  // The mixer hands itself over on construction and takes itself back before it goes away.
  virtual void Attach(Mixer& mixer) { (void)mixer; }
  virtual void Detach(Mixer& mixer) { (void)mixer; }
  // Once a frame on the main thread, with the unscaled frame time.
  virtual void Update(Mixer& mixer, double unscaledDt) = 0;
  // Every voice change, on the main thread, in the order the changes happened.
  virtual void OnEvent(const MixerEvent& event) { (void)event; }
};

}  // namespace engine::audio
