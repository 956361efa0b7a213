#include "engine/physics/PhysicsWorld2D.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/physics/ShapeBuilder2D.h"

namespace engine::physics {
namespace {

constexpr float kMaxQueryDistance = 100000.0f;

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
b2BodyType ToB2(BodyType type) {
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
BodyType FromB2(b2BodyType type) {
  switch (type) {
    case b2_staticBody:
      return BodyType::Static;
    case b2_kinematicBody:
      return BodyType::Kinematic;
    default:
      return BodyType::Dynamic;
  }
}
Vec2 Direction(float degrees) { return {std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad)}; }
bool ValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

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

}  // namespace

struct PhysicsWorld2D::Impl : public b2ContactListener, public b2ContactFilter {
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

  // --- lookups -------------------------------------------------------------------------------------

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

  // Box2D's own filter bits hold 16 categories; the matrix has 32 layers.
  bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override {
    const ColliderRec* a = colliders.Get(ColliderOf(fixtureA));
    const ColliderRec* b = colliders.Get(ColliderOf(fixtureB));
    return a && b && LayersPair(a->def.layer, b->def.layer);
  }

  // --- contact pairs --------------------------------------------------------------------------------

  Pair& NewPair(ColliderId x, ColliderId y, bool isTrigger) {
    uint32_t slot;
    if (!freePairs.empty()) {
      slot = freePairs.back();
      freePairs.pop_back();
    } else {
      slot = static_cast<uint32_t>(pairs.size());
      pairs.emplace_back();
    }
    Pair& p = pairs[slot];
    p = Pair{};
    if (y.index < x.index) std::swap(x, y);
    p.a = x;
    p.b = y;
    p.key = PairKey(x, y);
    p.sequence = nextSequence++;
    p.isTrigger = isTrigger;
    const ColliderRec* ca = colliders.Get(x);
    const ColliderRec* cb = colliders.Get(y);
    p.userDataA = ca->def.userData;
    p.userDataB = cb->def.userData;
    p.bodyA = ca->body;
    p.bodyB = cb->body;
    p.b2bodyA = ca->b2body;
    p.b2bodyB = cb->b2body;
    if (const BodyRec* ba = bodies.Get(ca->body)) p.bodyUserDataA = ba->userData;
    if (const BodyRec* bb = bodies.Get(cb->body)) p.bodyUserDataB = bb->userData;
    pairByKey[p.key] = slot;
    pairOrder.push_back(slot);
    return p;
  }

  void BeginContact(b2Contact* contact) override {
    const ColliderId ca = ColliderOf(contact->GetFixtureA());
    const ColliderId cb = ColliderOf(contact->GetFixtureB());
    const uint64_t key = PairKey(ca, cb);
    auto it = pairByKey.find(key);
    Pair* p;
    if (it == pairByKey.end()) {
      p = &NewPair(ca, cb, contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor());
    } else {
      p = &pairs[it->second];
    }
    if (!p->delivered && p->contacts.empty()) {
      // Taken before the solver resolves the impact.
      const b2Body* bodyA = contact->GetFixtureA()->GetBody();
      const b2Body* bodyB = contact->GetFixtureB()->GetBody();
      Vec2 v = FromB2(bodyB->GetLinearVelocity() - bodyA->GetLinearVelocity());
      if (ca.index != p->a.index) v = -v;
      p->enterVelocity = v;
    }
    p->contacts.push_back(contact);
  }

  void EndContact(b2Contact* contact) override {
    const uint64_t key = PairKey(ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB()));
    auto it = pairByKey.find(key);
    if (it == pairByKey.end()) return;  // the pair was already ended by a removal
    auto& list = pairs[it->second].contacts;
    auto found = std::find(list.begin(), list.end(), contact);
    if (found != list.end()) {
      *found = list.back();
      list.pop_back();
    }
  }

  // Ends every pair of a collider now; the exits go out with the next Step.
  void EndPairsOf(ColliderId id) {
    for (uint32_t slot : pairOrder) {
      Pair& p = pairs[slot];
      if (p.ended || !(p.a == id || p.b == id)) continue;
      p.ended = true;
      p.contacts.clear();
      pairByKey.erase(p.key);
    }
  }

  void FillCollisionData(const Pair& p, ContactEvent& e) {
    bool haveNormal = false;
    for (b2Contact* c : p.contacts) {
      b2WorldManifold wm;
      c->GetWorldManifold(&wm);
      const b2Manifold* m = c->GetManifold();
      const bool flipped = ColliderOf(c->GetFixtureA()).index != p.a.index;
      if (!haveNormal && m->pointCount > 0) {
        e.normal = flipped ? -FromB2(wm.normal) : FromB2(wm.normal);
        haveNormal = true;
      }
      for (int i = 0; i < m->pointCount && e.pointCount < static_cast<int>(e.points.size()); ++i) {
        e.points[e.pointCount++] =
            ContactPoint{FromB2(wm.points[i]), wm.separations[i], m->points[i].normalImpulse};
      }
    }
  }

  static Vec2 RelativeVelocity(const Pair& p) {
    return FromB2(p.b2bodyB->GetLinearVelocity() - p.b2bodyA->GetLinearVelocity());
  }

  void Emit(const Pair& p, ContactPhase phase) {
    ContactEvent& e = events.emplace_back();
    e.phase = phase;
    e.isTrigger = p.isTrigger;
    e.colliderA = p.a;
    e.colliderB = p.b;
    e.userDataA = p.userDataA;
    e.userDataB = p.userDataB;
    e.bodyA = p.bodyA;
    e.bodyB = p.bodyB;
    e.bodyUserDataA = p.bodyUserDataA;
    e.bodyUserDataB = p.bodyUserDataB;
    e.sequence = p.sequence;
    if (p.isTrigger || phase == ContactPhase::Exit) return;
    e.relativeVelocity = phase == ContactPhase::Enter ? p.enterVelocity : RelativeVelocity(p);
    FillCollisionData(p, e);
  }

  void BuildEvents() {
    events.clear();
    size_t kept = 0;
    for (uint32_t slot : pairOrder) {
      Pair& p = pairs[slot];
      const bool touching = !p.ended && (!p.contacts.empty() || (p.custom && p.customStamp == stepIndex));
      if (touching) {
        Emit(p, p.delivered ? ContactPhase::Stay : ContactPhase::Enter);
        p.delivered = true;
        pairOrder[kept++] = slot;
        continue;
      }
      // A pair that began and ended within one step still reports both.
      if (!p.delivered && !p.ended) Emit(p, ContactPhase::Enter);
      if (p.delivered || !p.ended) Emit(p, ContactPhase::Exit);
      if (!p.ended) pairByKey.erase(p.key);
      p.contacts.clear();
      freePairs.push_back(slot);
    }
    pairOrder.resize(kept);
  }

  // Box2D pairs only bodies of which one is dynamic. Triggers among kinematic, static and
  // transform-following colliders are found here instead.
  void RefreshNonDynamicTriggers() {
    if (!triggersDirty) return;
    triggersDirty = false;
    nonDynamicTriggers.clear();
    colliders.ForEach([&](ColliderId id, ColliderRec& c) {
      if (c.def.isTrigger && !c.fixtures.empty() && c.b2body->GetType() != b2_dynamicBody) {
        nonDynamicTriggers.push_back(id);
      }
    });
  }

  bool TakesPartNonDynamic(const ColliderRec& c) const {
    return !c.fixtures.empty() && c.b2body->IsEnabled() && c.b2body->GetType() != b2_dynamicBody;
  }

