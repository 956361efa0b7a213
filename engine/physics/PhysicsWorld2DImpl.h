#pragma once
// The state behind PhysicsWorld2D, shared by the files that implement it, one per job:
// PhysicsWorld2DContacts.cpp (world settings, the step, contact pairs and their events),
// PhysicsWorld2DBodies.cpp (bodies and colliders), PhysicsWorld2DJoints.cpp and PhysicsWorld2DQueries.cpp.
// Internal to engine/physics; nothing outside those files includes it.
#include <box2d/box2d.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/physics/PhysicsWorld2D.h"

namespace engine::physics::detail {

inline constexpr float kMaxQueryDistance = 100000.0f;

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
inline b2BodyType ToB2(BodyType type) {
  switch (type) {
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Dynamic:
      return b2_dynamicBody;
  }
  return b2_dynamicBody;
}
inline BodyType FromB2(b2BodyType type) {
  switch (type) {
    case b2_staticBody:
      return BodyType::Static;
    case b2_kinematicBody:
      return BodyType::Kinematic;
    default:
      return BodyType::Dynamic;
  }
}
inline Vec2 Direction(float degrees) { return {std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad)}; }
inline bool ValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

// Dense storage behind generational handles.
template <class T, class H>
class SlotPool {
 public:
  H Add(T value) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.value = std::move(value);
    slot.alive = true;
    ++count_;
    return H{index, slot.generation};
  }
  T* Get(H h) {
    if (h.index >= slots_.size()) return nullptr;
    Slot& slot = slots_[h.index];
    return slot.alive && slot.generation == h.generation ? &slot.value : nullptr;
  }
  const T* Get(H h) const { return const_cast<SlotPool*>(this)->Get(h); }
  T& AtIndex(uint32_t index) { return slots_[index].value; }
  H HandleAt(uint32_t index) const { return H{index, slots_[index].generation}; }
  void Remove(H h) {
    if (!Get(h)) return;
    Slot& slot = slots_[h.index];
    slot.alive = false;
    slot.value = T{};
    if (++slot.generation == 0) slot.generation = 1;
    free_.push_back(h.index);
    --count_;
  }
  template <class F>
  void ForEach(F&& f) {
    for (uint32_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i].alive) f(H{i, slots_[i].generation}, slots_[i].value);
    }
  }
  size_t Count() const { return count_; }

 private:
  struct Slot {
    T value{};
    uint32_t generation = 1;
    bool alive = false;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  size_t count_ = 0;
};

template <class F>
class QueryAdapter : public b2QueryCallback {
 public:
  explicit QueryAdapter(F& f) : f_(f) {}
  bool ReportFixture(b2Fixture* fixture) override { return f_(fixture); }

 private:
  F& f_;
};

template <class F>
class RayAdapter : public b2RayCastCallback {
 public:
  explicit RayAdapter(F& f) : f_(f) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                      float fraction) override {
    return f_(fixture, point, normal, fraction);
  }

 private:
  F& f_;
};

enum class JointKind { Wheel, Hinge, Fixed, Distance, Slider };

}  // namespace engine::physics::detail

namespace engine::physics {

struct PhysicsWorld2D::Impl : public b2ContactListener, public b2ContactFilter {
  template <class T, class H>
  using SlotPool = detail::SlotPool<T, H>;
  using JointKind = detail::JointKind;

  struct BodyRec {
    b2Body* body = nullptr;
    bool useAutoMass = false;
    float mass = 1.0f;
    uint32_t constraints = 0;
    uint64_t userData = 0;
    b2Joint* constraintJoint = nullptr;
    std::vector<ColliderId> colliders;
    std::vector<JointId> joints;
    bool moving = false;  // has a MovePosition / MoveRotation pending
    bool hasMoveTarget = false;
    bool hasRotationTarget = false;
    Vec2 moveTarget{0.0f, 0.0f};
    float rotationTarget = 0.0f;  // radians
  };

  struct ColliderRec {
    ColliderDef def;
    BodyId body;               // none for a collider that follows its transform
    b2Body* b2body = nullptr;  // the user body or the collider's own holder
    bool ownsHolder = false;
    std::vector<b2Fixture*> fixtures;
    uint64_t serial = 0;  // creation order
  };

  struct JointRec {
    b2Joint* joint = nullptr;
    JointKind kind = JointKind::Hinge;
    BodyId bodyA, bodyB;
    float frequency = 0.0f;
    float dampingRatio = 0.0f;
  };

  struct Pair {
    ColliderId a, b;
    uint64_t key = 0;
    uint64_t sequence = 0;
    bool isTrigger = false;
    bool delivered = false;  // enter reported
    bool ended = false;      // a collider left or stopped taking part: exit regardless of contacts
    bool custom = false;     // touching by the world's own non-dynamic trigger test
    uint64_t customStamp = 0;
    std::vector<b2Contact*> contacts;  // Box2D contacts of the pair that touch right now
    Vec2 enterVelocity{0.0f, 0.0f};
    uint64_t userDataA = 0, userDataB = 0, bodyUserDataA = 0, bodyUserDataB = 0;
    BodyId bodyA, bodyB;
    b2Body* b2bodyA = nullptr;  // valid while the pair is not ended: removing a body ends its pairs
    b2Body* b2bodyB = nullptr;
  };

