/*
 * Turns a pointer position into a hand rotation and measures how far a step went. FingerRotation
 * is the main path: ScreenPoint puts the hand's pivot in screen coordinates, the pointer position
 * minus that pivot gives a direction, and PointingAt makes a rotation of it. Between stands apart
 * and compares two finished rotations. No state is kept between calls.
 */
#include "subgames/bus/shell/ClockHandStep.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace orvo::bus::ClockHandStep {

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

Turn Between(const Quat& start, const Quat& end) {
  // q and -q are the same rotation, hence the absolute value; the cap at 1 keeps a rounding
  // overshoot from making acos return NaN.
  const float d = std::min(std::fabs(glm::dot(start, end)), 1.0f);
  // 2·acos(0.999999) is about 0.16 degrees, so a smaller step counts as no turn, with sense 0.
  if (d > 0.999999f) return {};
  Turn turn;
  turn.degrees = 2.0f * std::acos(d) * 57.29578f;
  // The step as one rotation, taken the short way round (w >= 0); its axis's z says the sense.
  Quat step = end * glm::inverse(start);
  if (step.w < 0.0f) step = -step;
  turn.sense = step.z > 0.0f ? 1 : (step.z < 0.0f ? -1 : 0);
  return turn;
}

// A finger straight to the right, (1, 0), gives atan2(-1, 0) = -90 degrees, which is 3 o'clock.
std::optional<Quat> PointingAt(const Vec2& toFinger) {
  if (glm::dot(toFinger, toFinger) < 1e-10f) return std::nullopt;
  // Up (0, 1) turned by the angle about z that reaches the finger's direction.
  const float degrees = std::atan2(-toFinger.x, toFinger.y) * engine::kRad2Deg;
  return engine::QuatFromEuler({0.0f, 0.0f, degrees});
}

std::optional<Vec3> ScreenPoint(const engine::ui::Canvas* canvas, const Vec3& world) {
  if (canvas == nullptr) return std::nullopt;
  using engine::ui::RenderMode;
  if (canvas->renderMode == RenderMode::WorldSpace) return std::nullopt;
  if (canvas->renderMode == RenderMode::ScreenSpaceCamera && canvas->worldCamera)
    return canvas->worldCamera->WorldToScreenPoint(world);
  const auto& rt = canvas->rectTransform();
  const engine::Rect rect = rt.rect();
  const Vec3 local = rt.InverseTransformPoint(world);
  // Moves the origin by half the rectangle: at scale 1, local x 0 on an 800 wide canvas becomes
  // 400.
  return Vec3(local.x + rect.width * 0.5f * rt.localScale().x, local.y + rect.height * 0.5f * rt.localScale().y,
              local.z);
}

std::optional<Quat> FingerRotation(const engine::ui::Canvas* canvas, const engine::Transform& hand,
                                   const engine::ui::PointerEventData& pointer) {
  if (pointer.button != engine::ui::PointerButton::Left) return std::nullopt;
  const auto pivot = ScreenPoint(canvas, hand.position());
  if (!pivot) return std::nullopt;
  return PointingAt(pointer.position - Vec2(pivot->x, pivot->y));
}

}  // namespace orvo::bus::ClockHandStep