  void DetectNonDynamicTriggers() {
    RefreshNonDynamicTriggers();
    for (ColliderId id : nonDynamicTriggers) {
      ColliderRec* c = colliders.Get(id);
      if (!c || !TakesPartNonDynamic(*c)) continue;
      for (b2Fixture* fixture : c->fixtures) {
        for (int32 child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
          auto visit = [&](b2Fixture* other) {
            const ColliderId otherId = ColliderOf(other);
            if (otherId == id) return true;
            ColliderRec* d = colliders.Get(otherId);
            if (!d || d->b2body == c->b2body || !TakesPartNonDynamic(*d)) return true;
            if (c->b2body->GetType() == b2_staticBody && d->b2body->GetType() == b2_staticBody) return true;
            if (d->def.isTrigger && otherId.index < id.index) return true;  // handled from the other side
            if (!LayersPair(c->def.layer, d->def.layer)) return true;
            auto it = pairByKey.find(PairKey(id, otherId));
            if (it != pairByKey.end() && pairs[it->second].custom &&
                pairs[it->second].customStamp == stepIndex) {
              return true;
            }
            bool overlap = false;
            for (int32 oc = 0; oc < other->GetShape()->GetChildCount() && !overlap; ++oc) {
              overlap = b2TestOverlap(fixture->GetShape(), child, other->GetShape(), oc,
                                      c->b2body->GetTransform(), d->b2body->GetTransform());
            }
            if (!overlap) return true;
            Pair& p = it != pairByKey.end() ? pairs[it->second] : NewPair(id, otherId, true);
            p.custom = true;
            p.customStamp = stepIndex;
            return true;
          };
          QueryAdapter<decltype(visit)> adapter(visit);
          world.QueryAABB(&adapter, fixture->GetAABB(child));
        }
      }
    }
  }

  // --- bodies ---------------------------------------------------------------------------------------

  void ApplyMass(BodyRec& r) {
    b2Body* b = r.body;
    if (b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();
    if (r.useAutoMass) return;
    float densityArea = 0.0f;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) densityArea += f->GetDensity();
    b2MassData md;
    b->GetMassData(&md);
    const float mass = std::max(r.mass, 1e-4f);
    if (densityArea > 0.0f && md.mass > 0.0f) {
      const float k = mass / md.mass;
      md.I *= k;
    } else {
      md.center.SetZero();
      md.I = 0.0f;
    }
    md.mass = mass;
    b->SetMassData(&md);
  }

  void RefreshSoftJoints(BodyRec& r) {
    for (JointId jid : r.joints) {
      JointRec* j = joints.Get(jid);
      if (!j || j->frequency <= 0.0f) continue;
      float stiffness = 0.0f, damping = 0.0f;
      if (j->kind == JointKind::Wheel) {
        b2LinearStiffness(stiffness, damping, j->frequency, j->dampingRatio, j->joint->GetBodyA(),
                          j->joint->GetBodyB());
        auto* wheel = static_cast<b2WheelJoint*>(j->joint);
        wheel->SetStiffness(stiffness);
        wheel->SetDamping(damping);
      } else if (j->kind == JointKind::Fixed) {
        b2AngularStiffness(stiffness, damping, j->frequency, j->dampingRatio, j->joint->GetBodyA(),
                           j->joint->GetBodyB());
        auto* weld = static_cast<b2WeldJoint*>(j->joint);
        weld->SetStiffness(stiffness);
        weld->SetDamping(damping);
      }
    }
  }

  // Box2D has no per-axis position lock, so a frozen axis is a joint to the ground body.
  void ApplyConstraints(BodyRec& r) {
    if (r.constraintJoint) {
      world.DestroyJoint(r.constraintJoint);
      r.constraintJoint = nullptr;
    }
    b2Body* b = r.body;
    b->SetFixedRotation((r.constraints & kFreezeRotation) != 0);
    ApplyMass(r);
    if (b->GetType() != b2_dynamicBody) return;
    const bool fx = r.constraints & kFreezePositionX, fy = r.constraints & kFreezePositionY;
    if (fx && fy) {
      b2RevoluteJointDef jd;
      jd.Initialize(ground, b, b->GetPosition());
      r.constraintJoint = world.CreateJoint(&jd);
    } else if (fx || fy) {
      b2WheelJointDef jd;
      jd.Initialize(ground, b, b->GetPosition(), fx ? b2Vec2(0.0f, 1.0f) : b2Vec2(1.0f, 0.0f));
      r.constraintJoint = world.CreateJoint(&jd);
    }
  }

  BodyRec* Body(BodyId id, const char* what) {
    BodyRec* r = bodies.Get(id);
    if (!r) Log::Warning(std::string("PhysicsWorld2D: ") + what + " on a removed or unknown body");
    return r;
  }

  // Box2D pairs re-touched proxies at the start of a step only when a transform was set or a fixture
  // added; otherwise they pair at the end of the step and begin one step late. Setting the same
  // transform raises that request so a body switched in type or re-enabled keeps its pairs going.
  static void RequestNewContacts(b2Body& body) { body.SetTransform(body.GetPosition(), body.GetAngle()); }

  void Teleport(BodyRec& r, b2Vec2 position, float angle) {
    r.body->SetTransform(position, angle);
    r.body->SetAwake(true);
    if (r.constraintJoint) ApplyConstraints(r);
  }

  // --- colliders ------------------------------------------------------------------------------------

  void CreateFixtures(ColliderId id, ColliderRec& c) {
    if (!c.def.enabled) return;
    ShapeSet shapes;
    std::string error;
    if (!BuildShapes(c.def, shapes, error)) {
      Log::Warning("PhysicsWorld2D: collider has no shape: " + error);
      return;
    }
    b2FixtureDef fd;
    fd.friction = std::max(0.0f, c.def.friction);
    fd.restitution = std::max(0.0f, c.def.bounciness);
    fd.density = std::max(0.0f, c.def.density);
    fd.isSensor = c.def.isTrigger;
    // Layer filtering is done by the contact filter over the full 32-layer matrix.
    fd.userData.pointer = PackCollider(id);
    auto add = [&](const b2Shape& shape) {
      fd.shape = &shape;
      c.fixtures.push_back(c.b2body->CreateFixture(&fd));
    };
    for (const auto& s : shapes.polygons) add(s);
    for (const auto& s : shapes.circles) add(s);
    for (const auto& s : shapes.edges) add(s);
  }

  void DestroyFixtures(ColliderRec& c) {
    for (b2Fixture* f : c.fixtures) c.b2body->DestroyFixture(f);
    c.fixtures.clear();
  }

  void AfterFixtureChange(ColliderRec& c) {
    triggersDirty = true;
    if (BodyRec* r = bodies.Get(c.body)) {
      ApplyMass(*r);
      RefreshSoftJoints(*r);
    }
  }

  ColliderRec* Collider(ColliderId id, const char* what) {
    ColliderRec* c = colliders.Get(id);
    if (!c) Log::Warning(std::string("PhysicsWorld2D: ") + what + " on a removed or unknown collider");
    return c;
  }

  void RemoveColliderNow(ColliderId id) {
    ColliderRec* c = colliders.Get(id);
    if (!c) return;
    EndPairsOf(id);
    DestroyFixtures(*c);
    if (c->ownsHolder) {
      world.DestroyBody(c->b2body);
    } else if (BodyRec* r = bodies.Get(c->body)) {
      std::erase(r->colliders, id);
      ApplyMass(*r);
      RefreshSoftJoints(*r);
    }
    colliders.Remove(id);
    triggersDirty = true;
  }

