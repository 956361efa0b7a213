/*
 * Drives a mixer by frame time alone and keeps the delivered events in arrival order, turning them
 * into text when lines are requested.
 */
#include "engine/audio/NullDevice.h"

#include "engine/audio/Mixer.h"

namespace engine::audio {

void NullDevice::Update(Mixer& mixer, double unscaledDt) { mixer.Advance(unscaledDt); }

void NullDevice::OnEvent(const MixerEvent& event) { record_.push_back(event); }

std::vector<std::string> NullDevice::RecordLines() const {
  std::vector<std::string> lines;
  lines.reserve(record_.size());
  for (const MixerEvent& event : record_) lines.push_back(event.Describe());
  return lines;
}

}  // namespace engine::audio
