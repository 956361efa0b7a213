/*
 * Evaluates a colour at t by looking up the colour keys and alpha keys separately, since each list
 * has its own times. SetKeys sorts both lists, and PickKeys relies on that order to find the
 * neighbours and the blend between them.
 */
#include "engine/anim/Gradient.h"

#include <algorithm>

namespace engine::anim {

namespace {

struct Pick {
  size_t left = 0;
  size_t right = 0;
  float blend = 0;  // 0 = left, 1 = right
};

// Neighbouring keys around t in a sorted key list (non-empty).
template <typename Key>
Pick PickKeys(const std::vector<Key>& keys, float t, GradientMode mode) {
  const size_t last = keys.size() - 1;
  if (t <= keys.front().time) return {0, 0, 0};
  if (t >= keys.back().time) return {last, last, 0};
  // t lies strictly between the first and last times here, so the search stops before the end.
  // With keys at 0, 0.5 and 1, t = 0.75 gives right = 2 and blend 0.5; Fixed takes the key at 1
  // alone.
  size_t right = 1;
  while (keys[right].time < t) ++right;
  if (mode == GradientMode::Fixed) return {right, right, 0};
  const Key& a = keys[right - 1];
  const Key& b = keys[right];
  const float span = b.time - a.time;
  return {right - 1, right, span > 0 ? (t - a.time) / span : 1.0f};
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
                   GradientMode mode_)
    : mode(mode_) {
  SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
  // Stable, so two keys at one time keep their given order and form a hard step.
  std::stable_sort(colorKeys_.begin(), colorKeys_.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys_.begin(), alphaKeys_.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  Color out = Color::White();
  if (!colorKeys_.empty()) {
    const Pick p = PickKeys(colorKeys_, t, mode);
    const Color c = Color::Lerp(colorKeys_[p.left].color, colorKeys_[p.right].color, p.blend);
    out.r = c.r;
    out.g = c.g;
    out.b = c.b;
  }
  if (!alphaKeys_.empty()) {
    const Pick p = PickKeys(alphaKeys_, t, mode);
    out.a = alphaKeys_[p.left].alpha + (alphaKeys_[p.right].alpha - alphaKeys_[p.left].alpha) * p.blend;
  }
  return out;
}

}  // namespace engine::anim