  // --- joints ---------------------------------------------------------------------------------------

  bool ResolveJointBodies(BodyId a, BodyId b, b2Body*& outA, b2Body*& outB) {
    BodyRec* rb = bodies.Get(b);
    BodyRec* ra = bodies.Get(a);
    if (!rb || (a && !ra) || ra == rb) {
      Log::Warning("PhysicsWorld2D: joint needs a live bodyB and a different (or no) bodyA");
      return false;
    }
    outA = ra ? ra->body : ground;
    outB = rb->body;
    return true;
  }

  JointId AddJoint(b2JointDef& jd, JointKind kind, BodyId a, BodyId b, float frequency, float damping) {
    JointRec rec;
    rec.joint = world.CreateJoint(&jd);
    rec.kind = kind;
    rec.bodyA = a;
    rec.bodyB = b;
    rec.frequency = frequency;
    rec.dampingRatio = damping;
    const JointId id = joints.Add(rec);
    if (BodyRec* ra = bodies.Get(a)) ra->joints.push_back(id);
    if (BodyRec* rb = bodies.Get(b)) rb->joints.push_back(id);
    return id;
  }

  void DestroyJointNow(JointId id) {
    JointRec* j = joints.Get(id);
    if (!j) return;
    world.DestroyJoint(j->joint);
    if (BodyRec* ra = bodies.Get(j->bodyA)) std::erase(ra->joints, id);
    if (BodyRec* rb = bodies.Get(j->bodyB)) std::erase(rb->joints, id);
    joints.Remove(id);
  }

  // --- queries --------------------------------------------------------------------------------------

  bool Accepts(const ColliderRec& c, const QueryFilter& filter) const {
    if (!((filter.layerMask >> c.def.layer) & 1u)) return false;
    const bool triggers = filter.hitTriggers < 0 ? queriesHitTriggers : filter.hitTriggers > 0;
    return triggers || !c.def.isTrigger;
  }

  OverlapHit HitFor(ColliderId id, const ColliderRec& c) const {
    return OverlapHit{id, c.def.userData, c.body};
  }

  template <class Test>
  std::vector<OverlapHit> Overlap(const b2AABB& box, const QueryFilter& filter, Test&& test) {
    std::vector<std::pair<uint64_t, OverlapHit>> found;
    auto visit = [&](b2Fixture* fixture) {
      const ColliderId id = ColliderOf(fixture);
      const ColliderRec* c = colliders.Get(id);
      if (!c || !Accepts(*c, filter)) return true;
      for (const auto& f : found) {
        if (f.second.collider == id) return true;
      }
      if (test(fixture)) found.emplace_back(c->serial, HitFor(id, *c));
      return true;
    };
    QueryAdapter<decltype(visit)> adapter(visit);
    world.QueryAABB(&adapter, box);
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<OverlapHit> hits;
    hits.reserve(found.size());
    for (auto& f : found) hits.push_back(f.second);
    return hits;
  }

  std::vector<OverlapHit> OverlapShape(const b2Shape& shape, const QueryFilter& filter) {
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    shape.ComputeAABB(&box, identity, 0);
    return Overlap(box, filter, [&](b2Fixture* fixture) {
      for (int32 child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
        if (b2TestOverlap(&shape, 0, fixture->GetShape(), child, identity,
                          fixture->GetBody()->GetTransform())) {
          return true;
        }
      }
      return false;
    });
  }

  std::optional<OverlapHit> Top(const std::vector<OverlapHit>& hits, const DrawOrderFn& drawOrder) const {
    if (hits.empty()) return std::nullopt;
    if (!drawOrder) return hits.back();  // sorted by creation: the newest
    size_t best = 0;
    DrawOrder bestKey = drawOrder(hits[0].collider, hits[0].userData);
    for (size_t i = 1; i < hits.size(); ++i) {
      const DrawOrder key = drawOrder(hits[i].collider, hits[i].userData);
      if (!(key < bestKey)) {  // ties go to the newer collider
        best = i;
        bestKey = key;
      }
    }
    return hits[best];
  }

  std::optional<RaycastHit> Cast(const b2Shape& shape, Vec2 direction, float maxDistance,
                                 const QueryFilter& filter) {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance >= 0.0f)) return std::nullopt;
    const Vec2 dir = direction / length;
    const float distance = std::min(maxDistance, kMaxQueryDistance);
    const b2Vec2 translation = ToB2(dir * distance);
    b2Transform identity;
    identity.SetIdentity();
    b2AABB start, end;
    shape.ComputeAABB(&start, identity, 0);
    end.lowerBound = start.lowerBound + translation;
    end.upperBound = start.upperBound + translation;
    b2AABB swept;
    swept.Combine(start, end);

    std::optional<RaycastHit> best;
    std::optional<uint64_t> bestSerial;
    auto consider = [&](ColliderId id, const ColliderRec& c, float lambda, b2Vec2 point, b2Vec2 normal) {
      const float d = lambda * distance;
      if (best && (d > best->distance || (d == best->distance && c.serial > *bestSerial))) return;
      best = RaycastHit{id, c.def.userData, c.body, FromB2(point), FromB2(normal), d, lambda};
      bestSerial = c.serial;
    };
    b2Vec2 startCenter = 0.5f * (start.lowerBound + start.upperBound);
    auto visit = [&](b2Fixture* fixture) {
      const ColliderId id = ColliderOf(fixture);
      const ColliderRec* c = colliders.Get(id);
      if (!c || !Accepts(*c, filter)) return true;
      const b2Transform& xf = fixture->GetBody()->GetTransform();
      for (int32 child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
        if (b2TestOverlap(&shape, 0, fixture->GetShape(), child, identity, xf)) {
          consider(id, *c, 0.0f, startCenter, ToB2(-dir));
          continue;
        }
        b2ShapeCastInput input;
        input.proxyA.Set(fixture->GetShape(), child);
        input.proxyB.Set(&shape, 0);
        input.transformA = xf;
        input.transformB = identity;
        input.translationB = translation;
        b2ShapeCastOutput output;
        if (b2ShapeCast(&output, &input)) {
          b2Vec2 normal = output.normal;
          if (b2Dot(normal, ToB2(dir)) > 0.0f) normal = -normal;  // face the caster
          consider(id, *c, output.lambda, output.point, normal);
        }
      }
      return true;
    };
    QueryAdapter<decltype(visit)> adapter(visit);
    world.QueryAABB(&adapter, swept);
    return best;
  }
};

// ====================================================================================================

PhysicsWorld2D::PhysicsWorld2D() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld2D::~PhysicsWorld2D() = default;

void PhysicsWorld2D::SetGravity(Vec2 gravity) { impl_->world.SetGravity(ToB2(gravity)); }
Vec2 PhysicsWorld2D::Gravity() const { return FromB2(impl_->world.GetGravity()); }
void PhysicsWorld2D::SetQueriesHitTriggers(bool hit) { impl_->queriesHitTriggers = hit; }
bool PhysicsWorld2D::QueriesHitTriggers() const { return impl_->queriesHitTriggers; }

void PhysicsWorld2D::SetIterations(int velocityIterations, int positionIterations) {
  impl_->velocityIterations = std::max(1, velocityIterations);
  impl_->positionIterations = std::max(1, positionIterations);
}

