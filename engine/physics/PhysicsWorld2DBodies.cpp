// Bodies and their colliders: creation, removal, mass, constraints, poses, forces and shapes.
#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld2DImpl.h"
#include "engine/physics/ShapeBuilder2D.h"

namespace engine::physics {

using detail::FromB2;
using detail::ToB2;
using detail::ValidLayer;

// Lets Box2D work out mass, centre and inertia from the fixtures, then, unless auto mass is on,
// rescales them to the requested mass. Box2D redoes its own sums when fixtures, body type or fixed
// rotation change, which drops a custom mass, so this must run again after each such change.
void PhysicsWorld2D::Impl::ApplyMass(BodyRec& r) {
  b2Body* b = r.body;
  if (b->GetType() != b2_dynamicBody) return;
  b->ResetMassData();
  if (r.useAutoMass) return;
  float densityArea = 0.0f;
  // The sum only tells whether any fixture has density; its size is not used.
  for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) densityArea += f->GetDensity();
  b2MassData md;
  b->GetMassData(&md);
  // CreateBody stores its mass unchecked, so a zero or negative one becomes 0.0001 here. Box2D
  // would otherwise replace it with 1.
  const float mass = std::max(r.mass, 1e-4f);
  if (densityArea > 0.0f && md.mass > 0.0f) {
    // Inertia is proportional to mass, so one factor fits both and the centre stays put. If the
    // fixtures give mass 4 and inertia 2 and the body should have mass 1, k is 0.25 and the
    // inertia becomes 0.5.
    const float k = mass / md.mass;
    md.I *= k;
  } else {
    // Without any dense fixture the mass sits at the body's origin, and zero inertia means torques
    // do not turn the body.
    md.center.SetZero();
    md.I = 0.0f;
  }
  md.mass = mass;
  b->SetMassData(&md);
}

// Spring stiffness and damping are derived from frequency, damping ratio and the masses of both
// bodies, so they go stale whenever a mass changes. Call this after ApplyMass, not before. Joints
// with frequency 0 have no spring to update and are skipped.
void PhysicsWorld2D::Impl::RefreshSoftJoints(BodyRec& r) {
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
      // The weld's spring resists rotation, so it is computed from the inertias instead of the
      // masses.
      b2AngularStiffness(stiffness, damping, j->frequency, j->dampingRatio, j->joint->GetBodyA(),
                         j->joint->GetBodyB());
      auto* weld = static_cast<b2WeldJoint*>(j->joint);
      weld->SetStiffness(stiffness);
      weld->SetDamping(damping);
    }
  }
}

// Box2D has no per-axis position lock, so a frozen axis is a joint to the ground body.
void PhysicsWorld2D::Impl::ApplyConstraints(BodyRec& r) {
  // The old joint holds the body where it was when the joint was made. Dropping it first lets a
  // repeated call anchor the body at its present position.
  if (r.constraintJoint) {
    world.DestroyJoint(r.constraintJoint);
    r.constraintJoint = nullptr;
  }
  b2Body* b = r.body;
  b->SetFixedRotation((r.constraints & kFreezeRotation) != 0);
  // Changing fixed rotation makes Box2D recompute the mass from the fixtures, so the requested
  // mass has to be put back afterwards.
  ApplyMass(r);
  if (b->GetType() != b2_dynamicBody) return;
  const bool fx = r.constraints & kFreezePositionX, fy = r.constraints & kFreezePositionY;
  // A pin at the body's origin stops both axes but still allows turning; rotation is frozen
  // separately above.
  if (fx && fy) {
    b2RevoluteJointDef jd;
    jd.Initialize(ground, b, b->GetPosition());
    r.constraintJoint = world.CreateJoint(&jd);
  } else if (fx || fy) {
    // A wheel joint leaves its axis free, so the axis given is the one that is not frozen:
    // freezing X passes (0, 1) and the body can still move vertically and rotate.
    b2WheelJointDef jd;
    jd.Initialize(ground, b, b->GetPosition(), fx ? b2Vec2(0.0f, 1.0f) : b2Vec2(1.0f, 0.0f));
    r.constraintJoint = world.CreateJoint(&jd);
  }
}

