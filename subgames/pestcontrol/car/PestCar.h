#pragma once
// The vehicle the child drives through every level: a 2D body on two motor wheel joints that follow the
// drive buttons, tilted no further than 45 degrees, with the look, the animations and the tool of one
// of four car types, and a freeze that carries it along with a moving object.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "foundation/elements/ElementParts.h"
#include "foundation/elements/GenericSceneElement.h"
#include "subgames/kit/animation/SkeletonAnimationAgent.h"
#include "subgames/pestcontrol/scene/PestData.h"

namespace orvo::pestcontrol {

enum class PestCardState { Null = 0, Standby = 1, Moving = 2, Freeze = 3 };
std::string ToString(PestCardState state);

// The direction in which the motor gives no drive.
enum class PestCarLooseSpeedDirection { Null = 0, Left = 1, Right = 2 };

class PestCarModel : public Dox44::SElement::ElementModel {
 public:
  std::shared_ptr<CarItem> CurrentItem;
  void SetItem(std::shared_ptr<CarItem> item) { CurrentItem = std::move(item); }
};

class PestCarMoveModel : public Dox44::SElement::ElementModel {
 public:
  float InputEngine = 0;  // +1 drives left, -1 right, 0 none
  bool NextFrameNeedJump = false;
  float JumpSpeed = 0;
  bool IsAttacking = false;
  float SpeedChangePrec = 1;
  PestCarLooseSpeedDirection LooseSpeedDirection = PestCarLooseSpeedDirection::Null;

  void SetInputEngine(float value) { InputEngine = value; }
  void SetJump(float speed) {
    NextFrameNeedJump = true;
    JumpSpeed = speed;
  }
  void SetAttacking(bool value) { IsAttacking = value; }
  void SetSpeedChangePrec(float value) { SpeedChangePrec = value; }
  void SetLooseSpeedDirection(PestCarLooseSpeedDirection direction) { LooseSpeedDirection = direction; }
  // Speed factor 1, no loose direction.
  void ResetState() {
    SpeedChangePrec = 1;
    LooseSpeedDirection = PestCarLooseSpeedDirection::Null;
  }
};

class PestCarFreezeModel : public Dox44::SElement::ElementModel {
 public:
  engine::Ref<engine::Transform> BoundTransform;  // held weakly: the bound object may go first
  engine::Vec3 Offset{0, 0, 0};
  bool HaveBond() const { return static_cast<bool>(BoundTransform); }
  void SetFreezeBound(engine::Transform* bound, engine::Vec3 offset) {
    BoundTransform = bound;
    Offset = offset;
  }
};

class PestCar : public Dox44::SElement::GenericSceneElement<PestCar, PestCardState> {
 public:
  engine::Ref<engine::physics::WheelJoint2D> RearWheel, FrontWheel;
  engine::Ref<engine::Transform> Pivot;  // carries the art; the sign of its horizontal scale is the facing
  bool bColliderJM = false;

  engine::Ref<engine::physics::Rigidbody2D> Body;
  PestCarModel* Model = nullptr;
  PestCarMoveModel* MoveModel = nullptr;
  PestCarFreezeModel* FreezeModel = nullptr;

  void OnInit(std::any data) override;

  // Switches look, control layout and current item; the change cue plays unless `isInit`.
  void ChangeCar(std::shared_ptr<CarItem> item, bool isInit);
  using GenericSceneElement::Init;  // the element kit's initialisation stays reachable
  void Init(std::shared_ptr<CarItem> item) { ChangeCar(std::move(item), true); }
  // Rides on `bound` (or stays where it is without one), keeping the present offset.
  void Freeze(engine::Transform* bound);
  void UnFreeze();
  void ResetState();
  PestCardState State() const;
  void SetState(PestCardState state);
};

// One scene object per car type, by type number.
class PestCarMeshView : public Dox44::SElement::ElementBehavior<PestCar> {
 public:
  std::vector<engine::Ref<engine::SceneObject>> _indexToCarMeshObj;
  // Exactly the object of that type is shown.
  void ShowType(CarType type);
};

// One skeleton agent per car type, by type number.
class PestCarAnim : public Dox44::SElement::ElementBehavior<PestCar> {
 public:
  std::vector<engine::Ref<kit::SkeletonAnimationAgent>> _listCarAnimsAgent;
  // The agent of that type plays its animation once; a type without an agent logs and completes at once.
  void PlayAnim(CarType type, std::function<void()> onCompleted);
  void StartLoop(CarType type);
  void StopLoop(CarType type);

 private:
  kit::SkeletonAnimationAgent* Agent(CarType type, const char* operation) const;
};

class PestCarMove : public Dox44::SElement::ElementBehavior<PestCar> {
 public:
  float maxAngle = 45;
  float _engineToMotorSpeed = 100;  // degrees per second of wheel per unit of input

  void HandleCarJump(float jumpSpeed);
  // Both wheels' motor at `speed` with the front wheel's maximum torque.
  void SetMotors(float speed);
  // The motor speed the present input gives.
  float MotorSpeed() const;
  void HandleUpdate() override;
  void FixedUpdate() override;
  void OnDisable() override;

 private:
  bool _lastMoving = false;
};

class PestCarFreezeController : public Dox44::SElement::ElementBehavior<PestCar> {
 public:
  void OnInit() override { SetEnabled(false); }
  void FixedUpdate() override;
};

class PestCarStandyState : public Dox44::StateKit::SKState<PestCar> {
 public:
  void begin() override;
};
class PestCarMoveState : public Dox44::StateKit::SKState<PestCar> {
 public:
  void begin() override;
};
class PestCarFreezeState : public Dox44::StateKit::SKState<PestCar> {
 public:
  void begin() override;
  void end() override;
};

// The tool button of the control page, by the current car's type.
class PestCarActionDelegate {
 public:
  static void HandleActionDown(PestCar& car, CarType type);
  static void HandleActionUp(PestCar& car, CarType type);
  // The water car's spray off, its agent back to idle.
  static void StopSpray(PestCar& car);
};

}  // namespace orvo::pestcontrol