void PhysicsWorld2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
    Log::Warning("PhysicsWorld2D: IgnoreLayerCollision with a layer outside 0-31");
    return;
  }
  auto& masks = impl_->layerMasks;
  const uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
  if (ignore) {
    masks[layerA] &= ~bitB;
    masks[layerB] &= ~bitA;
  } else {
    masks[layerA] |= bitB;
    masks[layerB] |= bitA;
  }
  // Existing contacts between the layers are re-filtered at the next step.
  impl_->colliders.ForEach([&](ColliderId, Impl::ColliderRec& c) {
    if (c.def.layer != layerA && c.def.layer != layerB) return;
    for (b2Fixture* f : c.fixtures) f->Refilter();
  });
}

bool PhysicsWorld2D::GetIgnoreLayerCollision(int layerA, int layerB) const {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
  return !impl_->LayersPair(layerA, layerB);
}

uint32_t PhysicsWorld2D::LayerCollisionMask(int layer) const {
  return ValidLayer(layer) ? impl_->layerMasks[layer] : 0u;
}

const std::vector<ContactEvent>& PhysicsWorld2D::Step(float dt) {
  Impl& w = *impl_;
  if (!(dt > 0.0f)) {
    Log::Warning("PhysicsWorld2D: Step needs a positive dt");
    w.events.clear();
    return w.events;
  }
  // Moves requested since the last step become velocities for this one.
  struct Saved {
    BodyId id;
    b2Vec2 velocity;
    float angularVelocity;
  };
  std::vector<Saved> saved;
  for (BodyId id : w.movers) {
    Impl::BodyRec* r = w.bodies.Get(id);
    if (!r || !r->moving) continue;
    b2Body* b = r->body;
    saved.push_back({id, b->GetLinearVelocity(), b->GetAngularVelocity()});
    if (r->hasMoveTarget) b->SetLinearVelocity((1.0f / dt) * (ToB2(r->moveTarget) - b->GetPosition()));
    if (r->hasRotationTarget) b->SetAngularVelocity((r->rotationTarget - b->GetAngle()) / dt);
    b->SetAwake(true);
  }

  w.world.Step(dt, w.velocityIterations, w.positionIterations);

  for (const Saved& s : saved) {
    Impl::BodyRec* r = w.bodies.Get(s.id);
    if (!r) continue;
    b2Body* b = r->body;
    if (b->GetType() == b2_kinematicBody) {
      // Land exactly on the target; a kinematic body is not pushed off it.
      b->SetTransform(r->hasMoveTarget ? ToB2(r->moveTarget) : b->GetPosition(),
                      r->hasRotationTarget ? r->rotationTarget : b->GetAngle());
    }
    b->SetLinearVelocity(s.velocity);
    b->SetAngularVelocity(s.angularVelocity);
    r->moving = r->hasMoveTarget = r->hasRotationTarget = false;
  }
  w.movers.clear();

  ++w.stepIndex;
  w.DetectNonDynamicTriggers();
  w.BuildEvents();
  return w.events;
}

const std::vector<ContactEvent>& PhysicsWorld2D::Events() const { return impl_->events; }

// --- bodies -----------------------------------------------------------------------------------------

BodyId PhysicsWorld2D::CreateBody(const BodyDef& def) {
  Impl& w = *impl_;
  b2BodyDef bd;
  bd.type = ToB2(def.type);
  bd.position = ToB2(def.position);
  bd.angle = def.angle * kDeg2Rad;
  bd.linearVelocity = ToB2(def.velocity);
  bd.angularVelocity = def.angularVelocity * kDeg2Rad;
  bd.gravityScale = def.gravityScale;
  bd.linearDamping = std::max(0.0f, def.linearDrag);
  bd.angularDamping = std::max(0.0f, def.angularDrag);
  bd.enabled = def.simulated;
  bd.bullet = def.continuous;
  Impl::BodyRec rec;
  rec.body = w.world.CreateBody(&bd);
  rec.useAutoMass = def.useAutoMass;
  rec.mass = def.mass;
  rec.constraints = def.constraints;
  rec.userData = def.userData;
  const BodyId id = w.bodies.Add(std::move(rec));
  Impl::BodyRec& r = *w.bodies.Get(id);
  w.ApplyConstraints(r);
  return id;
}

void PhysicsWorld2D::DestroyBody(BodyId body) {
  Impl& w = *impl_;
  Impl::BodyRec* r = w.bodies.Get(body);
  if (!r) return;
  for (ColliderId c : std::vector<ColliderId>(r->colliders)) w.RemoveColliderNow(c);
  for (JointId j : std::vector<JointId>(r->joints)) w.DestroyJointNow(j);
  if (r->constraintJoint) w.world.DestroyJoint(r->constraintJoint);
  w.world.DestroyBody(r->body);
  w.bodies.Remove(body);
}

bool PhysicsWorld2D::IsValid(BodyId body) const { return impl_->bodies.Get(body) != nullptr; }

BodyType PhysicsWorld2D::GetBodyType(BodyId body) const {
  const Impl::BodyRec* r = impl_->bodies.Get(body);
  return r ? FromB2(r->body->GetType()) : BodyType::Static;
}

void PhysicsWorld2D::SetBodyType(BodyId body, BodyType type) {
  Impl::BodyRec* r = impl_->Body(body, "SetBodyType");
  if (!r || r->body->GetType() == ToB2(type)) return;
  r->body->SetType(ToB2(type));
  impl_->RequestNewContacts(*r->body);
  impl_->ApplyConstraints(*r);
  impl_->RefreshSoftJoints(*r);
  r->body->SetAwake(true);
  impl_->triggersDirty = true;
}

Vec2 PhysicsWorld2D::GetPosition(BodyId body) const {
  const Impl::BodyRec* r = impl_->bodies.Get(body);
  return r ? FromB2(r->body->GetPosition()) : Vec2{0.0f, 0.0f};
}

float PhysicsWorld2D::GetAngle(BodyId body) const {
  const Impl::BodyRec* r = impl_->bodies.Get(body);
  return r ? r->body->GetAngle() * kRad2Deg : 0.0f;
}

void PhysicsWorld2D::SetPose(BodyId body, Vec2 position, float angleDegrees) {
  if (Impl::BodyRec* r = impl_->Body(body, "SetPose"))
    impl_->Teleport(*r, ToB2(position), angleDegrees * kDeg2Rad);
}

void PhysicsWorld2D::SetPosition(BodyId body, Vec2 position) {
  if (Impl::BodyRec* r = impl_->Body(body, "SetPosition"))
    impl_->Teleport(*r, ToB2(position), r->body->GetAngle());
}

void PhysicsWorld2D::SetAngle(BodyId body, float angleDegrees) {
  if (Impl::BodyRec* r = impl_->Body(body, "SetAngle")) {
    impl_->Teleport(*r, r->body->GetPosition(), angleDegrees * kDeg2Rad);
  }
}

Vec2 PhysicsWorld2D::GetVelocity(BodyId body) const {
  const Impl::BodyRec* r = impl_->bodies.Get(body);
  return r ? FromB2(r->body->GetLinearVelocity()) : Vec2{0.0f, 0.0f};
}

void PhysicsWorld2D::SetVelocity(BodyId body, Vec2 velocity) {
  if (Impl::BodyRec* r = impl_->Body(body, "SetVelocity")) r->body->SetLinearVelocity(ToB2(velocity));
}

