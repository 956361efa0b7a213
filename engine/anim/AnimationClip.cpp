/*
 * Holds keyed curves and timed events and plays them by time through sinks the caller supplies.
 * Sample folds the play time into the clip with LocalTime and evaluates the curves there, while
 * FireEvents works on the unfolded play time and repeats the event list for each cycle. Reference
 * keys and events are put in time order when added, and the binary searches and end-of-list
 * lookups depend on that order.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine::anim {

namespace {
// A very long frame over a very short looping clip must not spin.
constexpr long kMaxEventCyclesPerCall = 1000;

bool InWindow(float t, float from, float to, bool includeFrom) {
  return (includeFrom ? t >= from : t > from) && t <= to;
}
}  // namespace

void AnimationClip::AddCurve(PropertyBinding binding, AnimationCurve curve) {
  curves_.push_back({std::move(binding), std::move(curve), false});
}

void AnimationClip::AddBoolCurve(PropertyBinding binding, AnimationCurve curve) {
  curves_.push_back({std::move(binding), std::move(curve), true});
}

void AnimationClip::AddReferenceCurve(PropertyBinding binding, std::vector<ReferenceKey> keys) {
  // Stable order matters for keys that share a time: Sample takes the last of them, so the one
  // given last wins.
  std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  referenceCurves_.push_back({std::move(binding), std::move(keys)});
}

void AnimationClip::AddEvent(AnimationEvent event) {
  auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(at, std::move(event));
}

float AnimationClip::LastKeyTime() const {
  float last = 0;
  for (const auto& c : curves_) last = std::max(last, c.curve.EndTime());
  for (const auto& c : referenceCurves_)
    if (!c.keys.empty()) last = std::max(last, c.keys.back().time);
  if (!events_.empty()) last = std::max(last, events_.back().time);
  return last;
}

float AnimationClip::LocalTime(float time) const {
  if (length <= 0) return 0;
  switch (wrapMode) {
    case ClipWrapMode::Loop: {
      // fmod keeps the sign of time, so a negative result is shifted up: with length 2, time 5
      // gives 1 and -0.5 gives 1.5. Time 2 itself wraps to 0.
      float u = std::fmod(time, length);
      return u < 0 ? u + length : u;
    }
    case ClipWrapMode::PingPong: {
      // One period is there and back: with length 2, time 3 is past the turn and maps to 4 - 3 =
      // 1.
      float u = std::fmod(time, 2 * length);
      if (u < 0) u += 2 * length;
      return u > length ? 2 * length - u : u;
    }
    case ClipWrapMode::Once:
    case ClipWrapMode::ClampForever:
      break;
  }
  return std::clamp(time, 0.0f, length);
}

void AnimationClip::Sample(float time, IPropertySink& sink) const {
  const float t = LocalTime(time);
  for (const auto& c : curves_) {
    const float v = c.curve.Evaluate(t);
    if (c.isBool) {
      sink.SetBool(c.binding, v > 0.5f);
    } else {
      sink.SetFloat(c.binding, v);
    }
  }
  for (const auto& c : referenceCurves_) {
    if (c.keys.empty()) continue;
    auto next = std::upper_bound(c.keys.begin(), c.keys.end(), t,
                                 [](float v, const ReferenceKey& k) { return v < k.time; });
    const ReferenceKey& key = next == c.keys.begin() ? c.keys.front() : *(next - 1);
    sink.SetReference(c.binding, key.address);
  }
}

void AnimationClip::FireEvents(float from, float to, IEventSink& sink, bool includeFrom) const {
  if (events_.empty() || to < from) return;
  if (!IsLooping() || length <= 0) {
    for (const auto& e : events_)
      if (InWindow(e.time, from, to, includeFrom)) sink.Fire(e);
    return;
  }
  // With length 2, a window from 3.5 to 4.5 covers cycles 1 and 2; an event at 0.5 lands at 4.5 in
  // cycle 2 and fires.
  const long first = static_cast<long>(std::floor(from / length));
  const long last = std::min(static_cast<long>(std::floor(to / length)), first + kMaxEventCyclesPerCall);
  for (long cycle = first; cycle <= last; ++cycle) {
    const float base = static_cast<float>(cycle) * length;
    for (const auto& e : events_) {
      if (InWindow(base + e.time, from, to, includeFrom)) sink.Fire(e);
    }
  }
}

}  // namespace engine::anim
