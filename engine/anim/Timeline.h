#pragma once
// Authored sequences of tracks over the objects below a Timeline component, played in frame phase 6.
//
// *.timeline - TimelineAsset (JSON). Paths are below the Timeline's object ("" is the object itself).
//   { "name": "Intro",                                required
//     "duration": 4.0,                                default: the end of the last track item
//     "wrapMode": "None",                             "None" (stop at the end) | "Hold" | "Loop"
//     "tracks": [
//       { "type": "transform", "path": "Hero", "space": "local",        "local" | "world"
//         "keys": [ { "time": 0, "position": [0, 0, 0], "euler": [0, 0, 0], "scale": [1, 1, 1] },
//                   { "time": 2, "position": [3, 0, 0] } ] },           channels optional per key;
//                                                                       linear between keys, held outside
//       { "type": "active", "path": "Door", "keys": [ [0, true], [1.5, false] ] },     steps
//       { "type": "activation", "path": "Sparkles", "clips": [ { "start": 1, "end": 2 } ],
//         "after": "inactive" },                      active inside a clip, inactive outside; after the
//                                                     timeline stops: "inactive" | "active" | "revert"
//       { "type": "animation", "path": "Hero",
//         "clips": [ { "start": 0, "clip": "Assets/Anim/Wave.anim", "speed": 1, "duration": 2 } ] },
//                                                     duration: default the clip's length (looping
//                                                     clips need one); events fire as the clip plays
//       { "type": "audio", "clips": [ { "start": 0.5, "clip": "Assets/Audio/hi.mp3", "volume": 1 } ] } ] }
//   Audio cues go to the handler installed with Timeline::SetAudioHandler (the audio layer's), else
//   they are only logged at debug level.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimAssets.h"
#include "engine/anim/AnimatedProperties.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/CallbackList.h"
#include "engine/core/Asset.h"
#include "engine/math/Math.h"

namespace engine::anim {

enum class TimelineWrap { None, Hold, Loop };
enum class TimelineTrackType { Transform, Active, Activation, Animation, Audio };
enum class ActivationAfter { Inactive, Active, Revert };

struct TimelineVectorKey {
  float time = 0;
  Vec3 value{0.0f};
};

struct TimelineClip {
  float start = 0;
  float end = 0;  // start + duration
  float speed = 1;
  float volume = 1;
  std::string address;                           // animation clip or audio clip
  std::shared_ptr<const AnimationClip> clip;     // animation tracks
};

struct TimelineTrack {
  TimelineTrackType type = TimelineTrackType::Transform;
  std::string path;
  bool worldSpace = false;
  std::vector<TimelineVectorKey> positions, eulers, scales;  // transform
  std::vector<std::pair<float, bool>> activeKeys;           // active
  ActivationAfter after = ActivationAfter::Inactive;        // activation
  std::vector<TimelineClip> clips;                          // activation, animation, audio
  float End() const;
};

class TimelineAsset : public Asset {
 public:
  float duration = 0;
  TimelineWrap wrapMode = TimelineWrap::None;
  std::vector<TimelineTrack> tracks;
};

// Null (logged, naming the source and the field) when the text is not a valid timeline. Animation clips
// are loaded from `source` when given (next to the timeline file too); missing ones are logged and skipped.
std::shared_ptr<TimelineAsset> ParseTimeline(std::string_view text, std::string_view sourceName,
                                             const AssetSource* source = nullptr);

struct TimelineAudioCue {
  std::string address;
  float volume = 1;
  float duration = 0;   // 0: the clip's own length
  float offset = 0;     // seconds into the clip (the cue was reached late)
};

class Timeline : public AnimatedBehaviour {
 public:
  using AudioHandler = std::function<void(Timeline&, const TimelineAudioCue&)>;

  // Catalogue fields: "asset" (address), "playOnAwake".
  std::shared_ptr<TimelineAsset> asset;
  bool playOnAwake = true;

  void Play();
  // Back to the start, not playing; activation tracks apply their "after" rule.
  void Stop();
  void Pause();
  bool isPlaying() const { return playing_; }
  double duration() const;
  double time() const { return time_; }
  // Jumps and shows the timeline at `seconds` (events and audio cues in between are skipped).
  void SetTime(double seconds);

  // Raised after the timeline reaches its end and stops (wrap None), or on Stop.
  CallbackList<Timeline&> stopped;

  static void SetAudioHandler(AudioHandler handler);

  void Start() override;
  void Animate(float dt) override;

  void BoundPlay() { Play(); }

 private:
  struct Binding {
    Ref<SceneObject> target;
    bool resolved = false;
    bool initialActive = false;
    std::unique_ptr<ObjectAnimationBinder> binder;
  };
  void Prepare();
  SceneObject* Target(size_t track);
  // Shows time `now`; with `fire`, cues and events in (previous, now] run ([previous, now] when
  // `fromStart`, the first evaluation of a pass).
  void Evaluate(double previous, double now, bool fire, bool fromStart);
  void Finish(bool reachedEnd);

  std::vector<Binding> bindings_;
  std::shared_ptr<TimelineAsset> prepared_;
  double time_ = 0;
  bool playing_ = false;
  bool started_ = false;  // played since the last stop: cues at time 0 are due once
};

}  // namespace engine::anim