  b2World world{b2Vec2(0.0f, -9.81f)};
  b2Body* ground = nullptr;
  SlotPool<BodyRec, BodyId> bodies;
  SlotPool<ColliderRec, ColliderId> colliders;
  SlotPool<JointRec, JointId> joints;
  std::array<uint32_t, kLayerCount> layerMasks{};
  bool queriesHitTriggers = true;
  int velocityIterations = 8;
  int positionIterations = 3;
  uint64_t nextSerial = 1;

  std::vector<Pair> pairs;
  std::vector<uint32_t> freePairs;
  std::vector<uint32_t> pairOrder;  // live pair slots in begin order
  std::unordered_map<uint64_t, uint32_t> pairByKey;
  uint64_t nextSequence = 1;
  uint64_t stepIndex = 0;

  std::vector<ColliderId> nonDynamicTriggers;
  bool triggersDirty = true;
  std::vector<BodyId> movers;
  std::vector<ContactEvent> events;

  Impl() {
    layerMasks.fill(kAllLayers);
    world.SetContactListener(this);
    world.SetContactFilter(this);
    b2BodyDef gd;
    ground = world.CreateBody(&gd);
  }
  ~Impl() override {
    world.SetContactListener(nullptr);
    world.SetContactFilter(nullptr);
  }

  // --- lookups (PhysicsWorld2DContacts.cpp) ---------------------------------------------------------

  static uintptr_t PackCollider(ColliderId id) {
    return (static_cast<uintptr_t>(id.generation) << 32) | id.index;
  }
  static ColliderId UnpackCollider(uintptr_t packed) {
    return ColliderId{static_cast<uint32_t>(packed & 0xFFFFFFFFu), static_cast<uint32_t>(packed >> 32)};
  }
  static ColliderId ColliderOf(b2Fixture* fixture) { return UnpackCollider(fixture->GetUserData().pointer); }

  static uint64_t PairKey(ColliderId a, ColliderId b) {
    const uint32_t lo = std::min(a.index, b.index), hi = std::max(a.index, b.index);
    return (static_cast<uint64_t>(lo) << 32) | hi;
  }

  bool LayersPair(int layerA, int layerB) const { return (layerMasks[layerA] >> layerB) & 1u; }

  bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

  // --- contact pairs (PhysicsWorld2DContacts.cpp) ---------------------------------------------------

  Pair& NewPair(ColliderId x, ColliderId y, bool isTrigger);
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  void EndPairsOf(ColliderId id);
  void FillCollisionData(const Pair& p, ContactEvent& e);
  static Vec2 RelativeVelocity(const Pair& p);
  void Emit(const Pair& p, ContactPhase phase);
  void BuildEvents();
  void RefreshNonDynamicTriggers();
  bool TakesPartNonDynamic(const ColliderRec& c) const;
  void DetectNonDynamicTriggers();

  // --- bodies (PhysicsWorld2DBodies.cpp) ------------------------------------------------------------

  void ApplyMass(BodyRec& r);
  void RefreshSoftJoints(BodyRec& r);
  void ApplyConstraints(BodyRec& r);
  BodyRec* Body(BodyId id, const char* what);
  // Box2D pairs re-touched proxies at the start of a step only when a transform was set or a fixture
  // added; otherwise they pair at the end of the step and begin one step late. Setting the same
  // transform raises that request so a body switched in type or re-enabled keeps its pairs going.
  static void RequestNewContacts(b2Body& body) { body.SetTransform(body.GetPosition(), body.GetAngle()); }
  void Teleport(BodyRec& r, b2Vec2 position, float angle);

  // --- colliders (PhysicsWorld2DBodies.cpp) ---------------------------------------------------------

  void CreateFixtures(ColliderId id, ColliderRec& c);
  void DestroyFixtures(ColliderRec& c);
  void AfterFixtureChange(ColliderRec& c);
  ColliderRec* Collider(ColliderId id, const char* what);
  void RemoveColliderNow(ColliderId id);

  // --- joints (PhysicsWorld2DJoints.cpp) ------------------------------------------------------------

  bool ResolveJointBodies(BodyId a, BodyId b, b2Body*& outA, b2Body*& outB);
  // Puts what every joint has (its two bodies, the anchors, whether the bodies collide) into a box2d
  // definition; false (and a log line) when the bodies cannot be joined.
  template <class Def, class B2Def>
  bool StartJoint(const Def& def, B2Def& jd);
  JointId AddJoint(b2JointDef& jd, JointKind kind, BodyId a, BodyId b, float frequency, float damping);
  void DestroyJointNow(JointId id);

  // --- queries (PhysicsWorld2DQueries.cpp) ----------------------------------------------------------

  bool Accepts(const ColliderRec& c, const QueryFilter& filter) const;
  OverlapHit HitFor(ColliderId id, const ColliderRec& c) const;
  template <class Test>
  std::vector<OverlapHit> Overlap(const b2AABB& box, const QueryFilter& filter, Test&& test);
  std::vector<OverlapHit> OverlapShape(const b2Shape& shape, const QueryFilter& filter);
  std::optional<OverlapHit> Top(const std::vector<OverlapHit>& hits, const DrawOrderFn& drawOrder) const;
  std::vector<RaycastHit> CastAll(const b2Shape& shape, Vec2 direction, float maxDistance,
                                  const QueryFilter& filter);
  std::optional<RaycastHit> Cast(const b2Shape& shape, Vec2 direction, float maxDistance,
                                 const QueryFilter& filter);
};

}  // namespace engine::physics