// Lookup for calls that change a body: a stale handle logs a warning with the caller's name and
// yields null. The getters use bodies.Get directly and quietly return a default.
PhysicsWorld2D::Impl::BodyRec* PhysicsWorld2D::Impl::Body(BodyId id, const char* what) {
  BodyRec* r = bodies.Get(id);
  if (!r) Log::Warning(std::string("PhysicsWorld2D: ") + what + " on a removed or unknown body");
  return r;
}

// Velocities are left alone. A position freeze is anchored again after the move, since the old
// ground joint would pull the body back to where it came from.
void PhysicsWorld2D::Impl::Teleport(BodyRec& r, b2Vec2 position, float angle) {
  r.body->SetTransform(position, angle);
  r.body->SetAwake(true);
  if (r.constraintJoint) ApplyConstraints(r);
}

// Turns one collider into one or more fixtures, all carrying the same packed id so that each piece
// leads back to its collider. Fixtures are appended, so old ones must be destroyed first. A
// disabled collider or one with unusable geometry keeps its record but has no fixtures.
void PhysicsWorld2D::Impl::CreateFixtures(ColliderId id, ColliderRec& c) {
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
    // CreateFixture clones the shape, so pointing at the local ShapeSet is enough.
    fd.shape = &shape;
    c.fixtures.push_back(c.b2body->CreateFixture(&fd));
  };
  for (const auto& s : shapes.polygons) add(s);
  for (const auto& s : shapes.circles) add(s);
  for (const auto& s : shapes.edges) add(s);
}

// Queues no exits by itself. Callers that want the collider's pairs to end must call EndPairsOf
// first.
void PhysicsWorld2D::Impl::DestroyFixtures(ColliderRec& c) {
  for (b2Fixture* f : c.fixtures) c.b2body->DestroyFixture(f);
  c.fixtures.clear();
}

// Must follow any change to a collider's fixtures. A collider on its own holder has no body
// record, so only the trigger flag matters for it.
void PhysicsWorld2D::Impl::AfterFixtureChange(ColliderRec& c) {
  triggersDirty = true;
  if (BodyRec* r = bodies.Get(c.body)) {
    ApplyMass(*r);
    RefreshSoftJoints(*r);
  }
}

PhysicsWorld2D::Impl::ColliderRec* PhysicsWorld2D::Impl::Collider(ColliderId id, const char* what) {
  ColliderRec* c = colliders.Get(id);
  if (!c) Log::Warning(std::string("PhysicsWorld2D: ") + what + " on a removed or unknown collider");
  return c;
}

// The order matters: pairs end while the record still exists, and the record goes last because c
// points into it. An unknown id is ignored without a warning.
void PhysicsWorld2D::Impl::RemoveColliderNow(ColliderId id) {
  ColliderRec* c = colliders.Get(id);
  if (!c) return;
  EndPairsOf(id);
  DestroyFixtures(*c);
  if (c->ownsHolder) {
    world.DestroyBody(c->b2body);
  } else if (BodyRec* r = bodies.Get(c->body)) {
    // The body loses this collider's share of centre and inertia, so its mass data is rebuilt, and
    // then the springs that depend on it.
    std::erase(r->colliders, id);
    ApplyMass(*r);
    RefreshSoftJoints(*r);
  }
  colliders.Remove(id);
  triggersDirty = true;
}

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
  // The record was moved into the store, so it is fetched again; the constraint joint has to be
  // saved in the stored copy.
  Impl::BodyRec& r = *w.bodies.Get(id);
  // Needed even without any freeze, because this call also sets the initial mass.
  w.ApplyConstraints(r);
  return id;
}

void PhysicsWorld2D::DestroyBody(BodyId body) {
  Impl& w = *impl_;
  Impl::BodyRec* r = w.bodies.Get(body);
  if (!r) return;
  // Loops over a copy because RemoveColliderNow erases from r->colliders as it runs. Colliders and
  // joints go before the body, since Box2D would destroy them along with it and leave their
  // records pointing at freed objects.
  for (ColliderId c : std::vector<ColliderId>(r->colliders)) w.RemoveColliderNow(c);
  for (JointId j : std::vector<JointId>(r->joints)) w.DestroyJointNow(j);
  if (r->constraintJoint) w.world.DestroyJoint(r->constraintJoint);
  w.world.DestroyBody(r->body);
  w.bodies.Remove(body);
}

