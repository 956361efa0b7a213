#pragma once
// Plain data shared by the 2D physics world and the components that wrap it: handles, definitions,
// contact events and query results. Angles are degrees and angular speeds degrees per second at this
// boundary; the world converts to radians for Box2D.
#include <array>
#include <cstdint>
#include <functional>
#include <tuple>
#include <vector>

#include "engine/math/Math.h"

namespace engine::physics {

// A generational handle: generation 0 never names a live object, so a default handle is "none" and a
// handle kept after its object was removed stops matching instead of naming a newcomer in the same slot.
template <class Tag>
struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  bool operator==(const Handle&) const = default;
};

using BodyId = Handle<struct BodyTag>;
using ColliderId = Handle<struct ColliderTag>;
using JointId = Handle<struct JointTag>;

constexpr int kLayerCount = 32;
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr float kDefaultFixedStep = 0.02f;

enum class BodyType { Static, Kinematic, Dynamic };
enum class ForceMode { Force, Impulse };

// Axis freezes of a dynamic body.
enum BodyConstraints : uint32_t {
  kConstraintsNone = 0,
  kFreezePositionX = 1u << 0,
  kFreezePositionY = 1u << 1,
  kFreezeRotation = 1u << 2,
  kFreezePosition = kFreezePositionX | kFreezePositionY,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

struct BodyDef {
  BodyType type = BodyType::Dynamic;
  Vec2 position{0.0f, 0.0f};
  float angle = 0.0f;  // degrees
  Vec2 velocity{0.0f, 0.0f};
  float angularVelocity = 0.0f;  // degrees per second
  // With useAutoMass the colliders' densities decide the mass; otherwise the body has exactly `mass`
  // and the densities only shape the centre of mass and the inertia.
  bool useAutoMass = false;
  float mass = 1.0f;
  float gravityScale = 1.0f;
  float linearDrag = 0.0f;
  float angularDrag = 0.05f;
  uint32_t constraints = kConstraintsNone;
  bool simulated = true;
  bool continuous = false;  // bullet-style swept collision against other dynamic bodies
  uint64_t userData = 0;
};

enum class ColliderShape { Box, Circle, Polygon, Edge, Capsule };
enum class CapsuleDirection { Vertical, Horizontal };

struct ColliderDef {
  ColliderShape shape = ColliderShape::Box;
  Vec2 offset{0.0f, 0.0f};  // in the body's frame
  float angle = 0.0f;       // degrees; rotates box, capsule, polygon and edge points about the offset
  Vec2 size{1.0f, 1.0f};    // box and capsule
  float radius = 0.5f;      // circle
  float edgeRadius = 0.0f;  // rounding of an edge chain
  CapsuleDirection direction = CapsuleDirection::Vertical;
  std::vector<Vec2> points;  // polygon outline (convex or not) or edge chain, relative to the offset
  bool isTrigger = false;
  bool enabled = true;
  int layer = 0;
  float friction = 0.4f;
  float bounciness = 0.0f;
  float density = 1.0f;
  uint64_t userData = 0;  // opaque id of the owning component
};

// Joints. Anchors are in the local frame of their body; a joint without bodyA is attached to the world
// and then anchorA is a world point.
struct WheelJointDef {
  BodyId bodyA;  // the chassis
  BodyId bodyB;  // the wheel
  Vec2 anchorA{0.0f, 0.0f};
  Vec2 anchorB{0.0f, 0.0f};
  float suspensionAngle = 90.0f;  // degrees, direction the wheel travels along, in bodyA's frame
  float frequency = 2.0f;         // Hz; 0 leaves the wheel free along the axis
  float dampingRatio = 0.7f;
  bool useMotor = false;
  float motorSpeed =
      0.0f;  // degrees per second of the wheel relative to the chassis; positive = counter-clockwise
  float maxMotorTorque = 10000.0f;
  bool collideConnected = false;
};

struct HingeJointDef {
  BodyId bodyA;
  BodyId bodyB;
  Vec2 anchorA{0.0f, 0.0f};
  Vec2 anchorB{0.0f, 0.0f};
  bool useLimits = false;
  float lowerAngle = 0.0f;  // degrees
  float upperAngle = 0.0f;
  bool useMotor = false;
  float motorSpeed = 0.0f;  // degrees per second, positive = counter-clockwise
  float maxMotorTorque = 10000.0f;
  bool collideConnected = false;
};

struct FixedJointDef {
  BodyId bodyA;
  BodyId bodyB;
  Vec2 anchorA{0.0f, 0.0f};
  Vec2 anchorB{0.0f, 0.0f};
  float frequency = 0.0f;  // 0 = rigid
  float dampingRatio = 0.0f;
  bool collideConnected = false;
};

struct DistanceJointDef {
  BodyId bodyA;
  BodyId bodyB;
  Vec2 anchorA{0.0f, 0.0f};
  Vec2 anchorB{0.0f, 0.0f};
  float distance = -1.0f;  // < 0: the distance at creation
  bool maxDistanceOnly = false;
  bool collideConnected = false;
};

struct SliderJointDef {
  BodyId bodyA;
  BodyId bodyB;
  Vec2 anchorA{0.0f, 0.0f};
  Vec2 anchorB{0.0f, 0.0f};
  float angle = 0.0f;  // degrees, slide direction in bodyA's frame
  bool useLimits = false;
  float lowerTranslation = 0.0f;
  float upperTranslation = 0.0f;
  bool useMotor = false;
  float motorSpeed = 0.0f;  // units per second
  float maxMotorForce = 10000.0f;
  bool collideConnected = false;
};

// Contacts. A pair of colliders produces at most one enter, then a stay every step while it touches,
// then one exit. Within a step, events come ordered by when each pair began touching.
enum class ContactPhase { Enter, Stay, Exit };

struct ContactPoint {
  Vec2 point{0.0f, 0.0f};
  float separation = 0.0f;
  float normalImpulse = 0.0f;
};

struct ContactEvent {
  ContactPhase phase = ContactPhase::Enter;
  bool isTrigger = false;
  ColliderId colliderA;
  ColliderId colliderB;
  uint64_t userDataA = 0;  // the colliders' user data, kept even after a collider was removed
  uint64_t userDataB = 0;
  BodyId bodyA;  // none for a collider that follows its transform
  BodyId bodyB;
  uint64_t bodyUserDataA = 0;
  uint64_t bodyUserDataB = 0;
  uint64_t sequence = 0;  // when the pair began touching; smaller began earlier
  // Collision data (not filled for triggers or exits). The normal points from A towards B; the
  // relative velocity is B's minus A's, taken when the pair began (enter) or after the step (stay).
  Vec2 normal{0.0f, 0.0f};
  Vec2 relativeVelocity{0.0f, 0.0f};
  int pointCount = 0;
  std::array<ContactPoint, 4> points{};
};

// Queries.
struct QueryFilter {
  uint32_t layerMask = kAllLayers;
  // -1 follows the world's queriesHitTriggers switch, 0 ignores triggers, 1 includes them.
  int hitTriggers = -1;
};

struct RaycastHit {
  ColliderId collider;
  uint64_t userData = 0;
  BodyId body;
  Vec2 point{0.0f, 0.0f};
  Vec2 normal{0.0f, 0.0f};
  float distance = 0.0f;
  float fraction = 0.0f;
};

struct OverlapHit {
  ColliderId collider;
  uint64_t userData = 0;
  BodyId body;
};

// Where a collider's renderer sits in the draw order; the greatest key is drawn on top.
struct DrawOrder {
  int sortingLayer = 0;  // the layer's position in the sorting layer list
  int sortingOrder = 0;
  int64_t hierarchyOrder = 0;  // later in the hierarchy draws later
  bool operator<(const DrawOrder& o) const {
    return std::tie(sortingLayer, sortingOrder, hierarchyOrder) <
           std::tie(o.sortingLayer, o.sortingOrder, o.hierarchyOrder);
  }
};
using DrawOrderFn = std::function<DrawOrder(ColliderId collider, uint64_t userData)>;

}  // namespace engine::physics
