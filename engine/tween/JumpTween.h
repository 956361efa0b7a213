#pragma once
// A jump: the value travels from where it is at start to `end` along the tween's ease while its y hops
// `jumps` times, each hop rising `height` above the straight path at its middle and landing back on
// it. A completed jump leaves exactly `end`.
#include <functional>

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

class JumpTween : public Tween {
 public:
  using Getter = std::function<Vec3()>;
  using Setter = std::function<void(Vec3)>;

  // Fewer than one jump counts as one. With SetRelative, `end` is an offset from the start.
  JumpTween(Getter getter, Setter setter, Vec3 end, float height, int jumps, double duration);

  float Height() const { return height_; }
  int Jumps() const { return jumps_; }

 protected:
  void OnStartup() override;
  void Apply(float eased, int increments) override;

 private:
  Getter getter_;
  Setter setter_;
  Vec3 endValue_;
  float height_;
  int jumps_;
  Vec3 start_{0.0f};
  Vec3 end_{0.0f};
};

}  // namespace engine::tween
