/*
 * Computes lists of offsets around zero for shakes and punches, and plays such a list back as
 * movement of a value. The static functions draw or calculate the whole list beforehand, so
 * playback uses no randomness and each loop follows the same path. OnStartup stores the current
 * value, which Apply adds the interpolated offsets to and OnKilled can put back, so it has to run
 * before either is useful.
 */
#include "engine/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {
namespace {

// Our own mapping from the generator's words, so a seed gives the same shake with any standard library.
float Uniform(std::mt19937& random, float low, float high) {
  // The division by 2^32 maps a word to 0 up to just under 1; the largest words round to 1 as a
  // float, so `high` itself can come out.
  const double unit = static_cast<double>(random()) / 4294967296.0;
  return low + static_cast<float>(unit) * (high - low);
}

int SegmentCount(double duration, int vibrato) {
  // 10 a second over 0.5 seconds gives 5 segments, hence 4 offsets between the zero ends. The
  // minimum of 2 leaves one such offset even for a zero or negative duration or vibrato.
  return std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * std::max(0.0, duration))));
}

Vec3 RandomUnit(std::mt19937& random) {
  // A uniform height with a uniform angle spreads directions evenly over the sphere; the max keeps
  // rounding from giving sqrt a negative number.
  const float z = Uniform(random, -1.0f, 1.0f);
  const float angle = Uniform(random, 0.0f, 2.0f * kPi);
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(angle), r * std::sin(angle), z};
}

}  // namespace

ShakeTween::ShakeTween(Getter getter, Setter setter, std::vector<Vec3> offsets, double duration)
    : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), offsets_(std::move(offsets)) {
  // Apply reads a pair of neighbouring offsets, so shorter lists become a shake that stays still.
  if (offsets_.size() < 2) offsets_.assign(2, Vec3(0.0f));
  SetEase(Ease::Linear);
}

std::vector<Vec3> ShakeTween::ShakeOffsets(std::mt19937& random, double duration, Vec3 strength, int vibrato,
                                           float randomness, bool fadeOut) {
  const int segments = SegmentCount(duration, vibrato);
  randomness = std::clamp(randomness, 0.0f, 180.0f);
  const bool planar = strength.z == 0.0f;
  std::vector<Vec3> offsets(segments + 1, Vec3(0.0f));
  // Drawn for shakes in space too, where it goes unused; changing the number or order of draws
  // changes the shake a seed gives.
  float angle = Uniform(random, 0.0f, 360.0f);
  Vec3 direction =
      planar ? Vec3(std::cos(angle * kDeg2Rad), std::sin(angle * kDeg2Rad), 0.0f) : RandomUnit(random);
  for (int i = 1; i < segments; ++i) {
    if (i > 1) {
      const float turn = Uniform(random, -randomness, randomness);
      if (planar) {
        angle += 180.0f + turn;
        direction = {std::cos(angle * kDeg2Rad), std::sin(angle * kDeg2Rad), 0.0f};
      } else {
        // The axis is perpendicular to the direction, so the turn is the full angle away from the
        // opposite direction. Nearly parallel vectors give no usable axis, hence the two
        // fallbacks, the last for a direction along z.
        Vec3 axis = glm::cross(direction, RandomUnit(random));
        if (glm::length(axis) < 1e-4f) axis = glm::cross(direction, Vec3(0.0f, 0.0f, 1.0f));
        if (glm::length(axis) < 1e-4f) axis = Vec3(1.0f, 0.0f, 0.0f);
        direction = glm::angleAxis(turn * kDeg2Rad, glm::normalize(axis)) * -direction;
      }
    }
    // With 5 segments the factors are 0.8, 0.6, 0.4 and 0.2.
    const float decay = fadeOut ? static_cast<float>(segments - i) / static_cast<float>(segments) : 1.0f;
    offsets[i] = direction * strength * decay;
  }
  return offsets;
}

std::vector<Vec3> ShakeTween::PunchOffsets(Vec3 punch, double duration, int vibrato, float elasticity) {
  const int segments = SegmentCount(duration, vibrato);
  elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  std::vector<Vec3> offsets(segments + 1, Vec3(0.0f));
  for (int i = 1; i < segments; ++i) {
    // Dividing by one less than the segments makes the first swing the full punch: 5 segments with
    // elasticity 0.5 give 1, -0.375, 0.5 and -0.125 times it.
    const float decay = static_cast<float>(segments - i) / static_cast<float>(segments - 1);
    offsets[i] = punch * decay * (i % 2 == 1 ? 1.0f : -elasticity);
  }
  return offsets;
}

void ShakeTween::OnStartup() { start_ = getter_(); }

ShakeTween& ShakeTween::SetRestoreOnKill(bool restore) {
  restoreOnKill_ = restore;
  return *this;
}

void ShakeTween::OnKilled() {
  // Before the start `start_` is still zero, and writing it would move the target.
  if (restoreOnKill_ && IsStarted() && TargetAlive()) setter_(start_);
}

void ShakeTween::Apply(float eased, int) {
  const int segments = static_cast<int>(offsets_.size()) - 1;
  Vec3 value = start_;
  // At or beyond either end the value is exactly the start, so an overshooting ease never reads
  // outside the list.
  if (eased > 0.0f && eased < 1.0f) {
    const float along = eased * static_cast<float>(segments);
    // Rounding can bring `along` up to the segment count, where index + 1 would be past the end.
    // With 4 segments, 0.625 gives 2.5: halfway between offsets 2 and 3.
    const int index = std::min(static_cast<int>(along), segments - 1);
    const float t = along - static_cast<float>(index);
    value = start_ + offsets_[index] * (1.0f - t) + offsets_[index + 1] * t;
  }
  if (IsSnapping()) value = glm::round(value);
  setter_(value);
}

}  // namespace engine::tween
