#pragma once
// Task 9's vehicles. The harvester drives along the field to tapped wheat with its reel and wheel
// turning, and drives to the truck in two legs, swinging its unloading arm out and back; the truck drives
// in from the side. Each drive is one tween sequence of the caller's begin callback, the movement and the
// caller's end callback.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace orvo::tractor {

using DriveCallback = std::function<void()>;

class Task9TractorcONTROL : public engine::Behaviour {
 public:
  static constexpr float kReelTurnSeconds = 1.0f;
  static constexpr float kWheelTurnSeconds = 0.8f;
  static constexpr float kLegSeconds = 3.0f;
  static constexpr float kFirstLegX = -733.0f;
  static constexpr float kSecondLegX = -354.0f;
  static constexpr float kArmOutDegrees = 20.0f;

  engine::Ref<engine::SceneObject> Rotate;
  engine::Ref<engine::SceneObject> LunZi;
  engine::Ref<engine::ui::RectTransform> rect;
  engine::Ref<engine::SceneObject> CheBi;

  void Start() override;

  // To world x `endPosX` in `time` seconds, linear. A drive still running is killed first, so that the
  // latest tap alone decides where the harvester stops.
  void MoveToAim(float endPosX, float time, DriveCallback begin, DriveCallback end);
  void MoveTractor(DriveCallback begin, DriveCallback end);
  void MoveTractor2(DriveCallback begin, DriveCallback end);
  void StartRotateMove();
  void EndRotateMove();
  // Kills every running tween of the application.
  static void StopMove();

 private:
  void Leg(float anchoredX, float armDegrees, DriveCallback begin, DriveCallback end);
  engine::tween::TweenHandle drive_;
};

class Task9TruckControl : public engine::Behaviour {
 public:
  static constexpr float kDriveSeconds = 5.0f;
  static constexpr float kStopX = 506.0f;

  engine::Ref<engine::ui::RectTransform> rect;

  void Start() override;
  void MoveToScreen(DriveCallback begin, DriveCallback end);
};

}  // namespace orvo::tractor