float PhysicsWorld2D::GetAngularVelocity(BodyId body) const {
  const Impl::BodyRec* r = impl_->bodies.Get(body);
  return r ? r->body->GetAngularVelocity() * kRad2Deg : 0.0f;
}

void PhysicsWorld2D::SetAngularVelocity(BodyId body, float degreesPerSecond) {
  if (Impl::BodyRec* r = impl_->Body(body, "SetAngularVelocity")) {
    r->body->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
  }
}

float PhysicsWorld2D::GetMass(BodyId body) const {
  const Impl::BodyRec* r = impl_->bodies.Get(body);
  return r ? r->body->GetMass() : 0.0f;
}

void PhysicsWorld2D::SetMass(BodyId body, float mass) {
  Impl::BodyRec* r = impl_->Body(body, "SetMass");
  if (!r) return;
  if (!(mass > 0.0f)) {
    Log::Warning("PhysicsWorld2D: mass must be positive; keeping " + std::to_string(r->mass));
    return;
  }
  r->mass = mass;
  r->useAutoMass = false;
  impl_->ApplyMass(*r);
  impl_->RefreshSoftJoints(*r);
}

void PhysicsWorld2D::SetUseAutoMass(BodyId body, bool useAutoMass) {
  Impl::BodyRec* r = impl_->Body(body, "SetUseAutoMass");
  if (!r) return;
  r->useAutoMass = useAutoMass;
  impl_->ApplyMass(*r);
  impl_->RefreshSoftJoints(*r);
}

Vec2 PhysicsWorld2D::GetWorldCenterOfMass(BodyId body) const {
  const Impl::BodyRec* r = impl_->bodies.Get(body);
  return r ? FromB2(r->body->GetWorldCenter()) : Vec2{0.0f, 0.0f};
}

void PhysicsWorld2D::SetGravityScale(BodyId body, float scale) {
  if (Impl::BodyRec* r = impl_->Body(body, "SetGravityScale")) {
    r->body->SetGravityScale(scale);
    r->body->SetAwake(true);
  }
}

float PhysicsWorld2D::GetGravityScale(BodyId body) const {
  const Impl::BodyRec* r = impl_->bodies.Get(body);
  return r ? r->body->GetGravityScale() : 0.0f;
}

void PhysicsWorld2D::SetDrag(BodyId body, float linearDrag, float angularDrag) {
  if (Impl::BodyRec* r = impl_->Body(body, "SetDrag")) {
    r->body->SetLinearDamping(std::max(0.0f, linearDrag));
    r->body->SetAngularDamping(std::max(0.0f, angularDrag));
  }
}

void PhysicsWorld2D::SetConstraints(BodyId body, uint32_t constraints) {
  Impl::BodyRec* r = impl_->Body(body, "SetConstraints");
  if (!r) return;
  r->constraints = constraints & kFreezeAll;
  impl_->ApplyConstraints(*r);
  impl_->RefreshSoftJoints(*r);
}

uint32_t PhysicsWorld2D::GetConstraints(BodyId body) const {
  const Impl::BodyRec* r = impl_->bodies.Get(body);
  return r ? r->constraints : 0u;
}

void PhysicsWorld2D::SetSimulated(BodyId body, bool simulated) {
  Impl::BodyRec* r = impl_->Body(body, "SetSimulated");
  if (!r || r->body->IsEnabled() == simulated) return;
  if (!simulated) {
    for (ColliderId c : r->colliders) impl_->EndPairsOf(c);
  }
  r->body->SetEnabled(simulated);
  if (simulated) impl_->RequestNewContacts(*r->body);
  impl_->triggersDirty = true;
}

bool PhysicsWorld2D::IsSimulated(BodyId body) const {
  const Impl::BodyRec* r = impl_->bodies.Get(body);
  return r && r->body->IsEnabled();
}

bool PhysicsWorld2D::IsAwake(BodyId body) const {
  const Impl::BodyRec* r = impl_->bodies.Get(body);
  return r && r->body->IsAwake();
}

void PhysicsWorld2D::WakeUp(BodyId body) {
  if (Impl::BodyRec* r = impl_->Body(body, "WakeUp")) r->body->SetAwake(true);
}

void PhysicsWorld2D::MovePosition(BodyId body, Vec2 target) {
  Impl::BodyRec* r = impl_->Body(body, "MovePosition");
  if (!r || r->body->GetType() == b2_staticBody) return;
  if (!r->moving) impl_->movers.push_back(body);
  r->moving = r->hasMoveTarget = true;
  r->moveTarget = target;
}

void PhysicsWorld2D::MoveRotation(BodyId body, float angleDegrees) {
  Impl::BodyRec* r = impl_->Body(body, "MoveRotation");
  if (!r || r->body->GetType() == b2_staticBody) return;
  if (!r->moving) impl_->movers.push_back(body);
  r->moving = r->hasRotationTarget = true;
  r->rotationTarget = angleDegrees * kDeg2Rad;
}

void PhysicsWorld2D::AddForce(BodyId body, Vec2 force, ForceMode mode) {
  Impl::BodyRec* r = impl_->Body(body, "AddForce");
  if (!r) return;
  if (mode == ForceMode::Impulse) {
    r->body->ApplyLinearImpulseToCenter(ToB2(force), true);
  } else {
    r->body->ApplyForceToCenter(ToB2(force), true);
  }
}

void PhysicsWorld2D::AddForceAtPosition(BodyId body, Vec2 force, Vec2 worldPoint, ForceMode mode) {
  Impl::BodyRec* r = impl_->Body(body, "AddForceAtPosition");
  if (!r) return;
  if (mode == ForceMode::Impulse) {
    r->body->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
  } else {
    r->body->ApplyForce(ToB2(force), ToB2(worldPoint), true);
  }
}

void PhysicsWorld2D::AddTorque(BodyId body, float torque, ForceMode mode) {
  Impl::BodyRec* r = impl_->Body(body, "AddTorque");
  if (!r) return;
  if (mode == ForceMode::Impulse) {
    r->body->ApplyAngularImpulse(torque, true);
  } else {
    r->body->ApplyTorque(torque, true);
  }
}

std::vector<ColliderId> PhysicsWorld2D::BodyColliders(BodyId body) const {
  const Impl::BodyRec* r = impl_->bodies.Get(body);
  return r ? r->colliders : std::vector<ColliderId>{};
}

size_t PhysicsWorld2D::BodyCount() const { return impl_->bodies.Count(); }
size_t PhysicsWorld2D::ColliderCount() const { return impl_->colliders.Count(); }

// --- colliders --------------------------------------------------------------------------------------

ColliderId PhysicsWorld2D::AddCollider(BodyId body, const ColliderDef& def, Vec2 position,
                                       float angleDegrees) {
  Impl& w = *impl_;
  Impl::ColliderRec rec;
  rec.def = def;
  if (!ValidLayer(def.layer)) {
    Log::Warning("PhysicsWorld2D: collider layer " + std::to_string(def.layer) + " is outside 0-31; using 0");
    rec.def.layer = 0;
  }
  rec.serial = w.nextSerial++;
  if (body) {
    Impl::BodyRec* r = w.Body(body, "AddCollider");
    if (!r) return {};
    rec.body = body;
    rec.b2body = r->body;
  } else {
    // Kinematic so that it pairs with dynamic bodies and stays where its transform puts it.
    b2BodyDef bd;
    bd.type = b2_kinematicBody;
    bd.position = ToB2(position);
    bd.angle = angleDegrees * kDeg2Rad;
    rec.b2body = w.world.CreateBody(&bd);
    rec.ownsHolder = true;
  }
  const ColliderId id = w.colliders.Add(std::move(rec));
  Impl::ColliderRec& c = *w.colliders.Get(id);
  if (Impl::BodyRec* r = w.bodies.Get(body)) r->colliders.push_back(id);
  w.CreateFixtures(id, c);
  w.AfterFixtureChange(c);
  return id;
}

