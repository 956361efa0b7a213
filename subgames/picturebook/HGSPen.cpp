/*
 * Works out how far the pen must turn to face a point and runs that turn as a relative tween. The
 * two angle functions are pure; RotatePenTowardsPoint joins them with the pen's current state.
 */
#include "subgames/picturebook/HGSPen.h"

#include <cmath>
#include <utility>

#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "framework/kernel/Log.h"

namespace orvo::picturebook {

float PenTargetAngle(engine::Vec2 d) {
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  if (length <= 1e-5f) return 0.0f;
  // Negating x makes the angle grow counter-clockwise from +y: d = (1, 0) gives -90, then 270.
  float angle = std::atan2(-d.x / length, d.y / length) * engine::kRad2Deg;
  if (angle < 0.0f) angle += 360.0f;
  // Adding 360 to a tiny negative angle can round to exactly 360.
  if (angle >= 360.0f) angle -= 360.0f;
  return angle;
}

// From 350 to 10 the shorter way is +20, so the result is 380; from 10 to 350 it is -380.
float PenTurn(float penLocalZ, float targetAngle) {
  float delta = std::fmod(targetAngle - penLocalZ, 360.0f);
  if (delta < 0.0f) delta += 360.0f;
  if (delta > 180.0f) delta -= 360.0f;
  return delta > 0.0f ? delta + 360.0f : delta - 360.0f;
}

bool RotatePenTowardsPoint(engine::Transform& pen, engine::Vec3 point, std::function<void()> onComplete) {
  const engine::Vec3 from = pen.position();
  const engine::Vec2 d{point.x - from.x, point.y - from.y};
  if (d.x * d.x + d.y * d.y <= kPenTooCloseSquared) {
    OrvoFramework::Log::Warning("Pen and point are too close.");
    return false;
  }
  const float turn = PenTurn(pen.localEulerAngles().z, PenTargetAngle(d));
  engine::tween::KillTweens(&pen);
  auto& tween = engine::tween::LocalRotate(pen, engine::Vec3{0.0f, 0.0f, turn}, kPenSpinSeconds,
                                           engine::tween::RotateMode::FastBeyond360);
  tween.SetRelative().SetEase(engine::tween::Ease::OutQuad);
  if (onComplete) tween.OnComplete(std::move(onComplete));
  return true;
}

}  // namespace orvo::picturebook
