/*
 * Turns mixer events into the short text lines that the log and the null device's record show.
 */
#include "engine/audio/MixerDevice.h"

namespace engine::audio {

const char* ToString(MixerEventKind kind) {
  switch (kind) {
    case MixerEventKind::Started:
      return "started";
    case MixerEventKind::Stopped:
      return "stopped";
    case MixerEventKind::Paused:
      return "paused";
    case MixerEventKind::Resumed:
      return "resumed";
    case MixerEventKind::Ended:
      return "ended";
    case MixerEventKind::Stolen:
      return "stolen";
    case MixerEventKind::Refused:
      return "refused";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

// An event without a clip name keeps the separating space, giving "stopped " with nothing after
// it.
std::string MixerEvent::Describe() const {
  std::string line = std::string(ToString(kind)) + " " + clip;
  if (oneShot) line += " (one-shot)";
  return line;
}

}  // namespace engine::audio