void PhysicsWorld2D::RemoveCollider(ColliderId collider) { impl_->RemoveColliderNow(collider); }

bool PhysicsWorld2D::IsValid(ColliderId collider) const { return impl_->colliders.Get(collider) != nullptr; }

const ColliderDef* PhysicsWorld2D::GetColliderDef(ColliderId collider) const {
  const Impl::ColliderRec* c = impl_->colliders.Get(collider);
  return c ? &c->def : nullptr;
}

BodyId PhysicsWorld2D::GetColliderBody(ColliderId collider) const {
  const Impl::ColliderRec* c = impl_->colliders.Get(collider);
  return c ? c->body : BodyId{};
}

void PhysicsWorld2D::SetColliderPose(ColliderId collider, Vec2 position, float angleDegrees) {
  Impl::ColliderRec* c = impl_->Collider(collider, "SetColliderPose");
  if (!c || !c->ownsHolder) return;
  const b2Vec2 p = ToB2(position);
  const float a = angleDegrees * kDeg2Rad;
  const b2Transform& xf = c->b2body->GetTransform();
  if (xf.p == p && c->b2body->GetAngle() == a) return;
  c->b2body->SetTransform(p, a);
  c->b2body->SetAwake(true);
}

void PhysicsWorld2D::SetColliderEnabled(ColliderId collider, bool enabled) {
  Impl::ColliderRec* c = impl_->Collider(collider, "SetColliderEnabled");
  if (!c || c->def.enabled == enabled) return;
  c->def.enabled = enabled;
  if (enabled) {
    impl_->CreateFixtures(collider, *c);
  } else {
    impl_->EndPairsOf(collider);
    impl_->DestroyFixtures(*c);
  }
  impl_->AfterFixtureChange(*c);
}

void PhysicsWorld2D::SetColliderTrigger(ColliderId collider, bool isTrigger) {
  Impl::ColliderRec* c = impl_->Collider(collider, "SetColliderTrigger");
  if (!c || c->def.isTrigger == isTrigger) return;
  // A pair changes kind, so it ends and begins again as the other kind.
  impl_->EndPairsOf(collider);
  impl_->DestroyFixtures(*c);
  c->def.isTrigger = isTrigger;
  impl_->CreateFixtures(collider, *c);
  impl_->AfterFixtureChange(*c);
}

void PhysicsWorld2D::SetColliderLayer(ColliderId collider, int layer) {
  Impl::ColliderRec* c = impl_->Collider(collider, "SetColliderLayer");
  if (!c) return;
  if (!ValidLayer(layer)) {
    Log::Warning("PhysicsWorld2D: collider layer " + std::to_string(layer) + " is outside 0-31; ignored");
    return;
  }
  c->def.layer = layer;
  for (b2Fixture* f : c->fixtures) f->Refilter();
}

void PhysicsWorld2D::SetColliderMaterial(ColliderId collider, float friction, float bounciness) {
  Impl::ColliderRec* c = impl_->Collider(collider, "SetColliderMaterial");
  if (!c) return;
  c->def.friction = std::max(0.0f, friction);
  c->def.bounciness = std::max(0.0f, bounciness);
  for (b2Fixture* f : c->fixtures) {
    f->SetFriction(c->def.friction);
    f->SetRestitution(c->def.bounciness);
  }
  // Touching contacts keep their mixed values unless refreshed.
  for (b2ContactEdge* e = c->b2body->GetContactList(); e; e = e->next) {
    e->contact->ResetFriction();
    e->contact->ResetRestitution();
  }
}

void PhysicsWorld2D::SetColliderShape(ColliderId collider, const ColliderDef& def) {
  Impl::ColliderRec* c = impl_->Collider(collider, "SetColliderShape");
  if (!c) return;
  impl_->DestroyFixtures(*c);
  c->def.shape = def.shape;
  c->def.offset = def.offset;
  c->def.angle = def.angle;
  c->def.size = def.size;
  c->def.radius = def.radius;
  c->def.edgeRadius = def.edgeRadius;
  c->def.direction = def.direction;
  c->def.points = def.points;
  c->def.density = def.density;
  impl_->CreateFixtures(collider, *c);
  impl_->AfterFixtureChange(*c);
}

Rect PhysicsWorld2D::GetColliderBounds(ColliderId collider) const {
  const Impl::ColliderRec* c = impl_->colliders.Get(collider);
  if (!c || c->fixtures.empty()) return {};
  b2AABB box;
  box.lowerBound.SetZero();
  box.upperBound.SetZero();
  bool first = true;
  for (const b2Fixture* f : c->fixtures) {
    for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
      b2AABB piece;
      f->GetShape()->ComputeAABB(&piece, c->b2body->GetTransform(), child);
      if (first) {
        box = piece;
        first = false;
      } else {
        box.Combine(piece);
      }
    }
  }
  return Rect(box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x,
              box.upperBound.y - box.lowerBound.y);
}

bool PhysicsWorld2D::ColliderContainsPoint(ColliderId collider, Vec2 point) const {
  const Impl::ColliderRec* c = impl_->colliders.Get(collider);
  if (!c) return false;
  for (const b2Fixture* f : c->fixtures) {
    if (f->TestPoint(ToB2(point))) return true;
  }
  return false;
}

bool PhysicsWorld2D::IsTouching(ColliderId a, ColliderId b) const {
  const Impl& w = *impl_;
  if (!w.colliders.Get(a) || !w.colliders.Get(b)) return false;
  auto it = w.pairByKey.find(Impl::PairKey(a, b));
  if (it == w.pairByKey.end()) return false;
  const Impl::Pair& p = w.pairs[it->second];
  return !p.ended && (!p.contacts.empty() || (p.custom && p.customStamp == w.stepIndex));
}

// --- joints -----------------------------------------------------------------------------------------

JointId PhysicsWorld2D::CreateWheelJoint(const WheelJointDef& def) {
  Impl& w = *impl_;
  b2Body *a, *b;
  if (!w.ResolveJointBodies(def.bodyA, def.bodyB, a, b)) return {};
  b2WheelJointDef jd;
  jd.bodyA = a;
  jd.bodyB = b;
  jd.localAnchorA = ToB2(def.anchorA);
  jd.localAnchorB = ToB2(def.anchorB);
  jd.localAxisA = ToB2(Direction(def.suspensionAngle));
  jd.enableMotor = def.useMotor;
  jd.motorSpeed = def.motorSpeed * kDeg2Rad;
  jd.maxMotorTorque = std::max(0.0f, def.maxMotorTorque);
  jd.collideConnected = def.collideConnected;
  if (def.frequency > 0.0f)
    b2LinearStiffness(jd.stiffness, jd.damping, def.frequency, def.dampingRatio, a, b);
  return w.AddJoint(jd, JointKind::Wheel, def.bodyA, def.bodyB, def.frequency, def.dampingRatio);
}