bool PhysicsWorld2D::IsValid(BodyId body) const { return impl_->bodies.Get(body) != nullptr; }

// An unknown body also reads as Static; use IsValid to tell the two apart.
BodyType PhysicsWorld2D::GetBodyType(BodyId body) const {
  const Impl::BodyRec* r = impl_->bodies.Get(body);
  return r ? FromB2(r->body->GetType()) : BodyType::Static;
}

// Constraints are applied again because only dynamic bodies carry a ground joint. A body with
// frozen X loses its joint on becoming kinematic, and gets a new one at its current position when
// it turns dynamic again.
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

// The angle is not wrapped: a body that has turned twice counter-clockwise from 0 reads 720.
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

// Box2D ignores this on static bodies, and a zero velocity does not wake a sleeping one.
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
  // Written as a negation so that NaN is rejected along with zero and negative values.
  if (!(mass > 0.0f)) {
    Log::Warning("PhysicsWorld2D: mass must be positive; keeping " + std::to_string(r->mass));
    return;
  }
  r->mass = mass;
  // An explicit mass turns auto mass off, as ApplyMass would otherwise ignore it.
  r->useAutoMass = false;
  impl_->ApplyMass(*r);
  impl_->RefreshSoftJoints(*r);
}

// The stored mass survives: after SetMass(3), switching auto mass on and off again brings back 3.
void PhysicsWorld2D::SetUseAutoMass(BodyId body, bool useAutoMass) {
  Impl::BodyRec* r = impl_->Body(body, "SetUseAutoMass");
  if (!r) return;
  r->useAutoMass = useAutoMass;
  impl_->ApplyMass(*r);
  impl_->RefreshSoftJoints(*r);
}

// This can differ from GetPosition, which returns the body's origin.
Vec2 PhysicsWorld2D::GetWorldCenterOfMass(BodyId body) const {
  const Impl::BodyRec* r = impl_->bodies.Get(body);
  return r ? FromB2(r->body->GetWorldCenter()) : Vec2{0.0f, 0.0f};
}

void PhysicsWorld2D::SetGravityScale(BodyId body, float scale) {
  if (Impl::BodyRec* r = impl_->Body(body, "SetGravityScale")) {
    r->body->SetGravityScale(scale);
    // A sleeping body is not integrated, so it would not react to the new gravity scale until
    // something woke it.
    r->body->SetAwake(true);
  }
}

float PhysicsWorld2D::GetGravityScale(BodyId body) const {
  const Impl::BodyRec* r = impl_->bodies.Get(body);
  return r ? r->body->GetGravityScale() : 0.0f;
}

void PhysicsWorld2D::SetDrag(BodyId body, float linearDrag, float angularDrag) {
  if (Impl::BodyRec* r = impl_->Body(body, "SetDrag")) {
    // Negative damping would add speed in every step, so it is clamped to 0.
    r->body->SetLinearDamping(std::max(0.0f, linearDrag));
    r->body->SetAngularDamping(std::max(0.0f, angularDrag));
  }
}

void PhysicsWorld2D::SetConstraints(BodyId body, uint32_t constraints) {
  Impl::BodyRec* r = impl_->Body(body, "SetConstraints");
  if (!r) return;
  // Bits outside the three freezes are dropped. Setting the same freeze again anchors it at the
  // body's current position.
  r->constraints = constraints & kFreezeAll;
  impl_->ApplyConstraints(*r);
  impl_->RefreshSoftJoints(*r);
}

uint32_t PhysicsWorld2D::GetConstraints(BodyId body) const {
  const Impl::BodyRec* r = impl_->bodies.Get(body);
  return r ? r->constraints : 0u;
}

