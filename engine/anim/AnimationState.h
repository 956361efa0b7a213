#pragma once
// Tracks of skeletal animation entries over shared SkeletonData. There are no poses: the state keeps the
// timing (delays, loops, mixes as start offsets), and raises start, complete, end and event callbacks.
//
// Timing rules:
// - An entry set or reaching the front of its track starts in the next Update (Start fires there, so
//   handlers added to the returned entry see it).
// - AddAnimation queues after the last entry of the track. delay > 0: seconds after that entry starts;
//   delay <= 0: the end of that entry (its duration, or the end of its current loop when looping) minus
//   the mix from it to the new animation, plus delay. On an empty track the entry waits max(delay, 0).
// - Complete fires each time the track time passes the end of a loop (once for a non-looping entry,
//   which then holds its end until replaced). End fires when an entry is replaced or cleared.
// - An empty entry runs for its mix duration, then ends and leaves the track empty.
// - Callbacks are queued while the state updates and raised afterwards, entry handlers before state
//   handlers; handlers may set, add and clear animations, and may destroy the state (raising then stops).
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/CallbackList.h"
#include "engine/anim/SkeletonData.h"

namespace engine::anim {

class TrackEntry;
using TrackEntryCallback = CallbackList<TrackEntry&>;
using TrackEventCallback = CallbackList<TrackEntry&, const SkeletonEvent&>;

class TrackEntry {
 public:
  static constexpr const char* kEmptyName = "<empty>";

  const std::string& animationName() const { return name_; }
  const SkeletonAnimationData* animation() const { return animation_; }  // null for an empty entry
  bool isEmpty() const { return animation_ == nullptr; }
  int trackIndex() const { return track_; }
  float duration() const { return animation_ ? animation_->duration : 0.0f; }
  // Seconds from the previous entry's start at which this one starts (queued entries).
  float delay() const { return delay_; }
  // Seconds played (scaled), growing past the duration.
  float trackTime() const { return trackTime_; }
  // Track time mapped into the animation: wrapped when looping, clamped otherwise.
  float animationTime() const;
  bool isComplete() const { return animation_ && trackTime_ >= duration(); }
  bool started() const { return started_; }

  bool loop = false;
  float timeScale = 1;
  float mixDuration = 0;

  TrackEntryCallback Start;
  TrackEntryCallback Complete;
  TrackEntryCallback End;
  TrackEventCallback Event;

 private:
  friend class AnimationState;
  std::string name_;
  const SkeletonAnimationData* animation_ = nullptr;
  int track_ = 0;
  float delay_ = 0;
  float waitRemaining_ = 0;  // first entry of an empty track: seconds before it starts
  float trackTime_ = 0;
  bool started_ = false;
  bool advanced_ = false;  // false until the first advance: events at time 0 are still due
  bool completedOnce_ = false;
};

class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<const SkeletonData> data);
  ~AnimationState();
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  const SkeletonData& data() const { return *data_; }

  // Replaces the track's current and queued entries. Unknown animation: logged, null.
  std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
  std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view name, bool loop, float delay);
  std::shared_ptr<TrackEntry> SetEmptyAnimation(int track, float mixDuration);
  std::shared_ptr<TrackEntry> AddEmptyAnimation(int track, float mixDuration, float delay);
  void ClearTrack(int track);
  void ClearTracks();
  std::shared_ptr<TrackEntry> GetCurrent(int track) const;
  int trackCount() const { return static_cast<int>(tracks_.size()); }

  float timeScale = 1;

  TrackEntryCallback Start;
  TrackEntryCallback Complete;
  TrackEntryCallback End;
  TrackEventCallback Event;

  void Update(float dt);

 private:
  struct Track {
    std::shared_ptr<TrackEntry> current;
    std::deque<std::shared_ptr<TrackEntry>> queue;
  };
  enum class Kind { Start, Complete, End, Event };
  struct Pending {
    Kind kind;
    std::shared_ptr<TrackEntry> entry;
    SkeletonEvent event;
  };

  Track* TrackAt(int track, bool create);
  std::shared_ptr<TrackEntry> NewEntry(int track, const SkeletonAnimationData* animation, bool loop);
  std::shared_ptr<TrackEntry> Set(int track, std::shared_ptr<TrackEntry> entry);
  std::shared_ptr<TrackEntry> Add(int track, std::shared_ptr<TrackEntry> entry, float delay,
                                  bool useTableMix);
  void UpdateTrack(Track& track, float dt);
  void Advance(const std::shared_ptr<TrackEntry>& entry, float newTime);
  void Queue(Kind kind, const std::shared_ptr<TrackEntry>& entry, const SkeletonEvent* event = nullptr);
  void Drain();

  std::shared_ptr<const SkeletonData> data_;
  std::vector<Track> tracks_;
  std::vector<Pending> pending_;
  bool draining_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // false once destroyed, seen by Drain
};

}  // namespace engine::anim
