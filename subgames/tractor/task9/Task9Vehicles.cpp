/*
 * Builds the tween sequences that move the harvester and the truck, and the loops that turn the
 * harvester's reel and wheel. A drive runs as begin callback, movement, end callback, so the
 * caller learns of the arrival through the end callback. Field drives aim at a world x and keep
 * their handle in drive_, while the legs to the truck and the truck's own drive aim at an anchored
 * x and keep no handle. Start caches the RectTransform, and the anchored drives look it up
 * themselves when the cache is still empty.
 */
#include "subgames/tractor/task9/Task9Vehicles.h"

#include <utility>

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/UiTweens.h"

namespace orvo::tractor {

namespace {

// A callback that does nothing when the caller gave none.
engine::tween::TweenCallback Call(DriveCallback callback) {
  return [callback = std::move(callback)] {
    if (callback) callback();
  };
}

void TurnEndlessly(const engine::Ref<engine::SceneObject>& part, float secondsPerTurn) {
  auto* object = part.get();
  if (object == nullptr) return;
  // Starting from zero gives repeated starts the same angle. A linear turn of 360 degrees ends
  // where it began, so the restart between loops shows no jump.
  object->transform().SetLocalEulerAngles(engine::Vec3(0, 0, 0));
  engine::tween::LocalRotateZ(object->transform(), 360.0f, secondsPerTurn, engine::tween::RotateMode::FastBeyond360)
      .SetRelative()
      .SetEase(engine::tween::Ease::Linear)
      .SetLoops(-1, engine::tween::LoopType::Restart);
}

}  // namespace

// ---- Task9TractorcONTROL ----

void Task9TractorcONTROL::Start() {
  rect = engine::Ref<engine::ui::RectTransform>(GetComponent<engine::ui::RectTransform>());
}

void Task9TractorcONTROL::MoveToAim(float endPosX, float time, DriveCallback begin, DriveCallback end) {
  // The old turning is stopped here, before the new sequence can run its begin callback, so
  // turning that this callback starts is not killed along with it.
  EndRotateMove();
  drive_.Kill();
  auto& sequence = engine::tween::TweenSystem::Manager().CreateSequence();
  sequence.AppendCallback(Call(std::move(begin)));
  sequence.Append(engine::tween::MoveX(transform(), endPosX, time).SetEase(engine::tween::Ease::Linear));
  sequence.AppendCallback(Call(std::move(end)));
  sequence.SetEase(engine::tween::Ease::Linear);
  drive_ = sequence;
}

void Task9TractorcONTROL::Leg(float anchoredX, float armDegrees, DriveCallback begin, DriveCallback end) {
  auto* own = rect.get();
  if (own == nullptr) own = GetComponent<engine::ui::RectTransform>();
  // Without a RectTransform nothing is queued and neither callback runs.
  if (own == nullptr) return;
  auto& sequence = engine::tween::TweenSystem::Manager().CreateSequence();
  sequence.AppendCallback(Call(std::move(begin)));
  sequence.Append(engine::tween::AnchorMoveX(*own, anchoredX, kLegSeconds).SetEase(engine::tween::Ease::Linear));
  if (auto* arm = CheBi.get()) {
    sequence.Append(engine::tween::LocalRotate(arm->transform(), engine::Vec3(0, 0, armDegrees), kLegSeconds)
                        .SetEase(engine::tween::Ease::Linear));
  } else {
    // Without an arm, an equal wait keeps the end callback at 6 seconds: 3 for the drive and 3 for
    // the swing.
    sequence.AppendInterval(kLegSeconds);
  }
  sequence.AppendCallback(Call(std::move(end)));
  sequence.SetEase(engine::tween::Ease::Linear);
}

void Task9TractorcONTROL::MoveTractor(DriveCallback begin, DriveCallback end) {
  Leg(kFirstLegX, kArmOutDegrees, std::move(begin), std::move(end));
}

void Task9TractorcONTROL::MoveTractor2(DriveCallback begin, DriveCallback end) {
  Leg(kSecondLegX, 0.0f, std::move(begin), std::move(end));
}

void Task9TractorcONTROL::StartRotateMove() {
  // At 1 second for a turn of the reel and 0.8 for the wheel, a 4-second drive shows 4 turns of
  // the one and 5 of the other.
  TurnEndlessly(Rotate, kReelTurnSeconds);
  TurnEndlessly(LunZi, kWheelTurnSeconds);
}

void Task9TractorcONTROL::EndRotateMove() {
  if (auto* reel = Rotate.get()) engine::tween::KillTweens(reel);
  if (auto* wheel = LunZi.get()) engine::tween::KillTweens(wheel);
}

void Task9TractorcONTROL::StopMove() { engine::tween::KillAllTweens(); }

// ---- Task9TruckControl ----

void Task9TruckControl::Start() {
  rect = engine::Ref<engine::ui::RectTransform>(GetComponent<engine::ui::RectTransform>());
}

void Task9TruckControl::MoveToScreen(DriveCallback begin, DriveCallback end) {
  auto* own = rect.get();
  if (own == nullptr) own = GetComponent<engine::ui::RectTransform>();
  if (own == nullptr) return;
  // The drive keeps the tween engine's default ease.
  auto& sequence = engine::tween::TweenSystem::Manager().CreateSequence();
  sequence.AppendCallback(Call(std::move(begin)));
  sequence.Append(engine::tween::AnchorMoveX(*own, kStopX, kDriveSeconds));
  sequence.AppendCallback(Call(std::move(end)));
}

}  // namespace orvo::tractor

namespace T = orvo::tractor;

ENGINE_REGISTER_TYPE(T::Task9TractorcONTROL, "Tractor.Task9TractorcONTROL") {
  t.Base<engine::Behaviour>();
  t.Field("Rotate", &T::Task9TractorcONTROL::Rotate);
  t.Field("LunZi", &T::Task9TractorcONTROL::LunZi);
  t.Field("CheBi", &T::Task9TractorcONTROL::CheBi);
}
ENGINE_REGISTER_TYPE(T::Task9TruckControl, "Tractor.Task9TruckControl") { t.Base<engine::Behaviour>(); }
