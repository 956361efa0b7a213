#pragma once
// Owns every live tween and advances them, each in its own time mode. The runtime calls Update once a
// frame, in the animation phase; all tween callbacks run inside it (or inside the control call that
// causes them).
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ValueTween.h"

namespace engine::tween {

class TweenManager {
 public:
  explicit TweenManager(std::uint32_t seed = 5489u);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Value tweens from the current value (read when the tween starts) to `end`.
  Tween& To(std::function<float()> getter, std::function<void(float)> setter, float end, double duration);
  Tween& To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end, double duration);
  Tween& To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, double duration);
  Tween& To(std::function<Vec4()> getter, std::function<void(Vec4)> setter, Vec4 end, double duration);
  Tween& To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, double duration);
  Tween& To(std::function<Quat()> getter, std::function<void(Quat)> setter, Quat end, double duration);
  // Angles in degrees.
  Tween& Rotate(std::function<float()> getter, std::function<void(float)> setter, float endDegrees,
                double duration, RotateMode mode = RotateMode::Fast);
  Tween& Rotate(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endDegrees,
                double duration, RotateMode mode = RotateMode::Fast);
  // A float from `from` to `to` handed to `onValue`; no target value is read.
  Tween& Float(float from, float to, double duration, std::function<void(float)> onValue);
  // Runs `callback` (as the tween's completion) after `delay` seconds.
  Tween& DelayedCall(double delay, TweenCallback callback);

  // Linear ease by default; the offsets are drawn now from this manager's random source.
  Tween& Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, double duration, Vec3 strength,
               int vibrato = 10, float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
  Tween& Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, double duration,
               float strength, int vibrato = 10, float randomness = 90.0f, bool snapping = false,
               bool fadeOut = true);
  Tween& Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch, double duration,
               int vibrato = 10, float elasticity = 1.0f);
  Tween& Path(std::function<Vec3()> getter, std::function<void(Vec3)> setter, std::vector<Vec3> waypoints,
              double duration, PathType type = PathType::Linear, int resolution = 10);

  Sequence& CreateSequence();

  // Adds a tween of any kind (for bindings that define their own).
  template <class T, class... Args>
  T& Create(Args&&... args) {
    static_assert(std::is_base_of_v<Tween, T>);
    auto tween = std::make_shared<T>(std::forward<Args>(args)...);
    T& result = *tween;
    tweens_.push_back(std::move(tween));
    return result;
  }

  // Advances every playing tween. Tweens created meanwhile (in callbacks) start on the next update.
  void Update(double scaledDt, double unscaledDt);

  // Group control. Each returns how many tweens it touched; nested tweens go with their sequence.
  // `complete` completes before killing. A null target matches nothing.
  int KillAll(bool complete = false);
  int Kill(const void* target, bool complete = false);
  int Kill(const TweenId& id, bool complete = false);
  int Kill(int id, bool complete = false) { return Kill(TweenId(id), complete); }
  int Kill(const char* id, bool complete = false) { return Kill(TweenId(id), complete); }
  int Complete(const void* target);
  int Complete(const TweenId& id);
  int Complete(int id) { return Complete(TweenId(id)); }
  int Complete(const char* id) { return Complete(TweenId(id)); }
  int Pause(const void* target);
  int Pause(const TweenId& id);
  int Pause(int id) { return Pause(TweenId(id)); }
  int Pause(const char* id) { return Pause(TweenId(id)); }
  int Play(const void* target);
  int Play(const TweenId& id);
  int Play(int id) { return Play(TweenId(id)); }
  int Play(const char* id) { return Play(TweenId(id)); }
  int PauseAll();
  int PlayAll();

  // Live (not killed) top-level tweens and sequences.
  int ActiveCount() const;
  int PlayingCount() const;
  bool IsTweening(const void* target) const;

  // The seedable source that shakes draw from.
  std::mt19937& Random() { return random_; }
  void SetSeed(std::uint32_t seed) { random_.seed(seed); }

 private:
  template <class Match, class Action>
  int Each(Match match, Action action);
  void RemoveDead();

  std::vector<std::shared_ptr<Tween>> tweens_;
  std::mt19937 random_;
  bool updating_ = false;
};

}  // namespace engine::tween
