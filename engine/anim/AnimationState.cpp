/*
 * Advances entries on numbered tracks and reports what happened through callbacks. Update runs
 * each track, passing time left over in a frame from a finished entry to the next queued one, and
 * Advance works out which events and completions the step crossed. These are only appended to a
 * pending list; Drain raises them once the tracks are settled. Handlers can therefore change
 * tracks or destroy the state without upsetting a loop over the tracks.
 */
#include "engine/anim/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::anim {

namespace {
// Tracks are a small dense list; a wild index is a caller fault, not a reason to allocate.
constexpr int kMaxTracks = 64;
// Bounds the work of one very long frame over very short entries.
constexpr int kMaxStepsPerTrack = 1000;
constexpr long kMaxLoopsPerAdvance = 1000;

// Leaving out the start keeps back-to-back windows from sharing a point: an event at 0.5 fires in
// (0, 0.5] and not again in (0.5, 1].
bool InWindow(float t, float from, float to, bool includeFrom) {
  return (includeFrom ? t >= from : t > from) && t <= to;
}
}  // namespace

float TrackEntry::animationTime() const {
  const float d = duration();
  // Also keeps fmod from dividing by zero for empty entries, whose duration is 0.
  if (d <= 0) return 0;
  return loop ? std::fmod(trackTime_, d) : std::min(trackTime_, d);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}
// A Drain still running further up the stack holds its own reference to this flag and reads it
// after the members are gone.
AnimationState::~AnimationState() { *alive_ = false; }

AnimationState::Track* AnimationState::TrackAt(int track, bool create) {
  if (track < 0 || track >= kMaxTracks) {
    Log::Error("AnimationState: track index " + std::to_string(track) + " out of range");
    return nullptr;
  }
  if (track >= trackCount()) {
    if (!create) return nullptr;
    // Growing may move the tracks, so no Track reference may be used after a call that can create
    // one, and that includes handlers run by Drain.
    tracks_.resize(static_cast<size_t>(track) + 1);
  }
  return &tracks_[static_cast<size_t>(track)];
}

std::shared_ptr<TrackEntry> AnimationState::NewEntry(int track, const SkeletonAnimationData* animation,
                                                     bool loop) {
  auto entry = std::make_shared<TrackEntry>();
  entry->animation_ = animation;
  // Empty entries get a name too, because the mix lookup goes by the names of both entries.
  entry->name_ = animation ? animation->name : TrackEntry::kEmptyName;
  entry->track_ = track;
  entry->loop = loop;
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  const SkeletonAnimationData* animation = data_->FindAnimation(name);
  if (!animation) {
    Log::Warning("AnimationState '" + data_->name + "': no animation named '" + std::string(name) + "'");
    return nullptr;
  }
  if (!TrackAt(track, true)) return nullptr;
  auto entry = NewEntry(track, animation, loop);
  // With no current entry there is nothing to mix from, and mixDuration stays 0.
  if (auto& current = tracks_[static_cast<size_t>(track)].current)
    entry->mixDuration = data_->GetMix(current->name_, entry->name_);
  return Set(track, std::move(entry));
}

std::shared_ptr<TrackEntry> AnimationState::SetEmptyAnimation(int track, float mixDuration) {
  if (!TrackAt(track, true)) return nullptr;
  auto entry = NewEntry(track, nullptr, false);
  entry->mixDuration = mixDuration;
  return Set(track, std::move(entry));
}

std::shared_ptr<TrackEntry> AnimationState::Set(int track, std::shared_ptr<TrackEntry> entry) {
  Track& t = tracks_[static_cast<size_t>(track)];
  t.queue.clear();  // never started, so they raise nothing
  if (t.current) Queue(Kind::End, t.current);
  t.current = entry;
  // Called from outside a handler, this runs the End handlers before returning. They may grow the
  // tracks or destroy this state, so only the local entry is used afterwards.
  Drain();
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, std::string_view name, bool loop,
                                                         float delay) {
  const SkeletonAnimationData* animation = data_->FindAnimation(name);
  if (!animation) {
    Log::Warning("AnimationState '" + data_->name + "': no animation named '" + std::string(name) + "'");
    return nullptr;
  }
  if (!TrackAt(track, true)) return nullptr;
  return Add(track, NewEntry(track, animation, loop), delay, true);
}

