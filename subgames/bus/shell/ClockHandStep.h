#pragma once
// The maths of turning a clock's minute hand with the finger, shared by every clock that can be set:
// where the hand's pivot is on the screen, the rotation that points the hand at the finger, and how
// far and which way one drag step turned it. Hands turn about the screen's z axis; angle 0 points at
// 12 and angles grow anti-clockwise.
#include <optional>

#include "engine/math/Math.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class Canvas;
class PointerEventData;
}

namespace orvo::bus::ClockHandStep {

// +1 anti-clockwise, -1 clockwise, 0 no turn.
struct Turn {
  float degrees = 0.0f;
  int sense = 0;
};

// The angle between two rotations in degrees, 2·acos(min(|S·E|, 1)) over the four components (0 when
// the rotations are within 1e-6 of each other), and the sense of the shorter turn from S to E about z,
// also across 12.
Turn Between(const engine::Quat& start, const engine::Quat& end);

// What a minute-hand turn adds to the hour hand's z angle: a twelfth of it, in the same sense.
inline float HourHandChange(const Turn& turn) { return turn.degrees * static_cast<float>(turn.sense) / 12.0f; }

// The rotation that turns the up direction onto (toFinger.x, toFinger.y, 0); none when the finger is
// on the pivot (squared length below 1e-10), where no direction is defined.
std::optional<engine::Quat> PointingAt(const engine::Vec2& toFinger);

// The screen point of a world point drawn on `canvas`: through the canvas camera in screen-space
// camera mode, from the canvas's own rectangle in overlay mode (also a camera-mode canvas without a
// camera, which is drawn as overlay); none on a world-space canvas or without a canvas.
std::optional<engine::Vec3> ScreenPoint(const engine::ui::Canvas* canvas, const engine::Vec3& world);

// The rotation that points `hand` at the finger of a drag step on `canvas`: none for a button other
// than the primary one, a pivot with no screen point, or a finger on the pivot.
std::optional<engine::Quat> FingerRotation(const engine::ui::Canvas* canvas, const engine::Transform& hand,
                                           const engine::ui::PointerEventData& pointer);

}  // namespace orvo::bus::ClockHandStep
