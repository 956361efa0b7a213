#pragma once
// How level props hear the vehicle: a trigger base for colliders tagged "Player", a collision base for
// any contact of the vehicle, and the car-type token that unlocks and switches to its car.
#include <optional>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "foundation/runtime/Job.h"
#include "subgames/pestcontrol/car/PestCar.h"

namespace orvo::pestcontrol {

// The vehicle on the collider's object or a parent, tag or not.
PestCar* CarOfCollider(engine::physics::Collider2D* collider);

class PestCarTrigger : public engine::Behaviour,
                       public engine::physics::ITriggerEnter2D,
                       public engine::physics::ITriggerStay2D,
                       public engine::physics::ITriggerExit2D {
 public:
  virtual void HandlePlayerEnter(PestCar&) {}
  virtual void HandlePlayerStay(PestCar&) {}
  virtual void HandlePlayerExit(PestCar&) {}
  // Only colliders of objects tagged "Player" count.
  static bool CheckCollider(engine::physics::Collider2D* collider);

  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;
  void OnTriggerStay2D(engine::physics::Collider2D* other) override;
  void OnTriggerExit2D(engine::physics::Collider2D* other) override;
};

class PestCarCollision : public engine::Behaviour,
                         public engine::physics::ICollisionEnter2D,
                         public engine::physics::ICollisionStay2D,
                         public engine::physics::ICollisionExit2D {
 public:
  virtual void HandlePlayerEnter(PestCar&) {}
  virtual void HandlePlayerStay(PestCar&) {}
  virtual void HandlePlayerExit(PestCar&) {}
  static bool CheckCollider(engine::physics::Collider2D*) { return true; }

  void OnCollisionEnter2D(const engine::physics::Collision2D& collision) override;
  void OnCollisionStay2D(const engine::physics::Collision2D& collision) override;
  void OnCollisionExit2D(const engine::physics::Collision2D& collision) override;
};

// A token of one car type in a level: gone about 1 s after it appears when its car is already
// unlocked; driven into, it unlocks its car (stored) and switches to it, leaving the stored selection.
class CarStone : public PestCarTrigger {
 public:
  CarType Type = CarType::ExcavatorCar;
  void OnEnable() override;
  void OnDisable() override;
  void HandlePlayerEnter(PestCar& car) override;

 private:
  std::optional<Dox44::Utils::Job> _check;
};

// The level's goal: the vehicle entering wins the level.
class WinLevelTrigger : public PestCarTrigger {
 public:
  void HandlePlayerEnter(PestCar& car) override;
};

}  // namespace orvo::pestcontrol
