#pragma once
// One Box2D world with plain handles for bodies, colliders and joints, layer filtering, queries and
// contact events with synthesised stays.
//
// Per fixed step the owner
//   1. writes moved transforms in (SetPose for bodies, SetColliderPose for colliders without a body),
//   2. calls Step(dt), which returns the step's contact events,
//   3. reads the bodies back (GetPosition / GetAngle) and dispatches the events.
//
// Contact events for a pair that stops touching because a collider was removed or disabled, or its body
// stopped simulating, are queued at that call and delivered as exits in the next Step's list, with the
// pair's user data as it was. A teleport out of a trigger ends the pair during the next Step.
//
// Colliders added without a body follow their transform: each sits on its own kinematic holder body
// moved by SetColliderPose. For contacts they count as kinematic, and pairs of non-dynamic colliders
// where at least one is a trigger are detected by the world itself (Box2D only pairs dynamic bodies),
// so a dragged piece touches static triggers and a trigger moved by a tween touches other pieces.
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/PhysicsTypes2D.h"

namespace engine::physics {

class PhysicsWorld2D {
 public:
  PhysicsWorld2D();
  ~PhysicsWorld2D();
  PhysicsWorld2D(const PhysicsWorld2D&) = delete;
  PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

  // World settings.
  void SetGravity(Vec2 gravity);
  Vec2 Gravity() const;
  void SetQueriesHitTriggers(bool hit);
  bool QueriesHitTriggers() const;
  void SetIterations(int velocityIterations, int positionIterations);
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  uint32_t LayerCollisionMask(int layer) const;

  // Advances the world by dt and returns the contact events of this step (valid until the next Step).
  const std::vector<ContactEvent>& Step(float dt);
  const std::vector<ContactEvent>& Events() const;

