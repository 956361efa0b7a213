/*
 * Moves a value in a straight line and adds parabolic hops to its y; OnStartup must fix both ends
 * before Apply can place the value between them.
 */
#include "engine/tween/JumpTween.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::tween {

JumpTween::JumpTween(Getter getter, Setter setter, Vec3 end, float height, int jumps, double duration)
    : Tween(duration),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      endValue_(end),
      height_(height),
      jumps_(std::max(1, jumps)) {}

void JumpTween::OnStartup() {
  start_ = getter_();
  end_ = IsRelative() ? start_ + endValue_ : endValue_;
}

void JumpTween::Apply(float eased, int increments) {
  const Vec3 travel = end_ - start_;
  Vec3 value = start_ + travel * (eased + static_cast<float>(increments));
  // The hops follow the eased progress; an ease that overshoots the ends hops no further.
  const float along = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(jumps_);
  const float hop = along - std::floor(along);
  // The factor 4 * hop * (1 - hop) is 0 at take-off and landing and 1 midway: with 2 jumps, eased
  // 0.25 gives along 0.5, the top of the first hop.
  value.y += height_ * 4.0f * hop * (1.0f - hop);
  if (IsSnapping()) value = glm::round(value);
  setter_(value);
}

}  // namespace engine::tween
