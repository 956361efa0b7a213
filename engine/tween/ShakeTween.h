#pragma once
// Shakes and punches: a value moved through offsets from its start, drawn up front, and back to the start.
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

class ShakeTween : public Tween {
 public:
  using Getter = std::function<Vec3()>;
  using Setter = std::function<void(Vec3)>;

  // `offsets` are visited in order at even intervals; the first and the last are zero.
  ShakeTween(Getter getter, Setter setter, std::vector<Vec3> offsets, double duration);

  // `vibrato` offsets a second (at least two in all). Each moves the other way from the last, turned by up
  // to `randomness` degrees (0..180). Components of `strength` that are 0 stay still; with z 0 the
  // shake stays in the plane. `fadeOut` shrinks the offsets linearly to nothing.
  static std::vector<Vec3> ShakeOffsets(std::mt19937& random, double duration, Vec3 strength, int vibrato,
                                        float randomness, bool fadeOut);
  // Towards `punch`, then back and forth past the start, each swing shorter; `elasticity` (0..1) is
  // how far a swing goes back past the start.
  static std::vector<Vec3> PunchOffsets(Vec3 punch, double duration, int vibrato, float elasticity);

  const std::vector<Vec3>& Offsets() const { return offsets_; }

  // A kill after the start puts the value back where it started (for endless shakes, which have no end
  // to land on). Not when the target is gone.
  ShakeTween& SetRestoreOnKill(bool restore);
  bool RestoresOnKill() const { return restoreOnKill_; }

 protected:
  void OnStartup() override;
  void Apply(float eased, int increments) override;
  void OnKilled() override;

 private:
  Getter getter_;
  Setter setter_;
  std::vector<Vec3> offsets_;
  Vec3 start_{0.0f};
  bool restoreOnKill_ = false;
};

}  // namespace engine::tween
