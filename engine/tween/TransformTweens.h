#pragma once
// Tweens of a Transform, created on the current runtime's tween system and bound to the transform's
// lifetime (destroying the object kills them silently). All are keyed by the transform, so
// KillTweens(&object) and KillTweens(&transform) both reach them. Angles are in degrees.
#include <vector>

#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine::ui {
class RectTransform;
}

namespace engine::tween {

// World position.
Tween& Move(Transform& target, Vec3 end, double duration);
Tween& MoveX(Transform& target, float end, double duration);
Tween& MoveY(Transform& target, float end, double duration);
Tween& MoveZ(Transform& target, float end, double duration);
// Local position.
Tween& LocalMove(Transform& target, Vec3 end, double duration);
Tween& LocalMoveX(Transform& target, float end, double duration);
Tween& LocalMoveY(Transform& target, float end, double duration);
Tween& LocalMoveZ(Transform& target, float end, double duration);
// Local x and y only, z untouched: the anchored-style move of flat content.
Tween& AnchorMove(Transform& target, Vec2 end, double duration);
// A rect transform's anchored position (defined with the UI tweens). Declared here as well so that a rect
// gets it whichever header the caller includes: the local move above would put a rect whose anchors are
// not at its parent's centre somewhere else.
Tween& AnchorMove(ui::RectTransform& target, Vec2 end, double duration);

// Rotation as Euler angles. Fast takes the short way per axis; FastBeyond360 turns as far as asked
// (720 on z from 0 spins twice).
Tween& Rotate(Transform& target, Vec3 endDegrees, double duration, RotateMode mode = RotateMode::Fast);
Tween& LocalRotate(Transform& target, Vec3 endDegrees, double duration, RotateMode mode = RotateMode::Fast);
// Local z only, for flat content.
Tween& LocalRotateZ(Transform& target, float endDegrees, double duration, RotateMode mode = RotateMode::Fast);

// Local scale.
Tween& Scale(Transform& target, Vec3 end, double duration);
Tween& Scale(Transform& target, float end, double duration);
Tween& ScaleX(Transform& target, float end, double duration);
Tween& ScaleY(Transform& target, float end, double duration);
Tween& ScaleZ(Transform& target, float end, double duration);

// Shakes and punches around the local value at start, ending on it.
Tween& ShakePosition(Transform& target, double duration, Vec3 strength, int vibrato = 10,
                     float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween& ShakePosition(Transform& target, double duration, float strength = 1.0f, int vibrato = 10,
                     float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween& ShakeRotation(Transform& target, double duration, Vec3 strength, int vibrato = 10,
                     float randomness = 90.0f, bool fadeOut = true);
Tween& ShakeScale(Transform& target, double duration, Vec3 strength, int vibrato = 10,
                  float randomness = 90.0f, bool fadeOut = true);
// An endless shake of the local position: cycles of `cycleDuration` seconds without fade-out, each
// ending on the start, repeated until killed. A kill puts the position back where the shake started, so
// stopping one shake and starting another never drifts the target.
Tween& ShakePositionEndless(Transform& target, double cycleDuration, Vec3 strength, int vibrato = 10,
                            float randomness = 90.0f, bool snapping = false);
Tween& ShakePositionEndless(Transform& target, double cycleDuration, float strength, int vibrato = 10,
                            float randomness = 90.0f, bool snapping = false);
Tween& PunchPosition(Transform& target, Vec3 punch, double duration, int vibrato = 10, float elasticity = 1.0f);
Tween& PunchRotation(Transform& target, Vec3 punch, double duration, int vibrato = 10, float elasticity = 1.0f);
Tween& PunchScale(Transform& target, Vec3 punch, double duration, int vibrato = 10, float elasticity = 1.0f);

// Jumps to `end` (world or local position) with `jumps` hops of `jumpHeight` on y over `duration`; the
// tween's ease (default OutQuad) drives the travel and the hops.
Tween& Jump(Transform& target, Vec3 end, float jumpHeight, int jumps, double duration);
Tween& LocalJump(Transform& target, Vec3 end, float jumpHeight, int jumps, double duration);

// Along waypoints from the position at start, in world or local space.
Tween& MovePath(Transform& target, std::vector<Vec3> waypoints, double duration,
                PathType type = PathType::Linear, int resolution = 10);
Tween& LocalPath(Transform& target, std::vector<Vec3> waypoints, double duration,
                 PathType type = PathType::Linear, int resolution = 10);

}  // namespace engine::tween