JointId PhysicsWorld2D::CreateHingeJoint(const HingeJointDef& def) {
  Impl& w = *impl_;
  b2Body *a, *b;
  if (!w.ResolveJointBodies(def.bodyA, def.bodyB, a, b)) return {};
  b2RevoluteJointDef jd;
  jd.bodyA = a;
  jd.bodyB = b;
  jd.localAnchorA = ToB2(def.anchorA);
  jd.localAnchorB = ToB2(def.anchorB);
  jd.referenceAngle = b->GetAngle() - a->GetAngle();
  jd.enableLimit = def.useLimits;
  jd.lowerAngle = std::min(def.lowerAngle, def.upperAngle) * kDeg2Rad;
  jd.upperAngle = std::max(def.lowerAngle, def.upperAngle) * kDeg2Rad;
  jd.enableMotor = def.useMotor;
  jd.motorSpeed = def.motorSpeed * kDeg2Rad;
  jd.maxMotorTorque = std::max(0.0f, def.maxMotorTorque);
  jd.collideConnected = def.collideConnected;
  return w.AddJoint(jd, JointKind::Hinge, def.bodyA, def.bodyB, 0.0f, 0.0f);
}

JointId PhysicsWorld2D::CreateFixedJoint(const FixedJointDef& def) {
  Impl& w = *impl_;
  b2Body *a, *b;
  if (!w.ResolveJointBodies(def.bodyA, def.bodyB, a, b)) return {};
  b2WeldJointDef jd;
  jd.bodyA = a;
  jd.bodyB = b;
  jd.localAnchorA = ToB2(def.anchorA);
  jd.localAnchorB = ToB2(def.anchorB);
  jd.referenceAngle = b->GetAngle() - a->GetAngle();
  jd.collideConnected = def.collideConnected;
  if (def.frequency > 0.0f)
    b2AngularStiffness(jd.stiffness, jd.damping, def.frequency, def.dampingRatio, a, b);
  return w.AddJoint(jd, JointKind::Fixed, def.bodyA, def.bodyB, def.frequency, def.dampingRatio);
}

JointId PhysicsWorld2D::CreateDistanceJoint(const DistanceJointDef& def) {
  Impl& w = *impl_;
  b2Body *a, *b;
  if (!w.ResolveJointBodies(def.bodyA, def.bodyB, a, b)) return {};
  b2DistanceJointDef jd;
  jd.bodyA = a;
  jd.bodyB = b;
  jd.localAnchorA = ToB2(def.anchorA);
  jd.localAnchorB = ToB2(def.anchorB);
  const float current = b2Distance(a->GetWorldPoint(jd.localAnchorA), b->GetWorldPoint(jd.localAnchorB));
  jd.length = std::max(b2_linearSlop, def.distance < 0.0f ? current : def.distance);
  jd.maxLength = jd.length;
  jd.minLength = def.maxDistanceOnly ? 0.0f : jd.length;
  jd.collideConnected = def.collideConnected;
  return w.AddJoint(jd, JointKind::Distance, def.bodyA, def.bodyB, 0.0f, 0.0f);
}

JointId PhysicsWorld2D::CreateSliderJoint(const SliderJointDef& def) {
  Impl& w = *impl_;
  b2Body *a, *b;
  if (!w.ResolveJointBodies(def.bodyA, def.bodyB, a, b)) return {};
  b2PrismaticJointDef jd;
  jd.bodyA = a;
  jd.bodyB = b;
  jd.localAnchorA = ToB2(def.anchorA);
  jd.localAnchorB = ToB2(def.anchorB);
  jd.localAxisA = ToB2(Direction(def.angle));
  jd.referenceAngle = b->GetAngle() - a->GetAngle();
  jd.enableLimit = def.useLimits;
  jd.lowerTranslation = std::min(def.lowerTranslation, def.upperTranslation);
  jd.upperTranslation = std::max(def.lowerTranslation, def.upperTranslation);
  jd.enableMotor = def.useMotor;
  jd.motorSpeed = def.motorSpeed;
  jd.maxMotorForce = std::max(0.0f, def.maxMotorForce);
  jd.collideConnected = def.collideConnected;
  return w.AddJoint(jd, JointKind::Slider, def.bodyA, def.bodyB, 0.0f, 0.0f);
}

void PhysicsWorld2D::DestroyJoint(JointId joint) { impl_->DestroyJointNow(joint); }

bool PhysicsWorld2D::IsValid(JointId joint) const { return impl_->joints.Get(joint) != nullptr; }

void PhysicsWorld2D::SetJointMotor(JointId joint, bool useMotor, float speed, float maxTorqueOrForce) {
  Impl::JointRec* j = impl_->joints.Get(joint);
  if (!j) {
    Log::Warning("PhysicsWorld2D: SetJointMotor on a removed or unknown joint");
    return;
  }
  const float limit = std::max(0.0f, maxTorqueOrForce);
  switch (j->kind) {
    case JointKind::Wheel: {
      auto* wj = static_cast<b2WheelJoint*>(j->joint);
      wj->EnableMotor(useMotor);
      wj->SetMotorSpeed(speed * kDeg2Rad);
      wj->SetMaxMotorTorque(limit);
      break;
    }
    case JointKind::Hinge: {
      auto* rj = static_cast<b2RevoluteJoint*>(j->joint);
      rj->EnableMotor(useMotor);
      rj->SetMotorSpeed(speed * kDeg2Rad);
      rj->SetMaxMotorTorque(limit);
      break;
    }
    case JointKind::Slider: {
      auto* pj = static_cast<b2PrismaticJoint*>(j->joint);
      pj->EnableMotor(useMotor);
      pj->SetMotorSpeed(speed);
      pj->SetMaxMotorForce(limit);
      break;
    }
    default:
      Log::Warning("PhysicsWorld2D: SetJointMotor on a joint without a motor");
      return;
  }
  j->joint->GetBodyA()->SetAwake(true);
  j->joint->GetBodyB()->SetAwake(true);
}

void PhysicsWorld2D::SetWheelSuspension(JointId joint, float frequency, float dampingRatio) {
  Impl::JointRec* j = impl_->joints.Get(joint);
  if (!j || j->kind != JointKind::Wheel) {
    Log::Warning("PhysicsWorld2D: SetWheelSuspension needs a wheel joint");
    return;
  }
  j->frequency = std::max(0.0f, frequency);
  j->dampingRatio = std::max(0.0f, dampingRatio);
  float stiffness = 0.0f, damping = 0.0f;
  if (j->frequency > 0.0f) {
    b2LinearStiffness(stiffness, damping, j->frequency, j->dampingRatio, j->joint->GetBodyA(),
                      j->joint->GetBodyB());
  }
  auto* wj = static_cast<b2WheelJoint*>(j->joint);
  wj->SetStiffness(stiffness);
  wj->SetDamping(damping);
}

void PhysicsWorld2D::SetHingeLimits(JointId joint, bool useLimits, float lowerDegrees, float upperDegrees) {
  Impl::JointRec* j = impl_->joints.Get(joint);
  if (!j || j->kind != JointKind::Hinge) {
    Log::Warning("PhysicsWorld2D: SetHingeLimits needs a hinge joint");
    return;
  }
  auto* rj = static_cast<b2RevoluteJoint*>(j->joint);
  rj->EnableLimit(useLimits);
  rj->SetLimits(std::min(lowerDegrees, upperDegrees) * kDeg2Rad,
                std::max(lowerDegrees, upperDegrees) * kDeg2Rad);
}

