#pragma once
// 2D joints. A joint sits on an object with a Rigidbody2D and links it to `connectedBody` (or to a
// fixed point in the world when there is none). The joint is made before the first step in which both
// bodies are in the world and made again when a body comes back; anchors are in the local space of
// their objects. With autoConfigureConnectedAnchor (the default) the connected anchor is placed where
// the anchor is when the joint is made; turn it off to use connectedAnchor as given (a world point
// without a connected body).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsTypes2D.h"

namespace engine {
template <class T>
class StructSchema;
}

namespace engine::physics {

class Rigidbody2D;
class Physics2DSystem;
class PhysicsWorld2D;

struct JointMotor2D {
  float motorSpeed = 0.0f;  // degrees per second (sliders: units per second)
  float maxMotorTorque = 10000.0f;
  static void Describe(StructSchema<JointMotor2D>& s);
};

struct JointSuspension2D {
  float dampingRatio = 0.7f;
  float frequency = 2.0f;
  float angle = 90.0f;  // degrees, the direction the wheel travels along
  static void Describe(StructSchema<JointSuspension2D>& s);
};

struct JointLimits2D {
  float min = 0.0f;  // degrees for hinges, units for sliders
  float max = 0.0f;
  static void Describe(StructSchema<JointLimits2D>& s);
};

class Joint2D : public Behaviour {
 public:
  Joint2D();
  ~Joint2D() override;

  Rigidbody2D* connectedBody() const { return connected_.get(); }
  void SetConnectedBody(Rigidbody2D* body);
  Vec2 anchor() const { return anchor_; }
  void SetAnchor(Vec2 anchor);
  Vec2 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vec2 anchor);
  bool autoConfigureConnectedAnchor() const { return autoConnectedAnchor_; }
  void SetAutoConfigureConnectedAnchor(bool value);
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool value);

  // The body this joint sits on.
  Rigidbody2D* attachedRigidbody() const;
  JointId id() const { return id_; }
  bool IsCreated() const;
  Vec2 reactionForce() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Bodies and anchors in the world's terms: A is this body when connected, otherwise the world.
  struct Link {
    BodyId bodyA, bodyB;
    Vec2 anchorA{0.0f, 0.0f}, anchorB{0.0f, 0.0f};
  };
  virtual JointId Make(PhysicsWorld2D& world, const Link& link) = 0;
  // Settings the world cannot change in place make the joint again.
  void Remake();
  PhysicsWorld2D* LiveWorld() const;  // the world while the joint exists, else null

 private:
  friend class Physics2DSystem;
  // Makes the joint when both bodies are in the world; true when it exists afterwards.
  bool TryMake();
  void Unmake();

  Ref<Rigidbody2D> connected_;
  Vec2 anchor_{0.0f, 0.0f};
  Vec2 connectedAnchor_{0.0f, 0.0f};
  bool autoConnectedAnchor_ = true;
  bool enableCollision_ = false;
  Physics2DSystem* system_ = nullptr;
  JointId id_;
  int slot_ = -1;
};

class WheelJoint2D : public Joint2D {
 public:
  const JointSuspension2D& suspension() const { return suspension_; }
  void SetSuspension(const JointSuspension2D& suspension);
  const JointMotor2D& motor() const { return motor_; }
  void SetMotor(const JointMotor2D& motor);
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool value);
  // Degrees per second of the wheel relative to its chassis; positive turns counter-clockwise.
  float motorSpeed() const { return motor_.motorSpeed; }
  void SetMotorSpeed(float degreesPerSecond);
  float maxMotorTorque() const { return motor_.maxMotorTorque; }
  void SetMaxMotorTorque(float torque);
  float jointSpeed() const;  // degrees per second

 protected:
  JointId Make(PhysicsWorld2D& world, const Link& link) override;

 private:
  void ApplyMotor();
  JointSuspension2D suspension_;
  JointMotor2D motor_;
  bool useMotor_ = false;
};

class HingeJoint2D : public Joint2D {
 public:
  const JointMotor2D& motor() const { return motor_; }
  void SetMotor(const JointMotor2D& motor);
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool value);
  const JointLimits2D& limits() const { return limits_; }
  void SetLimits(const JointLimits2D& limits);
  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool value);
  float jointAngle() const;  // degrees
  float jointSpeed() const;  // degrees per second

 protected:
  JointId Make(PhysicsWorld2D& world, const Link& link) override;

 private:
  JointMotor2D motor_;
  bool useMotor_ = false;
  JointLimits2D limits_;
  bool useLimits_ = false;
};

class FixedJoint2D : public Joint2D {
 public:
  float frequency() const { return frequency_; }
  void SetFrequency(float hz);
  float dampingRatio() const { return dampingRatio_; }
  void SetDampingRatio(float ratio);

 protected:
  JointId Make(PhysicsWorld2D& world, const Link& link) override;

 private:
  float frequency_ = 0.0f;
  float dampingRatio_ = 0.0f;
};

class DistanceJoint2D : public Joint2D {
 public:
  float distance() const { return distance_; }
  void SetDistance(float distance);
  // When set (the default), the distance is the one between the anchors when the joint is made;
  // turn it off to use `distance`.
  bool autoConfigureDistance() const { return autoDistance_; }
  void SetAutoConfigureDistance(bool value);
  bool maxDistanceOnly() const { return maxDistanceOnly_; }
  void SetMaxDistanceOnly(bool value);

 protected:
  JointId Make(PhysicsWorld2D& world, const Link& link) override;

 private:
  float distance_ = 1.0f;
  bool autoDistance_ = true;
  bool maxDistanceOnly_ = false;
};

class SliderJoint2D : public Joint2D {
 public:
  // Degrees, the slide direction in this body's frame.
  float angle() const { return angle_; }
  void SetAngle(float degrees);
  const JointMotor2D& motor() const { return motor_; }  // units per second and force
  void SetMotor(const JointMotor2D& motor);
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool value);
  const JointLimits2D& limits() const { return limits_; }
  void SetLimits(const JointLimits2D& limits);
  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool value);
  float jointSpeed() const;  // units per second

 protected:
  JointId Make(PhysicsWorld2D& world, const Link& link) override;

 private:
  float angle_ = 0.0f;
  JointMotor2D motor_;
  bool useMotor_ = false;
  JointLimits2D limits_;
  bool useLimits_ = false;
};

}  // namespace engine::physics
