#pragma once
// How the chapters load and play their clips: through the framework's clip cache, narration on the
// single-sound channel at speed 1. A clip that cannot load has been logged by the cache; it arrives as
// none, plays nothing and counts as 0 s long, so no sequence waits on it.
#include <memory>
#include <string>

#include "engine/core/Routine.h"

namespace engine::audio {
class AudioClip;
}

namespace orvo::rubbish {

using ClipPtr = std::shared_ptr<engine::audio::AudioClip>;

// Ends when the clip's load is over; `out` holds the clip or none.
engine::Routine LoadClip(std::string address, ClipPtr* out);
void PlaySingle(const ClipPtr& clip);
double LengthOf(const ClipPtr& clip);
// Waits the clip's length (nothing for none).
engine::Routine WaitLength(ClipPtr clip);
// Loads the clip and plays it on the single channel without waiting for its end.
engine::Routine LoadAndPlaySingle(std::string address);

}  // namespace orvo::rubbish
