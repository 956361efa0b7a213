// World settings, the step, and the contact pairs behind the step's enter, stay and exit events.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld2DImpl.h"

namespace engine::physics {

using detail::FromB2;
using detail::QueryAdapter;
using detail::ToB2;
using detail::ValidLayer;

// Box2D's own filter bits hold 16 categories; the matrix has 32 layers.
bool PhysicsWorld2D::Impl::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
  // The fixture's user data holds the packed collider handle, so a handle that has gone stale
  // yields null here and the two fixtures do not collide.
  const ColliderRec* a = colliders.Get(ColliderOf(fixtureA));
  const ColliderRec* b = colliders.Get(ColliderOf(fixtureB));
  return a && b && LayersPair(a->def.layer, b->def.layer);
}

// Both handles must be live, since their records are read unchecked. The user data and body ids
// are copied into the pair so that an exit can still be reported after a collider is gone.
PhysicsWorld2D::Impl::Pair& PhysicsWorld2D::Impl::NewPair(ColliderId x, ColliderId y, bool isTrigger) {
  uint32_t slot;
  if (!freePairs.empty()) {
    slot = freePairs.back();
    freePairs.pop_back();
  } else {
    slot = static_cast<uint32_t>(pairs.size());
    pairs.emplace_back();
  }
  Pair& p = pairs[slot];
  // A reused slot still holds the previous pair's flags, contacts and stamp, so it is reset before
  // filling.
  p = Pair{};
  // The lower index becomes side a, whichever order the caller used: indices 5 and 2 give a = 2, b
  // = 5 and the key (2 << 32) | 5. Code that fills in velocities and normals relies on this order
  // for their sign.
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

void PhysicsWorld2D::Impl::BeginContact(b2Contact* contact) {
  const ColliderId ca = ColliderOf(contact->GetFixtureA());
  const ColliderId cb = ColliderOf(contact->GetFixtureB());
  const uint64_t key = PairKey(ca, cb);
  auto it = pairByKey.find(key);
  Pair* p;
  // A collider can own several fixtures, so one pair may gather several Box2D contacts. The first
  // creates the pair; later ones join it without a second enter.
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
    // Box2D may list the fixtures in the opposite order to the pair. If the pair is (4, 7) and
    // fixture A belongs to 7, the difference is negated to stay b relative to a.
    if (ca.index != p->a.index) v = -v;
    p->enterVelocity = v;
  }
  p->contacts.push_back(contact);
}

void PhysicsWorld2D::Impl::EndContact(b2Contact* contact) {
  const uint64_t key = PairKey(ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB()));
  auto it = pairByKey.find(key);
  if (it == pairByKey.end()) return;  // the pair was already ended by a removal
  auto& list = pairs[it->second].contacts;
  auto found = std::find(list.begin(), list.end(), contact);
  // A newer pair may have taken over this key after a removal, in which case the contact is not in
  // its list. Order in the list does not matter, so the last entry fills the gap.
  if (found != list.end()) {
    *found = list.back();
    list.pop_back();
  }
}

// Ends every pair of a collider now; the exits go out with the next Step.
void PhysicsWorld2D::Impl::EndPairsOf(ColliderId id) {
  for (uint32_t slot : pairOrder) {
    Pair& p = pairs[slot];
    if (p.ended || !(p.a == id || p.b == id)) continue;
    // The slot stays in pairOrder until BuildEvents reports the exit and frees it. The key goes at
    // once, because it is built from indices alone and a new collider reusing the index must get a
    // pair of its own.
    p.ended = true;
    p.contacts.clear();
    pairByKey.erase(p.key);
  }
}

void PhysicsWorld2D::Impl::FillCollisionData(const Pair& p, ContactEvent& e) {
  bool haveNormal = false;
  for (b2Contact* c : p.contacts) {
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    const b2Manifold* m = c->GetManifold();
    const bool flipped = ColliderOf(c->GetFixtureA()).index != p.a.index;
    // With no manifold points Box2D leaves the world normal unset, so the normal comes from the
    // first contact that has points. It is turned to point from a to b.
    if (!haveNormal && m->pointCount > 0) {
      e.normal = flipped ? -FromB2(wm.normal) : FromB2(wm.normal);
      haveNormal = true;
    }
    // Points from successive contacts are appended until the event's fixed array is full; the rest
    // are dropped.
    for (int i = 0; i < m->pointCount && e.pointCount < static_cast<int>(e.points.size()); ++i) {
      e.points[e.pointCount++] =
          ContactPoint{FromB2(wm.points[i]), wm.separations[i], m->points[i].normalImpulse};
    }
  }
}

