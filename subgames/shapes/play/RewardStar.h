#pragma once
// The star that marks a right answer: moved over the answer, shown, its animation "animation" played once
// on track 0, and hidden with its tracks cleared when that animation ends. Then the chapter goes on.
#include <functional>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine::anim {
class SkeletonGraphic;
class TrackEntry;
}  // namespace engine::anim

namespace orvo::shapes {

class RewardStar {
 public:
  static constexpr const char* kAnimation = "animation";

  // Plays `star` at the world position `at`; `done` runs when its animation has ended, or at once when
  // the star cannot play (without its star the answer still counts). Nothing runs once `owner`, the play
  // holding this star, is gone. A second play replaces the first one's completion.
  void Play(const engine::Ref<engine::anim::SkeletonGraphic>& star, engine::Vec3 at,
            engine::Ref<engine::Object> owner, std::function<void()> done);
  // The star's completion: another animation's end is ignored.
  void OnComplete(engine::anim::TrackEntry& entry);

 private:
  engine::Ref<engine::anim::SkeletonGraphic> star_;
  std::function<void()> done_;
  int handler_ = 0;
};

}  // namespace orvo::shapes
