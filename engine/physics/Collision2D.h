#pragma once
// Contact callbacks of the 2D physics components. A component that implements one of these interfaces
// hears about the contacts of every collider on its object, and of every collider attached to the
// body on its object. Calls come after each fixed step, in the order the contacts began.
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace engine::physics {

class Collider2D;
class Rigidbody2D;

struct ContactPoint2D {
  Vec2 point{0.0f, 0.0f};
  Vec2 normal{0.0f, 0.0f};  // points from the other collider towards the receiver
  float separation = 0.0f;
  float normalImpulse = 0.0f;
};

// One collision as seen from the receiving side.
struct Collision2D {
  Collider2D* collider = nullptr;       // the other collider; null when it was destroyed
  Collider2D* otherCollider = nullptr;  // the receiver's own collider; null when it was destroyed
  Rigidbody2D* rigidbody = nullptr;     // the other collider's body (null without one)
  Rigidbody2D* otherRigidbody = nullptr;
  Vec2 normal{0.0f, 0.0f};  // from the other collider towards the receiver
  // The other side's velocity minus the receiver's (at the first touch for enter, after the step for stay).
  Vec2 relativeVelocity{0.0f, 0.0f};
  std::vector<ContactPoint2D> contacts;  // empty for exits

  // The other side's object (null when its collider was destroyed).
  SceneObject* gameObject() const;
  Transform* transform() const;
};

class ITriggerEnter2D {
 public:
  virtual ~ITriggerEnter2D() = default;
  // `other` is null when the other collider was destroyed.
  virtual void OnTriggerEnter2D(Collider2D* other) = 0;
};
class ITriggerStay2D {
 public:
  virtual ~ITriggerStay2D() = default;
  virtual void OnTriggerStay2D(Collider2D* other) = 0;
};
class ITriggerExit2D {
 public:
  virtual ~ITriggerExit2D() = default;
  virtual void OnTriggerExit2D(Collider2D* other) = 0;
};

class ICollisionEnter2D {
 public:
  virtual ~ICollisionEnter2D() = default;
  virtual void OnCollisionEnter2D(const Collision2D& collision) = 0;
};
class ICollisionStay2D {
 public:
  virtual ~ICollisionStay2D() = default;
  virtual void OnCollisionStay2D(const Collision2D& collision) = 0;
};
class ICollisionExit2D {
 public:
  virtual ~ICollisionExit2D() = default;
  virtual void OnCollisionExit2D(const Collision2D& collision) = 0;
};

}  // namespace engine::physics