  // Bodies.
  BodyId CreateBody(const BodyDef& def);
  void DestroyBody(BodyId body);  // removes its colliders (queuing exits) and its joints
  bool IsValid(BodyId body) const;
  BodyType GetBodyType(BodyId body) const;
  void SetBodyType(BodyId body, BodyType type);  // keeps touching pairs going
  Vec2 GetPosition(BodyId body) const;
  float GetAngle(BodyId body) const;
  // Teleports; velocities are kept and the body is woken.
  void SetPose(BodyId body, Vec2 position, float angleDegrees);
  void SetPosition(BodyId body, Vec2 position);
  void SetAngle(BodyId body, float angleDegrees);
  Vec2 GetVelocity(BodyId body) const;
  void SetVelocity(BodyId body, Vec2 velocity);
  float GetAngularVelocity(BodyId body) const;  // degrees per second
  void SetAngularVelocity(BodyId body, float degreesPerSecond);
  float GetMass(BodyId body) const;
  void SetMass(BodyId body, float mass);
  void SetUseAutoMass(BodyId body, bool useAutoMass);
  Vec2 GetWorldCenterOfMass(BodyId body) const;
  void SetGravityScale(BodyId body, float scale);
  float GetGravityScale(BodyId body) const;
  void SetDrag(BodyId body, float linearDrag, float angularDrag);
  void SetConstraints(BodyId body, uint32_t constraints);
  uint32_t GetConstraints(BodyId body) const;
  void SetSimulated(BodyId body, bool simulated);
  bool IsSimulated(BodyId body) const;
  bool IsAwake(BodyId body) const;
  void WakeUp(BodyId body);
  // The body reaches the target during the next Step; its own velocity is restored afterwards.
  void MovePosition(BodyId body, Vec2 target);
  void MoveRotation(BodyId body, float angleDegrees);
  void AddForce(BodyId body, Vec2 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(BodyId body, Vec2 force, Vec2 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(BodyId body, float torque, ForceMode mode = ForceMode::Force);
  std::vector<ColliderId> BodyColliders(BodyId body) const;

  // Colliders. Without a body (a default BodyId) the collider follows its transform, starting at
  // position/angleDegrees; on a body, offset and angle in the definition place it in the body frame.
  ColliderId AddCollider(BodyId body, const ColliderDef& def, Vec2 position = {0.0f, 0.0f},
                         float angleDegrees = 0.0f);
  void RemoveCollider(ColliderId collider);
  bool IsValid(ColliderId collider) const;
  const ColliderDef* GetColliderDef(ColliderId collider) const;
  BodyId GetColliderBody(ColliderId collider) const;  // none for a transform-following collider
  // Moves a transform-following collider (ignored for colliders on a body).
  void SetColliderPose(ColliderId collider, Vec2 position, float angleDegrees);
  void SetColliderEnabled(ColliderId collider, bool enabled);
  void SetColliderTrigger(ColliderId collider, bool isTrigger);
  void SetColliderLayer(ColliderId collider, int layer);
  void SetColliderMaterial(ColliderId collider, float friction, float bounciness);
  // Replaces the geometry (shape, size, offset, points...); pairs that still touch carry on as stays.
  void SetColliderShape(ColliderId collider, const ColliderDef& def);
  Rect GetColliderBounds(ColliderId collider) const;
  bool ColliderContainsPoint(ColliderId collider, Vec2 point) const;
  bool IsTouching(ColliderId a, ColliderId b) const;

  // Joints.
  JointId CreateWheelJoint(const WheelJointDef& def);
  JointId CreateHingeJoint(const HingeJointDef& def);
  JointId CreateFixedJoint(const FixedJointDef& def);
  JointId CreateDistanceJoint(const DistanceJointDef& def);
  JointId CreateSliderJoint(const SliderJointDef& def);
  void DestroyJoint(JointId joint);
  bool IsValid(JointId joint) const;
  // Motor of a wheel or hinge (degrees per second, torque) or a slider (units per second, force).
  void SetJointMotor(JointId joint, bool useMotor, float speed, float maxTorqueOrForce);
  void SetWheelSuspension(JointId joint, float frequency, float dampingRatio);
  void SetHingeLimits(JointId joint, bool useLimits, float lowerDegrees, float upperDegrees);
  float GetJointAngle(JointId joint) const;  // hinge: degrees of B relative to A
  float GetJointSpeed(JointId joint) const;  // wheel/hinge: degrees per second; slider: units per second
  Vec2 GetJointReactionForce(JointId joint, float dt) const;

  // Queries. Colliders on bodies that do not simulate and disabled colliders are never hit.
  std::optional<RaycastHit> Raycast(Vec2 origin, Vec2 direction, float maxDistance,
                                    const QueryFilter& filter = {}) const;
  std::vector<RaycastHit> RaycastAll(Vec2 origin, Vec2 direction, float maxDistance,
                                     const QueryFilter& filter = {}) const;
  std::vector<OverlapHit> OverlapPointAll(Vec2 point, const QueryFilter& filter = {}) const;
  std::vector<OverlapHit> OverlapCircleAll(Vec2 center, float radius, const QueryFilter& filter = {}) const;
  std::vector<OverlapHit> OverlapBoxAll(Vec2 center, Vec2 size, float angleDegrees,
                                        const QueryFilter& filter = {}) const;
  // The single collider of several that overlap: the one the draw order puts on top; without a draw
  // order, the one added last.
  std::optional<OverlapHit> OverlapPoint(Vec2 point, const QueryFilter& filter = {},
                                         const DrawOrderFn& drawOrder = {}) const;
  std::optional<OverlapHit> OverlapCircle(Vec2 center, float radius, const QueryFilter& filter = {},
                                          const DrawOrderFn& drawOrder = {}) const;
  std::optional<OverlapHit> OverlapBox(Vec2 center, Vec2 size, float angleDegrees,
                                       const QueryFilter& filter = {},
                                       const DrawOrderFn& drawOrder = {}) const;
  // Sweeps; a shape that starts overlapping a collider hits it at distance 0.
  std::optional<RaycastHit> BoxCast(Vec2 center, Vec2 size, float angleDegrees, Vec2 direction,
                                    float maxDistance, const QueryFilter& filter = {}) const;
  // Every collider the box meets on its way, nearest first (ties: the collider added first), one hit
  // each at its nearest contact.
  std::vector<RaycastHit> BoxCastAll(Vec2 center, Vec2 size, float angleDegrees, Vec2 direction,
                                     float maxDistance, const QueryFilter& filter = {}) const;
  std::optional<RaycastHit> CircleCast(Vec2 center, float radius, Vec2 direction, float maxDistance,
                                       const QueryFilter& filter = {}) const;
  // A camera ray against the colliders in the z = 0 plane: the collider drawn on top where the ray
  // crosses the plane (an orthographic camera's ray is a point query).
  std::optional<RaycastHit> GetRayIntersection(Vec3 origin, Vec3 direction, float maxDistance,
                                               const QueryFilter& filter = {},
                                               const DrawOrderFn& drawOrder = {}) const;

  size_t BodyCount() const;
  size_t ColliderCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::physics
