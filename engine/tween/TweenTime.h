#pragma once
// Time tolerance shared by tweens and sequences: frame steps summed in doubles land a hair short of
// exact boundaries (30 steps of 1/30 s), and that must still count as reaching them.
#include <cmath>

namespace engine::tween {

inline constexpr double kTimeEpsilon = 1e-6;

// Pulls a time within the tolerance onto the nearest loop boundary or onto the end.
inline double SnapTime(double time, double loopDuration, double fullDuration) {
  if (std::isfinite(fullDuration) && time > fullDuration - kTimeEpsilon) return fullDuration;
  if (loopDuration <= 0.0) return time;
  const double boundary = std::round(time / loopDuration) * loopDuration;
  return std::abs(time - boundary) < kTimeEpsilon ? boundary : time;
}

}  // namespace engine::tween
