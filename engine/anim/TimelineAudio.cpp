// Plays the audio cues of timelines on the current runtime's mixer. Every runtime installs the handler
// when it starts (tests may install their own with Timeline::SetAudioHandler afterwards).
#include <string>
#include <vector>

#include "engine/anim/Timeline.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeSystem.h"

namespace engine::anim {
namespace {

class TimelineAudio : public RuntimeSystem {
 public:
  // The handler captures nothing and looks this system up through the current runtime at each cue,
  // so it never holds a pointer to a system that may be gone. Without a runtime, or without this
  // system in it, the cue is dropped silently.
  TimelineAudio() {
    Timeline::SetAudioHandler([](Timeline& timeline, const TimelineAudioCue& cue) {
      Runtime* runtime = Runtime::TryCurrent();
      if (!runtime) return;
      if (auto* self = runtime->GetSystem<TimelineAudio>()) self->Play(timeline, cue);
    });
  }

  // A cue shorter than its clip is cut off where the timeline clip ends.
  void OnLate() override {
    Runtime* runtime = Runtime::TryCurrent();
    audio::AudioSystem* audio = audio::AudioSystem::Current();
    if (!runtime || !audio) return;
    // Unscaled time, so the countdown does not follow the time scale.
    const double dt = runtime->time().unscaledDeltaTime;
    std::erase_if(trimmed_, [&](Trimmed& t) {
      // A voice that is neither playing nor paused has ended by itself, so its entry goes without
      // a Stop.
      if (audio->mixer().StateOf(t.voice) != audio::VoiceState::Playing &&
          audio->mixer().StateOf(t.voice) != audio::VoiceState::Paused)
        return true;
      t.remaining -= dt;
      // The tolerance absorbs rounding from the repeated subtraction, which could otherwise delay
      // the stop by a frame.
      if (t.remaining > 1e-9) return false;
      audio->mixer().Stop(t.voice);
      return true;
    });
  }

 private:
  struct Trimmed {
    audio::VoiceHandle voice;
    double remaining;
  };

  void Play(Timeline& timeline, const TimelineAudioCue& cue) {
    audio::AudioSystem* audio = audio::AudioSystem::Current();
    if (!audio) return;
    std::string error;
    auto clip = Runtime::Current().assets().LoadAs<audio::AudioClip>(cue.address, &error);
    if (!clip) {
      Log::Warning("timeline on '" + timeline.objectName() + "': audio clip '" + cue.address +
                   "' not found" + (error.empty() ? "" : ": " + error));
      return;
    }
    if (cue.offset >= clip->length()) return;  // reached after the sound would have ended
    // Zero means no id yet: the first cue that gets this far requests one, and later cues of every
    // timeline share it.
    if (sourceId_ == 0) sourceId_ = audio->mixer().NewSourceId();
    audio::VoiceParams params;
    params.clip = clip;
    params.source = sourceId_;
    params.oneShot = true;
    const double start = cue.offset > 0 ? cue.offset : 0.0;
    params.startTime = start;
    params.mix.volume = cue.volume;
    audio::VoiceHandle voice = audio->mixer().Start(std::move(params));
    // With duration 2, offset 0.5 and a 5 s clip, left is 1.5 against 4.5 s of remaining sound, so
    // the voice is listed and stopped after 1.5 s. Duration 0 means the clip's own length and is
    // never trimmed.
    const double left = static_cast<double>(cue.duration) - cue.offset;
    if (cue.duration > 0 && left < clip->length() - start) trimmed_.push_back({voice, left});
  }

  int sourceId_ = 0;
  std::vector<Trimmed> trimmed_;
};

[[maybe_unused]] const bool kRegistered = RuntimeSystems::Register<TimelineAudio>(audio::AudioSystem::kOrder - 1);

}  // namespace
}  // namespace engine::anim
