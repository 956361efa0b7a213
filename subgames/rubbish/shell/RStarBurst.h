#pragma once
// A star burst on a UI skeleton: shown and its "animation" played once on track 0. When that animation
// completes the star is hidden, its tracks cleared, the handler taken off and `done` runs. A star that is
// not there or has no skeleton data is logged and `done` runs at once, so the game goes on.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::anim {
class SkeletonGraphic;
}

namespace orvo::rubbish {

class RStarBurst {
 public:
  static constexpr const char* kAnimation = "animation";

  // `owner` holds the burst; nothing runs once it is gone. A burst still playing is replaced.
  void Play(engine::Behaviour& owner, const engine::Ref<engine::anim::SkeletonGraphic>& star, const std::string& who,
            std::function<void()> done);
  // Takes the handler off (the owner going away).
  void Stop();
  bool playing() const { return handler_ != 0; }

 private:
  engine::Ref<engine::anim::SkeletonGraphic> star_;
  int handler_ = 0;
};

}  // namespace orvo::rubbish
