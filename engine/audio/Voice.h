#pragma once
// One sound being mixed: a clip, its play position and how it is mixed. Owned jointly by the mixer
// (while it holds a voice slot) and by the source that started it (to read its state afterwards).
// Every field is guarded by the owning mixer's lock, so all reads and writes go through Mixer.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

enum class VoiceState {
  Playing,
  Paused,
  Stopped,  // stopped by its source
  Ended,    // reached the end of a clip that does not loop
  Stolen,   // its slot went to a more important sound
  Refused,  // never got a slot: every voice was busy with more important sounds
};

// How a voice is mixed; the source copies its settings into this.
struct VoiceMix {
  float volume = 1.0f;  // already includes a one-shot's volume scale
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
  int priority = 128;  // 0 most important, 256 least
  float spatialBlend = 0.0f;
};

struct VoiceParams {
  std::shared_ptr<const AudioClip> clip;
  int source = 0;  // id of the source that started it, for the record
  bool oneShot = false;
  double startTime = 0.0;
  VoiceMix mix;
};

class Voice {
 public:
  explicit Voice(VoiceParams params, uint64_t serial)
      : clip_(std::move(params.clip)),
        source_(params.source),
        oneShot_(params.oneShot),
        serial_(serial),
        time_(params.startTime),
        mix_(params.mix) {}

  // Immutable after construction, so readable without the mixer's lock.
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  int source() const { return source_; }
  bool oneShot() const { return oneShot_; }
  uint64_t serial() const { return serial_; }

 private:
  friend class Mixer;

  std::shared_ptr<const AudioClip> clip_;
  int source_;
  bool oneShot_;
  uint64_t serial_;  // start order: among equally important voices the oldest is stolen first
  double time_;
  VoiceMix mix_;
  VoiceState state_ = VoiceState::Playing;
};

using VoiceHandle = std::shared_ptr<Voice>;

}  // namespace engine::audio