Vec2 PhysicsWorld2D::Impl::RelativeVelocity(const Pair& p) {
  return FromB2(p.b2bodyB->GetLinearVelocity() - p.b2bodyA->GetLinearVelocity());
}

void PhysicsWorld2D::Impl::Emit(const Pair& p, ContactPhase phase) {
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
  // Exits must return before the velocity and contact data are read: an ended pair's body pointers
  // may no longer be valid and its contact list has been cleared.
  if (p.isTrigger || phase == ContactPhase::Exit) return;
  e.relativeVelocity = phase == ContactPhase::Enter ? p.enterVelocity : RelativeVelocity(p);
  FillCollisionData(p, e);
}

// Turns the state of each pair into events, in begin order. A pair touches if it holds a Box2D
// contact or was stamped by the trigger test in this very step; a stamp of 7 at step 8 therefore
// means it has separated.
void PhysicsWorld2D::Impl::BuildEvents() {
  events.clear();
  size_t kept = 0;
  for (uint32_t slot : pairOrder) {
    Pair& p = pairs[slot];
    const bool touching = !p.ended && (!p.contacts.empty() || (p.custom && p.customStamp == stepIndex));
    if (touching) {
      Emit(p, p.delivered ? ContactPhase::Stay : ContactPhase::Enter);
      p.delivered = true;
      // Survivors are compacted in place, which works because kept never passes the read position:
      // [4, 1, 6] with 1 finished becomes [4, 6].
      pairOrder[kept++] = slot;
      continue;
    }
    // A pair that began and ended within one step still reports both.
    if (!p.delivered && !p.ended) Emit(p, ContactPhase::Enter);
    // A pair ended by EndPairsOf before its enter was delivered reports nothing at all; one
    // already delivered reports just the exit.
    if (p.delivered || !p.ended) Emit(p, ContactPhase::Exit);
    // An ended pair has already given up its key, which may now belong to a newer pair, so it must
    // not be erased again.
    if (!p.ended) pairByKey.erase(p.key);
    p.contacts.clear();
    freePairs.push_back(slot);
  }
  pairOrder.resize(kept);
}

// Box2D pairs only bodies of which one is dynamic. Triggers among kinematic, static and
// transform-following colliders are found here instead.
void PhysicsWorld2D::Impl::RefreshNonDynamicTriggers() {
  // The list is rebuilt on demand after a change sets the flag. DetectNonDynamicTriggers checks
  // its entries again, since a body can be disabled meanwhile.
  if (!triggersDirty) return;
  triggersDirty = false;
  nonDynamicTriggers.clear();
  colliders.ForEach([&](ColliderId id, ColliderRec& c) {
    if (c.def.isTrigger && !c.fixtures.empty() && c.b2body->GetType() != b2_dynamicBody) {
      nonDynamicTriggers.push_back(id);
    }
  });
}

bool PhysicsWorld2D::Impl::TakesPartNonDynamic(const ColliderRec& c) const {
  // A disabled body has no broad-phase proxies, so this check must come before the caller asks a
  // fixture for its AABB.
  return !c.fixtures.empty() && c.b2body->IsEnabled() && c.b2body->GetType() != b2_dynamicBody;
}

