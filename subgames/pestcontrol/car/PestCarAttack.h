#pragma once
// The car's tools: a swing that opens a hit area a moment after it starts and shuts it when the swing's
// animation ends, and the water spray, a short box cast ahead of the car repeated while the tool is held,
// that tells every water-driven thing it meets.
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/tween/Tween.h"
#include "subgames/pestcontrol/car/PestCar.h"

namespace orvo::pestcontrol {

// Something that reacts to the spray.
class IWaterTrigger {
 public:
  virtual ~IWaterTrigger() = default;
  virtual void WaterTrigger() = 0;
};

class PestCarAttackController : public Dox44::SElement::ElementBehavior<PestCar> {
 public:
  engine::Ref<engine::physics::Collider2D> _attackCollider;  // the hit area, shut at rest
  float _delayOpenCollider = 0.6f;
  float _waterAttackTime = 0.5f;
  float _attackWaterTick = 0;
  engine::Ref<engine::Transform> _checkDirection;  // the spray's origin and axis
  float _checkDistance = 0.5f;
  bool _isWatering = false;

  void DoExcavatorCarAttack() { Swing(CarType::ExcavatorCar); }
  void DoRouchCarAttack() { Swing(CarType::RouchCar); }
  void DoChongjiaoCarAttack() { Swing(CarType::ChongjiaoCar); }
  // One spray: everything the box meets ahead of the car, in the facing direction, is told.
  void DoWaterAttack();
  void DoWaterCarAttackStart();
  void DoWaterCarAttackStop();
  void WaterCarUpdate();

  void OnInit() override;
  void HandleUpdate() override { WaterCarUpdate(); }

 private:
  // Ignored while a swing runs; the hit area opens after the delay and shuts when the animation ends.
  void Swing(CarType type);
  void EndSwing();
  engine::tween::TweenHandle _openArea;
};

// On the hit area's object: a pest whose collider enters is hit.
class PestCarAttackPoint : public engine::Behaviour, public engine::physics::ITriggerEnter2D {
 public:
  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;
};

// Every behaviour on the object and its active descendants that reacts to water.
std::vector<IWaterTrigger*> WaterTriggersOf(engine::SceneObject& object);

}  // namespace orvo::pestcontrol