float PhysicsWorld2D::GetJointAngle(JointId joint) const {
  const Impl::JointRec* j = impl_->joints.Get(joint);
  if (!j) return 0.0f;
  if (j->kind == JointKind::Hinge) return static_cast<b2RevoluteJoint*>(j->joint)->GetJointAngle() * kRad2Deg;
  if (j->kind == JointKind::Wheel) return static_cast<b2WheelJoint*>(j->joint)->GetJointAngle() * kRad2Deg;
  return 0.0f;
}

float PhysicsWorld2D::GetJointSpeed(JointId joint) const {
  const Impl::JointRec* j = impl_->joints.Get(joint);
  if (!j) return 0.0f;
  switch (j->kind) {
    case JointKind::Wheel:
      return static_cast<b2WheelJoint*>(j->joint)->GetJointAngularSpeed() * kRad2Deg;
    case JointKind::Hinge:
      return static_cast<b2RevoluteJoint*>(j->joint)->GetJointSpeed() * kRad2Deg;
    case JointKind::Slider:
      return static_cast<b2PrismaticJoint*>(j->joint)->GetJointSpeed();
    default:
      return 0.0f;
  }
}

Vec2 PhysicsWorld2D::GetJointReactionForce(JointId joint, float dt) const {
  const Impl::JointRec* j = impl_->joints.Get(joint);
  if (!j || !(dt > 0.0f)) return {0.0f, 0.0f};
  return FromB2(j->joint->GetReactionForce(1.0f / dt));
}

// --- queries ----------------------------------------------------------------------------------------

std::vector<RaycastHit> PhysicsWorld2D::RaycastAll(Vec2 origin, Vec2 direction, float maxDistance,
                                                   const QueryFilter& filter) const {
  Impl& w = *impl_;
  const float length = glm::length(direction);
  if (!(length > 0.0f) || !(maxDistance > 0.0f)) return {};
  const Vec2 dir = direction / length;
  const float distance = std::min(maxDistance, kMaxQueryDistance);
  std::vector<std::pair<uint64_t, RaycastHit>> hits;
  auto visit = [&](b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) -> float {
    const ColliderId id = Impl::ColliderOf(fixture);
    const Impl::ColliderRec* c = w.colliders.Get(id);
    if (!c || !w.Accepts(*c, filter)) return -1.0f;
    for (auto& h : hits) {
      if (h.second.collider == id) {
        if (fraction < h.second.fraction)
          h.second = RaycastHit{
              id, c->def.userData, c->body, FromB2(point), FromB2(normal), fraction * distance, fraction};
        return 1.0f;
      }
    }
    hits.emplace_back(c->serial, RaycastHit{id, c->def.userData, c->body, FromB2(point), FromB2(normal),
                                            fraction * distance, fraction});
    return 1.0f;
  };
  RayAdapter<decltype(visit)> adapter(visit);
  w.world.RayCast(&adapter, ToB2(origin), ToB2(origin + dir * distance));
  std::sort(hits.begin(), hits.end(), [](const auto& x, const auto& y) {
    return x.second.fraction != y.second.fraction ? x.second.fraction < y.second.fraction : x.first < y.first;
  });
  std::vector<RaycastHit> out;
  out.reserve(hits.size());
  for (auto& h : hits) out.push_back(h.second);
  return out;
}

std::optional<RaycastHit> PhysicsWorld2D::Raycast(Vec2 origin, Vec2 direction, float maxDistance,
                                                  const QueryFilter& filter) const {
  auto hits = RaycastAll(origin, direction, maxDistance, filter);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<OverlapHit> PhysicsWorld2D::OverlapPointAll(Vec2 point, const QueryFilter& filter) const {
  b2AABB box;
  box.lowerBound = ToB2(point) - b2Vec2(b2_epsilon, b2_epsilon);
  box.upperBound = ToB2(point) + b2Vec2(b2_epsilon, b2_epsilon);
  return impl_->Overlap(box, filter, [&](b2Fixture* fixture) { return fixture->TestPoint(ToB2(point)); });
}

std::vector<OverlapHit> PhysicsWorld2D::OverlapCircleAll(Vec2 center, float radius,
                                                         const QueryFilter& filter) const {
  if (!(radius > 0.0f)) return OverlapPointAll(center, filter);
  b2CircleShape circle;
  circle.m_p = ToB2(center);
  circle.m_radius = radius;
  return impl_->OverlapShape(circle, filter);
}

std::vector<OverlapHit> PhysicsWorld2D::OverlapBoxAll(Vec2 center, Vec2 size, float angleDegrees,
                                                      const QueryFilter& filter) const {
  if (!(size.x > 0.0f) || !(size.y > 0.0f)) return OverlapPointAll(center, filter);
  b2PolygonShape box;
  box.SetAsBox(0.5f * size.x, 0.5f * size.y, ToB2(center), angleDegrees * kDeg2Rad);
  return impl_->OverlapShape(box, filter);
}

std::optional<OverlapHit> PhysicsWorld2D::OverlapPoint(Vec2 point, const QueryFilter& filter,
                                                       const DrawOrderFn& drawOrder) const {
  return impl_->Top(OverlapPointAll(point, filter), drawOrder);
}

std::optional<OverlapHit> PhysicsWorld2D::OverlapCircle(Vec2 center, float radius, const QueryFilter& filter,
                                                        const DrawOrderFn& drawOrder) const {
  return impl_->Top(OverlapCircleAll(center, radius, filter), drawOrder);
}

std::optional<OverlapHit> PhysicsWorld2D::OverlapBox(Vec2 center, Vec2 size, float angleDegrees,
                                                     const QueryFilter& filter,
                                                     const DrawOrderFn& drawOrder) const {
  return impl_->Top(OverlapBoxAll(center, size, angleDegrees, filter), drawOrder);
}

std::optional<RaycastHit> PhysicsWorld2D::BoxCast(Vec2 center, Vec2 size, float angleDegrees, Vec2 direction,
                                                  float maxDistance, const QueryFilter& filter) const {
  if (!(size.x > 0.0f) || !(size.y > 0.0f)) return Raycast(center, direction, maxDistance, filter);
  b2PolygonShape box;
  box.SetAsBox(0.5f * size.x, 0.5f * size.y, ToB2(center), angleDegrees * kDeg2Rad);
  return impl_->Cast(box, direction, maxDistance, filter);
}

std::optional<RaycastHit> PhysicsWorld2D::CircleCast(Vec2 center, float radius, Vec2 direction,
                                                     float maxDistance, const QueryFilter& filter) const {
  if (!(radius > 0.0f)) return Raycast(center, direction, maxDistance, filter);
  b2CircleShape circle;
  circle.m_p = ToB2(center);
  circle.m_radius = radius;
  return impl_->Cast(circle, direction, maxDistance, filter);
}

std::optional<RaycastHit> PhysicsWorld2D::GetRayIntersection(Vec3 origin, Vec3 direction, float maxDistance,
                                                             const QueryFilter& filter,
                                                             const DrawOrderFn& drawOrder) const {
  const float length = glm::length(direction);
  if (!(length > 0.0f) || std::abs(direction.z) < 1e-6f * length) return std::nullopt;
  const float t = -origin.z / direction.z;  // along the unnormalised direction
  if (t < 0.0f || t * length > maxDistance) return std::nullopt;
  const Vec3 crossing = origin + direction * t;
  const Vec2 point{crossing.x, crossing.y};
  auto top = OverlapPoint(point, filter, drawOrder);
  if (!top) return std::nullopt;
  return RaycastHit{top->collider, top->userData, top->body, point, {0.0f, 0.0f}, t * length, 0.0f};
}

}  // namespace engine::physics