// Colliders, joints and the body's record stay in place. Setting the current state again returns
// early, so it queues no exits.
void PhysicsWorld2D::SetSimulated(BodyId body, bool simulated) {
  Impl::BodyRec* r = impl_->Body(body, "SetSimulated");
  if (!r || r->body->IsEnabled() == simulated) return;
  if (!simulated) {
    // Pairs are ended before the body is disabled, because Box2D destroys its contacts at that
    // point.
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

// Only records the target. The body joins the movers list once, however many moves are requested:
// two MovePosition calls and one MoveRotation leave a single entry, with the later position
// winning.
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
  // Kept in radians, ready for Box2D, while the caller passes degrees.
  r->rotationTarget = angleDegrees * kDeg2Rad;
}

// An impulse changes velocity at once, while a force acts over the next step. On a body of mass 2,
// an impulse of 6 adds speed 3, but a force of 6 over a 0.02 step adds 0.06. Both wake the body.
void PhysicsWorld2D::AddForce(BodyId body, Vec2 force, ForceMode mode) {
  Impl::BodyRec* r = impl_->Body(body, "AddForce");
  if (!r) return;
  if (mode == ForceMode::Impulse) {
    r->body->ApplyLinearImpulseToCenter(ToB2(force), true);
  } else {
    r->body->ApplyForceToCenter(ToB2(force), true);
  }
}

// Applied away from the centre of mass, this also turns the body unless its rotation is frozen.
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

// Returns a copy, so a caller can remove colliders while going through it.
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
  // An invalid layer falls back to 0 here because a new collider needs one; SetColliderLayer keeps
  // the old layer instead.
  if (!ValidLayer(def.layer)) {
    Log::Warning("PhysicsWorld2D: collider layer " + std::to_string(def.layer) + " is outside 0-31; using 0");
    rec.def.layer = 0;
  }
  // Grows with each add, so serials give the order in which colliders were added.
  rec.serial = w.nextSerial++;
  if (body) {
    Impl::BodyRec* r = w.Body(body, "AddCollider");
    // A stale body handle fails with an empty id; it does not turn the collider into a
    // transform-following one.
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
  // Even if no shape can be built, the id returned is valid, and SetColliderShape can supply
  // usable geometry later.
  w.CreateFixtures(id, c);
  w.AfterFixtureChange(c);
  return id;
}

void PhysicsWorld2D::RemoveCollider(ColliderId collider) { impl_->RemoveColliderNow(collider); }

bool PhysicsWorld2D::IsValid(ColliderId collider) const { return impl_->colliders.Get(collider) != nullptr; }

// Points into the collider's own record, so it shows later changes and must not be used after the
// collider is removed.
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
  // A collider on a body moves with that body, so only one with its own holder can be placed here.
  if (!c || !c->ownsHolder) return;
  const b2Vec2 p = ToB2(position);
  const float a = angleDegrees * kDeg2Rad;
  const b2Transform& xf = c->b2body->GetTransform();
  // An exact comparison is enough to skip colliders that have not moved, sparing Box2D the update
  // and the wake-up.
  if (xf.p == p && c->b2body->GetAngle() == a) return;
  c->b2body->SetTransform(p, a);
  c->b2body->SetAwake(true);
}

// Disabling removes the fixtures but keeps the definition, so layer, material or shape changes
// made meanwhile take effect when it is enabled again.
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
  // Has to be set before CreateFixtures, which reads the flag to decide whether the new fixtures
  // are sensors.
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
  // Refilter makes Box2D put existing pairs to the contact filter again, so the new layer is
  // stored first. A disabled collider has no fixtures and just keeps the value.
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

// Takes only geometry and density from def; trigger state, layer, material, enabled state and user
// data stay as they were. EndPairsOf is not called, so replacing the shape does not itself end a
// touching pair.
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
  // A disabled collider or one without a shape gives a default Rect.
  if (!c || c->fixtures.empty()) return {};
  b2AABB box;
  box.lowerBound.SetZero();
  box.upperBound.SetZero();
  // The first piece replaces the zero box instead of merging with it. Otherwise a collider
  // spanning x 10 to 11 would report bounds from 0 to 11.
  bool first = true;
  for (const b2Fixture* f : c->fixtures) {
    // A Box2D chain has one child per segment, each with its own box, so all children are merged.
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
  // Converts corners to origin and size. The box is axis-aligned, so a 1 by 1 square turned by 45
  // degrees reports roughly 1.4 by 1.4.
  return Rect(box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x,
              box.upperBound.y - box.lowerBound.y);
}

bool PhysicsWorld2D::ColliderContainsPoint(ColliderId collider, Vec2 point) const {
  const Impl::ColliderRec* c = impl_->colliders.Get(collider);
  if (!c) return false;
  // One matching piece is enough. A disabled collider has no fixtures and so contains no point.
  for (const b2Fixture* f : c->fixtures) {
    if (f->TestPoint(ToB2(point))) return true;
  }
  return false;
}

}  // namespace engine::physics
