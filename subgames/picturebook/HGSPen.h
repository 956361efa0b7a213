#pragma once
// The home page's pen: it spins to point at a book, always one full extra turn in the direction of
// the shorter way.
#include <functional>

#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace orvo::picturebook {

// Squared distance at or below which the pen does not turn.
inline constexpr float kPenTooCloseSquared = 0.01f;
inline constexpr double kPenSpinSeconds = 1.0;

// Degrees in [0, 360) from +y counter-clockwise to the direction `d` (x and y).
float PenTargetAngle(engine::Vec2 d);
// The relative z turn from the pen's local angle to the target: the shorter way, in (-180, 180],
// plus a full turn in its direction (an exact match turns -360).
float PenTurn(float penLocalZ, float targetAngle);

// Kills the pen's running tweens and spins it toward `point` over 1 s (out-quad, relative, beyond 360),
// running `onComplete` at the end. A point within 0.1 of the pen (x and y) logs a warning and
// leaves the pen and the callback alone; false then.
bool RotatePenTowardsPoint(engine::Transform& pen, engine::Vec3 point, std::function<void()> onComplete);

}  // namespace orvo::picturebook
