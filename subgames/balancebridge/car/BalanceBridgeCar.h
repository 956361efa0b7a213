#pragma once
// The car the child drives across the balanced bridges: a 2D body on two motor wheel joints, tilted no
// further than a limit, its art mirrored to the driving direction, an engine sound that changes when the
// car is blocked, and a freeze that carries it along with a bound object. Trigger areas of the levels
// hear the car through BalanceBridgeCarTrigger.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "foundation/elements/ElementParts.h"
#include "foundation/elements/GenericSceneElement.h"
#include "subgames/kit/animation/SkeletonAnimationAgent.h"

namespace orvo::balancebridge {

enum class BalanceBridgeCardState { Null = 0, Standby = 1, Moving = 2, Freeze = 3 };
std::string ToString(BalanceBridgeCardState state);

// The direction in which the motor gives no drive.
enum class BalanceBridgeCarLooseSpeedDirection { Null = 0, Left = 1, Right = 2 };

class BalanceBridgeCarMoveModel : public Dox44::SElement::ElementModel {
 public:
  float InputEngine = 0;  // +1 drives left, -1 right, 0 none
  bool IsBlocked = false;
  bool NextFrameNeedJump = false;
  float JumpSpeed = 0;
  bool IsHeadRight = true;
  bool IsAttacking = false;
  float SpeedChangePrec = 1;
  BalanceBridgeCarLooseSpeedDirection LooseSpeedDirection = BalanceBridgeCarLooseSpeedDirection::Null;

  void SetInputEngine(float value) { InputEngine = value; }
  // Also logs the new value ("IsBlocked:True").
  void SetBlocked(bool value);
  void SetJump(float speed) {
    NextFrameNeedJump = true;
    JumpSpeed = speed;
  }
  void SetHeadRight(bool value) { IsHeadRight = value; }
  void SetAttacking(bool value) { IsAttacking = value; }
  void SetSpeedChangePrec(float value) { SpeedChangePrec = value; }
  void SetLooseSpeedDirection(BalanceBridgeCarLooseSpeedDirection direction) { LooseSpeedDirection = direction; }
  // Speed factor 1, no loose direction, heading right.
  void ResetState();
};

class BalanceBridgeCarFreezeModel : public Dox44::SElement::ElementModel {
 public:
  engine::Ref<engine::Transform> BoundTransform;  // held weakly: the bound object may go first
  engine::Vec3 Offset{0, 0, 0};
  bool HaveBond() const { return static_cast<bool>(BoundTransform); }
  void SetFreezeBound(engine::Transform* bound, engine::Vec3 offset) {
    BoundTransform = bound;
    Offset = offset;
  }
};

class BalanceBridgeCar : public Dox44::SElement::GenericSceneElement<BalanceBridgeCar, BalanceBridgeCardState> {
 public:
  engine::Ref<engine::physics::WheelJoint2D> RearWheel, FrontWheel;
  engine::Ref<engine::Transform> Pivot;  // carries the art; the sign of its horizontal scale is the facing

  engine::Ref<engine::physics::Rigidbody2D> Body;
  BalanceBridgeCarMoveModel* MoveModel = nullptr;
  BalanceBridgeCarFreezeModel* FreezeModel = nullptr;

  void OnInit(std::any data) override;

  // Resets the move model, puts the car at `position` and drives on (state Moving).
  void EnableSceneObject(engine::Vec3 position);
  // State Standby, then the car's object is hidden.
  void DisableSceneObject();
  // Rides on `bound` (or stays where it is without one), keeping the present offset.
  void Freeze(engine::Transform* bound);
  void UnFreeze();
  BalanceBridgeCardState State() const;
  void SetState(BalanceBridgeCardState state);
};

class BalanceBridgeCarMove : public Dox44::SElement::ElementBehavior<BalanceBridgeCar> {
 public:
  float _engineToMotorSpeed = 100;  // degrees per second of wheel per unit of input
  float maxAngle = 45;

  void HandleCarJump(float jumpSpeed);
  // Both wheels' motor at `speed` with the front wheel's maximum torque.
  void SetMotors(float speed);
  void HandleUpdate() override;
  void FixedUpdate() override;
  void OnDisable() override;

 private:
  bool _wasMoving = false;
  bool _wasBlocked = false;
};

class BalanceBridgeCarFreezeController : public Dox44::SElement::ElementBehavior<BalanceBridgeCar> {
 public:
  void OnInit() override { SetEnabled(false); }
  void FixedUpdate() override;
};

class BalanceBridgeCarAnim : public Dox44::SElement::ElementBehavior<BalanceBridgeCar> {
 public:
  std::vector<engine::Ref<kit::SkeletonAnimationAgent>> _listCarAnimsAgent;
  // Plays the first agent's animation once; a car without agents logs and completes at once.
  void PlayAnim(std::function<void()> onCompleted);
};

class BalanceBridgeCarStandyState : public Dox44::StateKit::SKState<BalanceBridgeCar> {
 public:
  void begin() override;
};
class BalanceBridgeCarMoveState : public Dox44::StateKit::SKState<BalanceBridgeCar> {
 public:
  void begin() override;
};
class BalanceBridgeCarFreezeState : public Dox44::StateKit::SKState<BalanceBridgeCar> {
 public:
  void begin() override;
  void end() override;
};

// The car of a collider: on its object or a parent, when that object carries the tag "Player".
BalanceBridgeCar* CarOfPlayerCollider(engine::physics::Collider2D* collider);
// The car on the collider's object or a parent, tag or not (walls block whatever car touches them).
BalanceBridgeCar* CarOfCollider(engine::physics::Collider2D* collider);

// Base of the trigger areas that react to the car.
class BalanceBridgeCarTrigger : public engine::Behaviour,
                                public engine::physics::ITriggerEnter2D,
                                public engine::physics::ITriggerStay2D,
                                public engine::physics::ITriggerExit2D {
 public:
  virtual void HandlePlayerEnter(BalanceBridgeCar&) {}
  virtual void HandlePlayerStay(BalanceBridgeCar&) {}
  virtual void HandlePlayerExit(BalanceBridgeCar&) {}
  static bool CheckCollider(engine::physics::Collider2D* collider);

  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;
  void OnTriggerStay2D(engine::physics::Collider2D* other) override;
  void OnTriggerExit2D(engine::physics::Collider2D* other) override;
};

// A solid collider of a level that blocks the car while it touches it.
class LevelWallCollider : public engine::Behaviour,
                          public engine::physics::ICollisionEnter2D,
                          public engine::physics::ICollisionExit2D {
 public:
  void OnCollisionEnter2D(const engine::physics::Collision2D& collision) override;
  void OnCollisionExit2D(const engine::physics::Collision2D& collision) override;
  void OnDisable() override;

 protected:
  // After a car touching the wall was blocked.
  virtual void HandleCarBlocked(BalanceBridgeCar&) {}

 private:
  // Cars this wall blocked, so that a wall hidden or removed while touched unblocks them.
  std::vector<engine::Ref<BalanceBridgeCar>> _touching;
};

}  // namespace orvo::balancebridge