std::shared_ptr<TrackEntry> AnimationState::AddEmptyAnimation(int track, float mixDuration, float delay) {
  if (!TrackAt(track, true)) return nullptr;
  auto entry = NewEntry(track, nullptr, false);
  entry->mixDuration = mixDuration;
  return Add(track, std::move(entry), delay, false);
}

std::shared_ptr<TrackEntry> AnimationState::Add(int track, std::shared_ptr<TrackEntry> entry, float delay,
                                                bool useTableMix) {
  Track& t = tracks_[static_cast<size_t>(track)];
  // The delay counts from the entry just ahead, which is the last queued one, or the current one
  // when nothing is queued.
  const std::shared_ptr<TrackEntry> last = t.queue.empty() ? t.current : t.queue.back();
  if (!last) {
    entry->waitRemaining_ = std::max(delay, 0.0f);
    t.current = entry;
    return entry;
  }
  if (useTableMix) entry->mixDuration = data_->GetMix(last->name_, entry->name_);
  if (delay <= 0) {
    const float d = last->duration();
    float end = last->trackTime_;
    if (last->isEmpty()) {
      end = std::max(last->mixDuration, last->trackTime_);
    } else if (d > 0) {
      // A looping entry ends at its next loop boundary: with duration 2 and track time 5 that is 2
      // * (2 + 1) = 6, and a mix of 0.5 with delay 0 starts the new entry at 5.5. A queued entry
      // is still at time 0, so its end is one duration.
      end = last->loop ? d * (std::floor(last->trackTime_ / d) + 1) : std::max(d, last->trackTime_);
    }
    // A long mix or a strongly negative delay could ask for a start before the previous entry
    // began; 0 is the earliest.
    delay = std::max(0.0f, end - entry->mixDuration + delay);
  }
  entry->delay_ = delay;
  t.queue.push_back(entry);
  return entry;
}

void AnimationState::ClearTrack(int track) {
  if (track < 0 || track >= trackCount()) return;
  Track& t = tracks_[static_cast<size_t>(track)];
  t.queue.clear();
  if (t.current) Queue(Kind::End, t.current);
  t.current = nullptr;
  Drain();
}

void AnimationState::ClearTracks() {
  for (Track& t : tracks_) {
    t.queue.clear();
    if (t.current) Queue(Kind::End, t.current);
    // All tracks are emptied before the one Drain below, so the first End handler already sees
    // every track cleared, and entries it sets are not wiped by this loop.
    t.current = nullptr;
  }
  Drain();
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
  if (track < 0 || track >= trackCount()) return nullptr;
  return tracks_[static_cast<size_t>(track)].current;
}

void AnimationState::Update(float dt) {
  const float scaled = dt * timeScale;
  // UpdateTrack only queues callbacks, so no handler can resize the tracks during this loop.
  for (Track& t : tracks_) UpdateTrack(t, scaled);
  Drain();
}

void AnimationState::UpdateTrack(Track& track, float dt) {
  float remaining = dt;
  // Each pass plays one entry; a switch goes round again with the rest of the frame. Time still
  // left when the step limit is reached is dropped.
  for (int step = 0; step < kMaxStepsPerTrack && track.current; ++step) {
    const std::shared_ptr<TrackEntry> cur = track.current;
    const float scale = cur->timeScale;
    if (cur->waitRemaining_ > 0) {
      const float scaledWait = remaining * scale;
      // The wait runs in the entry's scaled time. With 0.5 to wait, a frame of 0.3 at scale 2
      // covers 0.6, uses 0.25 of the frame and leaves 0.05 to play. At scale 0 the wait never
      // shrinks and this branch returns, which keeps the division below from dividing by zero.
      if (scaledWait < cur->waitRemaining_) {
        cur->waitRemaining_ -= scaledWait;
        return;
      }
      remaining -= cur->waitRemaining_ / scale;
      cur->waitRemaining_ = 0;
    }
    if (!cur->started_) {
      cur->started_ = true;
      // Queued before Advance, so Start is raised ahead of events at time 0.
      Queue(Kind::Start, cur);
    }
    const float advance = remaining * scale;
    const std::shared_ptr<TrackEntry> next = track.queue.empty() ? nullptr : track.queue.front();
    if (next && cur->trackTime_ + advance >= next->delay_) {
      // Play the current entry up to the switch, then hand the rest of the frame to the next one.
      const float target = std::max(next->delay_, cur->trackTime_);
      if (scale > 0) remaining = std::max(0.0f, remaining - (target - cur->trackTime_) / scale);
      // Advance comes before End, so events and Complete reached in this last stretch are raised
      // first.
      Advance(cur, target);
      Queue(Kind::End, cur);
      track.queue.pop_front();
      track.current = next;
      continue;
    }
    Advance(cur, cur->trackTime_ + advance);
    // With something queued, an empty entry stays current past its mix until the queued entry's
    // delay is reached.
    if (cur->isEmpty() && cur->trackTime_ >= cur->mixDuration && track.queue.empty()) {
      Queue(Kind::End, cur);
      track.current = nullptr;
    }
    return;
  }
}

