#pragma once
// The runtime's 2D physics: one world per runtime, stepped in every fixed step after FixedUpdate.
// A step
//   1. syncs transform-following colliders whose transform (or a parent) changed, teleports bodies
//      whose transform code wrote (keeping their velocity), picks up layer and scale changes and makes
//      joints whose bodies are now in the world,
//   2. steps the world,
//   3. writes moved bodies back to their transforms,
//   4. delivers the step's contact events to every component of the collider's object and of its
//      body's object that implements a callback interface, in the order the contacts began.
// Components reach it through Physics2DSystem::Current().
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine::physics {

class Collider2D;
class Rigidbody2D;
class Joint2D;

class Physics2DSystem : public RuntimeSystem {
 public:
  Physics2DSystem();
  ~Physics2DSystem() override;

  // The current runtime's system; null without a runtime.
  static Physics2DSystem* Current();

  PhysicsWorld2D& world() { return world_; }
  const PhysicsWorld2D& world() const { return world_; }

  void OnFixedStep(double dt) override;

  // Components behind world ids (null when gone).
  Collider2D* ColliderFor(uint64_t userData) const;
  Collider2D* ColliderFor(ColliderId id) const;
  Rigidbody2D* BodyFor(uint64_t userData) const;
  Rigidbody2D* BodyFor(BodyId id) const;

  size_t colliderCount() const { return colliders_.size(); }
  size_t bodyCount() const { return bodies_.size(); }

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  friend class Joint2D;
  void Add(Collider2D* c);
  void Remove(Collider2D* c);
  void Add(Rigidbody2D* b);
  void Remove(Rigidbody2D* b);
  void Add(Joint2D* j);
  void Remove(Joint2D* j);
  void Forget(uint64_t userData);
  template <class T>
  static void AddSlot(std::vector<T*>& list, T* item);
  template <class T>
  static void RemoveSlot(std::vector<T*>& list, T* item);

  void SyncBeforeStep();
  void WriteBack();
  void Deliver(const std::vector<ContactEvent>& events);

  PhysicsWorld2D world_;
  std::vector<Collider2D*> colliders_;  // in the world; each knows its slot
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Joint2D*> joints_;  // enabled joints, made or waiting for their bodies
  std::unordered_map<uint64_t, Ref<Collider2D>> colliderById_;  // by instance id (the world's user data)
  std::unordered_map<uint64_t, Ref<Rigidbody2D>> bodyById_;
};

}  // namespace engine::physics
