/*
 * Turns calls on a Transform into tweens of its position, rotation or scale. Each function picks a
 * getter and setter pair for the value, narrowed to one axis where needed, hands it to the current
 * tween manager to create the tween, and passes the result through Bound to tie it to the
 * transform. The pairs hold a weak handle instead of the reference, because the tween goes on
 * calling them long after the creating function has returned. The returned reference is to the new
 * tween, so callers can configure it further.
 */
#include "engine/tween/TransformTweens.h"

#include <functional>
#include <utility>

#include "engine/tween/JumpTween.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/TweenSystem.h"

namespace engine::tween {

namespace {

// Getter and setter of one transform value through a weak handle: a dead transform reads as the
// default value and ignores writes (the tween dies at its next step anyway).
template <class T, class Read, class Write>
std::pair<std::function<T()>, std::function<void(T)>> Access(Transform& target, Read read, Write write) {
  // Both functions capture a copy of this handle; capturing `target` by reference would leave them
  // dangling once the transform is destroyed.
  Ref<Transform> ref(&target);
  return {[ref, read] { return ref ? read(*ref) : T{}; },
          [ref, write](T value) {
            if (ref) write(*ref, value);
          }};
}

auto WorldPosition(Transform& target) {
  return Access<Vec3>(target, [](Transform& t) { return t.position(); },
                      [](Transform& t, Vec3 v) { t.SetPosition(v); });
}
auto LocalPosition(Transform& target) {
  return Access<Vec3>(target, [](Transform& t) { return t.localPosition(); },
                      [](Transform& t, Vec3 v) { t.SetLocalPosition(v); });
}
auto LocalScale(Transform& target) {
  return Access<Vec3>(target, [](Transform& t) { return t.localScale(); },
                      [](Transform& t, Vec3 v) { t.SetLocalScale(v); });
}
// Euler angles are read back from the transform at each read, so one rotation may be reported with
// other numbers than were written.
auto WorldEuler(Transform& target) {
  return Access<Vec3>(target, [](Transform& t) { return t.eulerAngles(); },
                      [](Transform& t, Vec3 v) { t.SetEulerAngles(v); });
}
auto LocalEuler(Transform& target) {
  return Access<Vec3>(target, [](Transform& t) { return t.localEulerAngles(); },
                      [](Transform& t, Vec3 v) { t.SetLocalEulerAngles(v); });
}

// One axis of a vector value: a write reads the whole vector and puts it back with that axis changed.
template <int Axis>
std::pair<std::function<float()>, std::function<void(float)>> AxisOf(
    std::pair<std::function<Vec3()>, std::function<void(Vec3)>> vector) {
  // The getter is copied into both functions, as a write needs it too. Reading at the moment of
  // the write, not once at creation, keeps changes made to the other axes meanwhile: with the
  // value at (1, 2, 3), writing 9 to axis 0 stores (9, 2, 3), and a later write to axis 1 keeps
  // that 9.
  return {[get = vector.first] { return get()[Axis]; },
          [get = vector.first, set = std::move(vector.second)](float v) {
            Vec3 value = get();
            value[Axis] = v;
            set(value);
          }};
}
template <int Axis>
auto WorldAxis(Transform& target) { return AxisOf<Axis>(WorldPosition(target)); }
template <int Axis>
auto LocalAxis(Transform& target) { return AxisOf<Axis>(LocalPosition(target)); }
template <int Axis>
auto ScaleAxis(Transform& target) { return AxisOf<Axis>(LocalScale(target)); }

// Every function below ends here, directly, through ToValue or through another overload. A new one
// that skips this would create a tween that outlives its transform and that KillTweens on the
// transform does not reach.
Tween& Bound(Tween& tween, Transform& target) { return BindTo(tween, &target); }

// T comes from `end`, and callers pass a pair of the same value type: Vec3 for whole vectors,
// float for one axis, Vec2 for AnchorMove. The pair is moved from, so it cannot be used again
// afterwards.
template <class Pair, class T>
Tween& ToValue(Transform& target, Pair access, T end, double duration) {
  return Bound(TweenSystem::Manager().To(std::move(access.first), std::move(access.second), end, duration),
               target);
}

}  // namespace

Tween& Move(Transform& target, Vec3 end, double duration) {
  return ToValue(target, WorldPosition(target), end, duration);
}
// The single-axis moves can run side by side on one transform, since each leaves the other two
// axes as it finds them. Running one together with Move makes both write the same axis, and the
// later write of a step wins.
Tween& MoveX(Transform& target, float end, double duration) { return ToValue(target, WorldAxis<0>(target), end, duration); }
Tween& MoveY(Transform& target, float end, double duration) { return ToValue(target, WorldAxis<1>(target), end, duration); }
Tween& MoveZ(Transform& target, float end, double duration) { return ToValue(target, WorldAxis<2>(target), end, duration); }

Tween& LocalMove(Transform& target, Vec3 end, double duration) {
  return ToValue(target, LocalPosition(target), end, duration);
}
Tween& LocalMoveX(Transform& target, float end, double duration) { return ToValue(target, LocalAxis<0>(target), end, duration); }
Tween& LocalMoveY(Transform& target, float end, double duration) { return ToValue(target, LocalAxis<1>(target), end, duration); }
Tween& LocalMoveZ(Transform& target, float end, double duration) { return ToValue(target, LocalAxis<2>(target), end, duration); }

// z is read at each write, so LocalMoveZ can run at the same time. A transform at (1, 2, 7) moved
// to (4, 6) ends at (4, 6, 7) if nothing else changes z.
Tween& AnchorMove(Transform& target, Vec2 end, double duration) {
  auto access = Access<Vec2>(
      target, [](Transform& t) { return Vec2(t.localPosition()); },
      [](Transform& t, Vec2 v) { t.SetLocalPosition(Vec3(v, t.localPosition().z)); });
  return ToValue(target, std::move(access), end, duration);
}

// Uses the manager's Rotate and not ToValue, which has no way to pass on `mode`.
Tween& Rotate(Transform& target, Vec3 endDegrees, double duration, RotateMode mode) {
  auto [get, set] = WorldEuler(target);
  return Bound(TweenSystem::Manager().Rotate(std::move(get), std::move(set), endDegrees, duration, mode), target);
}

Tween& LocalRotate(Transform& target, Vec3 endDegrees, double duration, RotateMode mode) {
  auto [get, set] = LocalEuler(target);
  return Bound(TweenSystem::Manager().Rotate(std::move(get), std::move(set), endDegrees, duration, mode), target);
}

// Tweens a single float, but each write also sends back the x and y angles as just read. For flat
// content these stay 0 and the turn is purely about z.
Tween& LocalRotateZ(Transform& target, float endDegrees, double duration, RotateMode mode) {
  auto [get, set] = AxisOf<2>(LocalEuler(target));
  return Bound(TweenSystem::Manager().Rotate(std::move(get), std::move(set), endDegrees, duration, mode), target);
}

Tween& Scale(Transform& target, Vec3 end, double duration) { return ToValue(target, LocalScale(target), end, duration); }
// All axes end on the same number: a scale of (1, 2, 4) tweened to 2 ends at (2, 2, 2), so `end`
// is not a factor that keeps the proportions.
Tween& Scale(Transform& target, float end, double duration) { return Scale(target, Vec3(end), duration); }
Tween& ScaleX(Transform& target, float end, double duration) { return ToValue(target, ScaleAxis<0>(target), end, duration); }
Tween& ScaleY(Transform& target, float end, double duration) { return ToValue(target, ScaleAxis<1>(target), end, duration); }
Tween& ScaleZ(Transform& target, float end, double duration) { return ToValue(target, ScaleAxis<2>(target), end, duration); }

// The offsets apply to the local position, so they run along the parent's axes and a moving parent
// carries the shake with it.
Tween& ShakePosition(Transform& target, double duration, Vec3 strength, int vibrato, float randomness,
                     bool snapping, bool fadeOut) {
  auto [get, set] = LocalPosition(target);
  return Bound(TweenSystem::Manager().Shake(std::move(get), std::move(set), duration, strength, vibrato,
                                            randomness, snapping, fadeOut),
               target);
}

// The single strength goes to the manager as a float; how it is spread over the axes is decided
// there, whereas the endless version below spreads it itself.
Tween& ShakePosition(Transform& target, double duration, float strength, int vibrato, float randomness,
                     bool snapping, bool fadeOut) {
  auto [get, set] = LocalPosition(target);
  return Bound(TweenSystem::Manager().Shake(std::move(get), std::move(set), duration, strength, vibrato,
                                            randomness, snapping, fadeOut),
               target);
}

// `strength` is in degrees for each Euler angle, as the offsets are added to the angles.
Tween& ShakeRotation(Transform& target, double duration, Vec3 strength, int vibrato, float randomness,
                     bool fadeOut) {
  auto [get, set] = LocalEuler(target);
  return Bound(TweenSystem::Manager().Shake(std::move(get), std::move(set), duration, strength, vibrato,
                                            randomness, false, fadeOut),
               target);
}

// Snapping is fixed to false, because rounding to whole numbers would turn a scale of 1.1 into 1
// and swallow small shakes.
Tween& ShakeScale(Transform& target, double duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  auto [get, set] = LocalScale(target);
  return Bound(TweenSystem::Manager().Shake(std::move(get), std::move(set), duration, strength, vibrato,
                                            randomness, false, fadeOut),
               target);
}

// Built as a ShakeTween directly, since restoring on a kill is set on that type.
Tween& ShakePositionEndless(Transform& target, double cycleDuration, Vec3 strength, int vibrato, float randomness,
                            bool snapping) {
  TweenManager& manager = TweenSystem::Manager();
  auto [get, set] = LocalPosition(target);
  // Drawn once from the manager's shared generator, so all cycles repeat one path. The list begins
  // and ends with zero, so cycles join without a jump, and no fade-out keeps the strength even. A
  // cycle of 1 second at vibrato 10 has 10 segments of 0.1 seconds and 9 offsets between the ends.
  auto offsets = ShakeTween::ShakeOffsets(manager.Random(), cycleDuration, strength, vibrato, randomness, false);
  ShakeTween& shake = manager.Create<ShakeTween>(std::move(get), std::move(set), std::move(offsets), cycleDuration);
  // With -1 loops no last cycle brings the value back to the start, so a kill in the middle of a
  // swing relies on the restore.
  shake.SetRestoreOnKill(true).SetSnapping(snapping).SetLoops(-1, LoopType::Restart);
  return Bound(shake, target);
}

// The strength goes to z as well, so any value but 0 shakes in space. To stay in the plane, call
// the vector overload with z 0.
Tween& ShakePositionEndless(Transform& target, double cycleDuration, float strength, int vibrato, float randomness,
                            bool snapping) {
  return ShakePositionEndless(target, cycleDuration, Vec3(strength), vibrato, randomness, snapping);
}

Tween& PunchPosition(Transform& target, Vec3 punch, double duration, int vibrato, float elasticity) {
  auto [get, set] = LocalPosition(target);
  return Bound(TweenSystem::Manager().Punch(std::move(get), std::move(set), punch, duration, vibrato, elasticity),
               target);
}

// The punch is in degrees, added to the local Euler angles at start.
Tween& PunchRotation(Transform& target, Vec3 punch, double duration, int vibrato, float elasticity) {
  auto [get, set] = LocalEuler(target);
  return Bound(TweenSystem::Manager().Punch(std::move(get), std::move(set), punch, duration, vibrato, elasticity),
               target);
}

// The punch is added to the scale and does not multiply it: 0.2 on a scale of 1 swings towards
// 1.2, but on a scale of 10 only towards 10.2.
Tween& PunchScale(Transform& target, Vec3 punch, double duration, int vibrato, float elasticity) {
  auto [get, set] = LocalScale(target);
  return Bound(TweenSystem::Manager().Punch(std::move(get), std::move(set), punch, duration, vibrato, elasticity),
               target);
}

Tween& Jump(Transform& target, Vec3 end, float jumpHeight, int jumps, double duration) {
  auto [get, set] = WorldPosition(target);
  return Bound(TweenSystem::Manager().Create<JumpTween>(std::move(get), std::move(set), end, jumpHeight, jumps,
                                                        duration),
               target);
}

// Works in the parent's space: `end` is relative to the parent and the hops follow its y axis, so
// under a rotated parent they do not point along world up.
Tween& LocalJump(Transform& target, Vec3 end, float jumpHeight, int jumps, double duration) {
  auto [get, set] = LocalPosition(target);
  return Bound(TweenSystem::Manager().Create<JumpTween>(std::move(get), std::move(set), end, jumpHeight, jumps,
                                                        duration),
               target);
}

// The waypoints are taken by value and moved on, so a caller that is done with its list can move
// it in and avoid a copy.
Tween& MovePath(Transform& target, std::vector<Vec3> waypoints, double duration, PathType type, int resolution) {
  auto [get, set] = WorldPosition(target);
  return Bound(TweenSystem::Manager().Path(std::move(get), std::move(set), std::move(waypoints), duration, type,
                                           resolution),
               target);
}

// Waypoints are in the parent's space, so the whole path shifts and turns with the parent, even
// while the tween is playing.
Tween& LocalPath(Transform& target, std::vector<Vec3> waypoints, double duration, PathType type, int resolution) {
  auto [get, set] = LocalPosition(target);
  return Bound(TweenSystem::Manager().Path(std::move(get), std::move(set), std::move(waypoints), duration, type,
                                           resolution),
               target);
}

}  // namespace engine::tween
