#pragma once
// The headless device: play positions follow the frame time, nothing is heard, and every start, stop,
// pause and end is kept in order for tests (the runtime's AudioSystem writes the same events to the log).
#include <string>
#include <vector>

#include "engine/audio/MixerDevice.h"

namespace engine::audio {

class NullDevice : public MixerDevice {
 public:
  void Update(Mixer& mixer, double unscaledDt) override;
  void OnEvent(const MixerEvent& event) override;

  const std::vector<MixerEvent>& record() const { return record_; }
  // The record as "started hello", "ended hello" lines.
  std::vector<std::string> RecordLines() const;
  void ClearRecord() { record_.clear(); }

 private:
  std::vector<MixerEvent> record_;
};

}  // namespace engine::audio