void PhysicsWorld2D::Impl::DetectNonDynamicTriggers() {
  RefreshNonDynamicTriggers();
  for (ColliderId id : nonDynamicTriggers) {
    ColliderRec* c = colliders.Get(id);
    if (!c || !TakesPartNonDynamic(*c)) continue;
    for (b2Fixture* fixture : c->fixtures) {
      for (int32 child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
        auto visit = [&](b2Fixture* other) {
          const ColliderId otherId = ColliderOf(other);
          // Returning true tells Box2D to go on with the query; false would stop it and lose the
          // remaining candidates.
          if (otherId == id) return true;
          ColliderRec* d = colliders.Get(otherId);
          if (!d || d->b2body == c->b2body || !TakesPartNonDynamic(*d)) return true;
          if (c->b2body->GetType() == b2_staticBody && d->b2body->GetType() == b2_staticBody) return true;
          // Two triggers would find each other twice. With indices 3 and 7, the query of 7 skips 3
          // and the query of 3 handles the pair.
          if (d->def.isTrigger && otherId.index < id.index) return true;  // handled from the other side
          if (!LayersPair(c->def.layer, d->def.layer)) return true;
          auto it = pairByKey.find(PairKey(id, otherId));
          // Another fixture or child shape has already confirmed this pair in the current step, so
          // the exact overlap test can be skipped.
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
          // An existing pair is stamped again and so continues as a stay; a new one will be
          // reported as an enter. The AABB query merely proposes candidates, and b2TestOverlap
          // decides.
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

// ====================================================================================================

PhysicsWorld2D::PhysicsWorld2D() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld2D::~PhysicsWorld2D() = default;

void PhysicsWorld2D::SetGravity(Vec2 gravity) { impl_->world.SetGravity(ToB2(gravity)); }
Vec2 PhysicsWorld2D::Gravity() const { return FromB2(impl_->world.GetGravity()); }
void PhysicsWorld2D::SetQueriesHitTriggers(bool hit) { impl_->queriesHitTriggers = hit; }
bool PhysicsWorld2D::QueriesHitTriggers() const { return impl_->queriesHitTriggers; }

void PhysicsWorld2D::SetIterations(int velocityIterations, int positionIterations) {
  // Values below 1 are raised to 1, so the solver runs at least one pass of each kind.
  impl_->velocityIterations = std::max(1, velocityIterations);
  impl_->positionIterations = std::max(1, positionIterations);
}

void PhysicsWorld2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
    Log::Warning("PhysicsWorld2D: IgnoreLayerCollision with a layer outside 0-31");
    return;
  }
  auto& masks = impl_->layerMasks;
  // Both rows are changed to keep the matrix symmetric, as LayersPair reads just one of them.
  // Ignoring 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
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
  // An invalid layer counts as not ignored here, while LayerCollisionMask returns an empty mask
  // for it.
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
  return !impl_->LayersPair(layerA, layerB);
}

uint32_t PhysicsWorld2D::LayerCollisionMask(int layer) const {
  return ValidLayer(layer) ? impl_->layerMasks[layer] : 0u;
}

const std::vector<ContactEvent>& PhysicsWorld2D::Step(float dt) {
  Impl& w = *impl_;
  // Written as a negated comparison so that NaN is rejected too. Pending moves and the step index
  // are left untouched for the next valid step.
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
    // The body may have been removed, or its pending move dropped, since it was queued.
    if (!r || !r->moving) continue;
    b2Body* b = r->body;
    saved.push_back({id, b->GetLinearVelocity(), b->GetAngularVelocity()});
    // The velocity covers the whole distance in one step: a target 0.1 units away with dt 0.02
    // gives 5 units per second.
    if (r->hasMoveTarget) b->SetLinearVelocity((1.0f / dt) * (ToB2(r->moveTarget) - b->GetPosition()));
    if (r->hasRotationTarget) b->SetAngularVelocity((r->rotationTarget - b->GetAngle()) / dt);
    b->SetAwake(true);
  }

  // BeginContact and EndContact run from inside this call and update the pairs that BuildEvents
  // reads afterwards.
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
    // The move's velocity was borrowed for one step; without restoring the old one the body would
    // keep travelling after reaching its target.
    b->SetLinearVelocity(s.velocity);
    b->SetAngularVelocity(s.angularVelocity);
    r->moving = r->hasMoveTarget = r->hasRotationTarget = false;
  }
  w.movers.clear();

  // The index must advance before detection, which stamps pairs with it, and detection must follow
  // the landing above so that it tests final positions. BuildEvents then compares the stamps.
  ++w.stepIndex;
  w.DetectNonDynamicTriggers();
  w.BuildEvents();
  return w.events;
}

// Holds the events of the latest Step call; the next call clears and refills the same vector.
const std::vector<ContactEvent>& PhysicsWorld2D::Events() const { return impl_->events; }

bool PhysicsWorld2D::IsTouching(ColliderId a, ColliderId b) const {
  const Impl& w = *impl_;
  // Pair keys ignore generations, so a stale handle could match the pair of a newer collider in
  // the same slot. Checking both handles first prevents that.
  if (!w.colliders.Get(a) || !w.colliders.Get(b)) return false;
  auto it = w.pairByKey.find(Impl::PairKey(a, b));
  if (it == w.pairByKey.end()) return false;
  const Impl::Pair& p = w.pairs[it->second];
  return !p.ended && (!p.contacts.empty() || (p.custom && p.customStamp == w.stepIndex));
}

}  // namespace engine::physics
