#pragma once
// A 2D physics body on a scene object. The colliders on its object and below it (up to the next
// body) move with it. Settings made before the body enters the world are kept and applied then.
// Writing the object's transform teleports the body before the next step, keeping its velocity.
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes2D.h"

namespace engine::physics {

class Collider2D;
class Physics2DSystem;
class PhysicsWorld2D;

// Numbered as content stores them.
enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

class Rigidbody2D : public Component {
 public:
  Rigidbody2D();
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return type_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool kinematic) { SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

  float mass() const;
  void SetMass(float mass);
  bool useAutoMass() const { return def_.useAutoMass; }
  void SetUseAutoMass(bool value);
  float gravityScale() const { return def_.gravityScale; }
  void SetGravityScale(float scale);
  float drag() const { return def_.linearDrag; }
  void SetDrag(float drag);
  float angularDrag() const { return def_.angularDrag; }
  void SetAngularDrag(float drag);
  uint32_t constraints() const { return def_.constraints; }  // BodyConstraints bits
  void SetConstraints(uint32_t constraints);
  bool simulated() const { return def_.simulated; }
  void SetSimulated(bool simulated);

  Vec2 velocity() const;
  void SetVelocity(Vec2 velocity);
  float angularVelocity() const;  // degrees per second, positive counter-clockwise
  void SetAngularVelocity(float degreesPerSecond);

  // The body's pose in the world (the transform's until the body entered the world).
  Vec2 position() const;
  float rotation() const;  // degrees
  // Reaches the target during the next step (kinematic bodies push what they meet on the way).
  void MovePosition(Vec2 target);
  void MoveRotation(float angleDegrees);
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  bool IsAwake() const;
  void WakeUp();

  BodyId id() const { return id_; }
  bool IsInWorld() const { return static_cast<bool>(id_); }
  // Colliders attached to this body right now.
  std::vector<Collider2D*> attachedColliders() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Physics2DSystem;
  friend class Collider2D;
  void EnterWorld();
  void LeaveWorld();
  PhysicsWorld2D* World() const;

  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  BodyDef def_;  // settings kept while outside the world
  Physics2DSystem* system_ = nullptr;
  BodyId id_;
  int slot_ = -1;
  uint64_t syncedVersion_ = 0;  // transform's hierarchy version when the body and transform last agreed
  Vec2 writtenPosition_{0.0f, 0.0f};
  float writtenAngle_ = 0.0f;
  std::vector<Collider2D*> colliders_;  // attached, kept up to date by the colliders
};

}  // namespace engine::physics
