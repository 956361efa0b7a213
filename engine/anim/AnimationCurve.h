#pragma once
// Keyframed float curve with cubic Hermite segments and wrap modes before the first and after the last key.
#include <cstddef>
#include <vector>

namespace engine::anim {

enum class CurveWrapMode { Clamp, Loop, PingPong };

struct Keyframe {
  float time = 0;
  float value = 0;
  // Slopes (value per second) leaving the key to the left and to the right. An infinite slope on either
  // side of a segment makes it a step that holds the left key's value.
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line between two keys (tangents set to the segment slope).
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // The same value between two times.
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);
  // Flat tangents at both ends: slow in and slow out.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

  // Inserts keeping keys ordered by time; a key at an existing time replaces it. Returns its index.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
  const std::vector<Keyframe>& keys() const { return keys_; }
  std::size_t length() const { return keys_.size(); }

  CurveWrapMode preWrapMode = CurveWrapMode::Clamp;
  CurveWrapMode postWrapMode = CurveWrapMode::Clamp;

  // No keys: 0. One key: its value. Otherwise the Hermite value at the wrapped time.
  float Evaluate(float time) const;

  float StartTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
  float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

 private:
  float WrapTime(float time) const;
  std::vector<Keyframe> keys_;
};

}  // namespace engine::anim
