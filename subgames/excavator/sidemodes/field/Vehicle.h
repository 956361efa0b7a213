#pragma once
// The racer's vehicle: the opening move to the start point, lane changes by swipe or button, the drive
// on to the finish line, and what its contacts start (the finish, the word announcements, a mud pit).
#include <string_view>

#include "engine/anim/Animation.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision2D.h"
#include "subgames/excavator/core/Singleton.h"

namespace orvo::excavator {

enum class VehiclePosition { Up = 0, Mid = 1, Low = 2 };

class VehicleMoveControl : public Singleton<VehicleMoveControl>, public engine::physics::ITriggerEnter2D {
 public:
  static constexpr std::string_view kTypeName = "VehicleMoveControl";
  // Closer than this in the plane, a move has arrived.
  static constexpr float kArriveDistance = 20.0f;
  // A swipe marker height within this of zero is no swipe.
  static constexpr float kSwipeDeadZone = 5.0f;
  static constexpr float kStartFactor = 1.5f;
  static constexpr float kLaneFactor = 5.0f;

  bool diggerStart = false;
  bool toMoveToPos = true;
  bool isMovedBytouch = false;
  engine::Ref<engine::Transform> vehicleTransform;
  engine::Ref<engine::Transform> targetTran;
  engine::Ref<engine::Transform> targetTranUp;
  engine::Ref<engine::Transform> targetTranDown;
  engine::Ref<engine::Transform> TransUpLine;
  engine::Ref<engine::Transform> TransDownLine;
  engine::Ref<engine::Transform> fingerSwipeTrans;
  engine::Ref<engine::Transform> transformLast;
  int speed = 200;
  bool toFingerSwipe = false;
  bool toMoveUpY = false;
  bool toMoveMidY = false;
  bool toMoveLowY = false;
  bool toRunToEnd = false;
  int speed1 = 230;
  float speedRatio = 1;
  engine::Ref<engine::anim::Animation> ani;
  engine::Ref<engine::Transform> cardParent;
  VehiclePosition vehiclePosition = VehiclePosition::Mid;

  void Update() override;
  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;

  void SetGameStart();
  void setGameEnd() {
    diggerStart = false;
    isMovedBytouch = false;
  }
  // Both ask for the drive to the finish line.
  void setToRunToEnd() { toRunToEnd = true; }
  void setToRunToEndFalse() { toRunToEnd = true; }

  void FingerSwipeScreen();
  void FingerDownScreen();
  void MoveUp() { MoveToLane(VehiclePosition::Up); }
  void MoveMid() { MoveToLane(VehiclePosition::Mid); }
  void MoveLow() { MoveToLane(VehiclePosition::Low); }

 private:
  bool Steerable() const { return diggerStart && !toMoveToPos; }
  void MoveToLane(VehiclePosition lane);
  void SetLaneFlag(VehiclePosition lane);
  void ClearLaneFlags() { toMoveUpY = toMoveMidY = toMoveLowY = false; }
  void MoveTowardsTarget(engine::Vec3 target, float factor);
  static float Height(const engine::Ref<engine::Transform>& at);
};

// The swipe marker: a swipe's vertical movement becomes its height, then the vehicle steers by it.
class FingerSwipeMarker : public engine::Behaviour {
 public:
  void Follow(float verticalMovement);
};

}  // namespace orvo::excavator
