/*
 * Moves a value along waypoints at a pace set by distance, not by waypoint count. OnStartup
 * records the path's points and a table of length travelled against curve parameter; PointAt
 * searches that table for the eased fraction of the total length, and Evaluate turns the parameter
 * found into a position. Evaluate also builds the table, so points_ must be filled before
 * sampling.
 */
#include "engine/tween/PathTween.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {

PathTween::PathTween(Getter getter, Setter setter, std::vector<Vec3> waypoints, double duration,
                     PathType type, int resolution)
    : Tween(duration),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      waypoints_(std::move(waypoints)),
      type_(type),
      resolution_(std::clamp(resolution, 1, 1000)) {}

void PathTween::OnStartup() {
  const Vec3 start = getter_();
  points_.assign(1, start);
  for (const Vec3& point : waypoints_) points_.push_back(IsRelative() ? start + point : point);
  samples_.assign(1, Sample{0.0f, 0.0f});
  const int segments = static_cast<int>(points_.size()) - 1;
  // Length grows evenly along a straight leg, so its end is sample enough; a curve is measured as
  // resolution_ short chords.
  const int steps = type_ == PathType::Linear ? 1 : resolution_;
  Vec3 last = start;
  float length = 0.0f;
  for (int segment = 0; segment < segments; ++segment) {
    for (int step = 1; step <= steps; ++step) {
      const float u = static_cast<float>(segment) + static_cast<float>(step) / static_cast<float>(steps);
      const Vec3 point = Evaluate(u);
      length += glm::length(point - last);
      last = point;
      samples_.push_back(Sample{length, u});
    }
  }
  length_ = length;
}

Vec3 PathTween::Evaluate(float u) const {
  const int segments = static_cast<int>(points_.size()) - 1;
  if (segments <= 0) return points_.empty() ? Vec3(0.0f) : points_.front();
  // The clamp puts the very end in the last leg: with 3 legs, u = 3 gives segment 2 and t = 1.
  const int segment = std::clamp(static_cast<int>(std::floor(u)), 0, segments - 1);
  const float t = std::clamp(u - static_cast<float>(segment), 0.0f, 1.0f);
  const Vec3& p1 = points_[segment];
  const Vec3& p2 = points_[segment + 1];
  if (type_ == PathType::Linear) return p1 * (1.0f - t) + p2 * t;
  // The ends are extended by mirroring, so the curve leaves the first point and meets the last one
  // heading along the first and last legs.
  const Vec3 p0 = segment > 0 ? points_[segment - 1] : p1 * 2.0f - p2;
  const Vec3 p3 = segment + 2 <= segments ? points_[segment + 2] : p2 * 2.0f - p1;
  const float t2 = t * t;
  const float t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

Vec3 PathTween::PointAt(float fraction) const {
  if (points_.empty()) return Vec3(0.0f);
  // A path of no length cannot be searched by distance, so it stays at its first point until the
  // fraction reaches 1. An ease that overshoots is held at the ends.
  if (fraction <= 0.0f || length_ <= 0.0f) return fraction >= 1.0f ? points_.back() : points_.front();
  if (fraction >= 1.0f) return points_.back();
  const float wanted = fraction * length_;
  const auto after =
      std::lower_bound(samples_.begin(), samples_.end(), wanted,
                       [](const Sample& sample, float length) { return sample.length < length; });
  if (after == samples_.begin()) return points_.front();
  if (after == samples_.end()) return points_.back();
  // With samples at lengths 2 and 6 and 4 wanted, t is 0.5, so u is taken halfway between theirs.
  const Sample& before = *(after - 1);
  const float span = after->length - before.length;
  const float t = span > 0.0f ? (wanted - before.length) / span : 0.0f;
  return Evaluate(before.u + (after->u - before.u) * t);
}

void PathTween::Apply(float eased, int) {
  Vec3 value = PointAt(eased);
  if (IsSnapping()) value = glm::round(value);
  setter_(value);
}

}  // namespace engine::tween