void AnimationState::Advance(const std::shared_ptr<TrackEntry>& self, float newTime) {
  TrackEntry& entry = *self;
  const float prev = entry.trackTime_;
  entry.trackTime_ = newTime;
  // Just the first step includes its start point; without it an event at time 0 would never fire
  // in a non-looping entry.
  const bool includeFrom = !entry.advanced_;
  entry.advanced_ = true;
  const SkeletonAnimationData* animation = entry.animation_;
  if (!animation) return;
  const float d = animation->duration;
  if (!entry.loop || d <= 0) {
    for (const SkeletonEvent& e : animation->events)
      if (e.time <= d && InWindow(e.time, prev, newTime, includeFrom)) Queue(Kind::Event, self, &e);
    // With duration 0 the first step from 0 already contains the end, so such an entry completes
    // at once, looping or not.
    if (!entry.completedOnce_ && InWindow(d, prev, newTime, includeFrom)) {
      entry.completedOnce_ = true;
      Queue(Kind::Complete, self);
    }
    return;
  }
  // With duration 2, a step from 3.5 to 4.5 covers loops 1 and 2: loop 1 completes at 4, then loop
  // 2 fires an event at 0.5. A step ending exactly on 4 also reaches loop 2, so its time 0 events
  // fire then and are left out of the next step.
  const long first = static_cast<long>(std::floor(prev / d));
  const long last = std::min(static_cast<long>(std::floor(newTime / d)), first + kMaxLoopsPerAdvance);
  for (long loop = first; loop <= last; ++loop) {
    const float base = static_cast<float>(loop) * d;
    for (const SkeletonEvent& e : animation->events)
      if (InWindow(base + e.time, prev, newTime, includeFrom && loop == first)) Queue(Kind::Event, self, &e);
    const float end = base + d;
    if (end > prev && end <= newTime) Queue(Kind::Complete, self);
  }
}

void AnimationState::Queue(Kind kind, const std::shared_ptr<TrackEntry>& entry, const SkeletonEvent* event) {
  // The shared pointer keeps an entry alive until its callbacks are raised, even after its track
  // has dropped it.
  pending_.push_back({kind, entry, event ? *event : SkeletonEvent{}});
}

void AnimationState::Drain() {
  // A call made from a handler returns here; the outer loop rereads the list size and raises what
  // was added, in order.
  if (draining_) return;
  draining_ = true;
  // A handler may destroy this state (its component rebuilt or gone): stop then, touching nothing of it.
  const std::shared_ptr<bool> alive = alive_;
  // Reset even when a handler throws, so that later updates still raise their callbacks.
  struct Reset {
    // Declared after the local flag pointer, so it is destroyed first and its reference is still
    // valid then.
    AnimationState& s;
    const bool& alive;
    ~Reset() {
      if (!alive) return;
      s.pending_.clear();
      s.draining_ = false;
    }
  } reset{*this, *alive};
  // The flag is tested before the list, which is gone once a handler has destroyed the state.
  for (size_t i = 0; *alive && i < pending_.size(); ++i) {
    const Pending p = pending_[i];  // copied: handlers may queue more and move the list
    TrackEntry& e = *p.entry;
    const auto raise = [&](auto& entryHandlers, auto& stateHandlers, const auto&... args) {
      entryHandlers.Invoke(e, args...);
      // Tested again between the two lists because the second belongs to the state; the entry
      // itself is held by the copy.
      if (*alive) stateHandlers.Invoke(e, args...);
    };
    switch (p.kind) {
      case Kind::Start:
        raise(e.Start, Start);
        break;
      case Kind::Complete:
        raise(e.Complete, Complete);
        break;
      case Kind::End:
        raise(e.End, End);
        break;
      case Kind::Event:
        raise(e.Event, Event, p.event);
        break;
    }
  }
}

}  // namespace engine::anim
