/*
 * Evaluates a float curve from keys kept in time order. Evaluate deals with the degenerate key
 * sets first, wraps the time into the key range, finds the segment by binary search and blends its
 * two keys with Hermite. The constructor sorts and AddKey inserts in place, so the search can rely
 * on the order.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine::anim {

namespace {

// Needs end > start, since fmod by a zero span gives NaN; Evaluate returns early for such curves.
// With keys from 1 to 3, time 6 loops to 1 + fmod(5, 2) = 2.
float Wrap(CurveWrapMode mode, float time, float start, float end) {
  const float span = end - start;
  switch (mode) {
    case CurveWrapMode::Clamp:
      return std::clamp(time, start, end);
    case CurveWrapMode::Loop: {
      float u = std::fmod(time - start, span);
      if (u < 0) u += span;
      return start + u;
    }
    case CurveWrapMode::PingPong: {
      float u = std::fmod(time - start, 2 * span);
      if (u < 0) u += 2 * span;
      return start + (u > span ? 2 * span - u : u);
    }
  }
  return std::clamp(time, start, end);
}

float Hermite(const Keyframe& a, const Keyframe& b, float time) {
  const float span = b.time - a.time;
  // An infinite slope would turn the polynomial into infinity or NaN, so it is caught here and
  // read as a step.
  if (span <= 0 || std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  const float s = (time - a.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Tangents are per second while s runs from 0 to 1, hence the factor span. With values 0 and 1
  // and flat tangents, s = 0.25 gives 0.15625, the slow start of an ease.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& x, const Keyframe& y) { return x.time < y.time; });
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  const float slope = timeEnd != timeStart ? (valueEnd - valueStart) / (timeEnd - timeStart) : 0.0f;
  return AnimationCurve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  return AnimationCurve({{timeStart, value, 0, 0}, {timeEnd, value, 0, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  return AnimationCurve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

int AnimationCurve::AddKey(const Keyframe& key) {
  auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  // lower_bound gives the first key not earlier than the new one, so an equal time can only be
  // found here.
  if (at != keys_.end() && at->time == key.time) {
    *at = key;
  } else {
    at = keys_.insert(at, key);
  }
  return static_cast<int>(at - keys_.begin());
}

float AnimationCurve::WrapTime(float time) const {
  const float start = keys_.front().time;
  const float end = keys_.back().time;
  if (time < start) return Wrap(preWrapMode, time, start, end);
  // A time exactly on the last key is not wrapped, so a looping curve still reaches its last value
  // there.
  if (time > end) return Wrap(postWrapMode, time, start, end);
  return time;
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (keys_.size() == 1 || keys_.back().time <= keys_.front().time) return keys_.front().value;
  const float t = WrapTime(time);
  // First key strictly after t; the segment starts one before it.
  auto next =
      std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  // At the end time no key lies strictly after t, so there is no segment to blend.
  if (next == keys_.end()) return keys_.back().value;
  if (next == keys_.begin()) return keys_.front().value;
  return Hermite(*(next - 1), *next, t);
}

}  // namespace engine::anim
