/*
 * Ties a scene component to a body in the 2D physics world and keeps its settings while there is
 * no such body. Setters store their value in def_ and pass it on when a body exists; getters for
 * mass, motion and pose prefer the live body. Enabling builds the body from def_ and the
 * transform, while disabling saves its velocities, hands its colliders on and destroys it. id_
 * decides between the two states, and World() is null whenever it is empty. Forces, moves and
 * wake-ups are not stored, so without a body they are dropped.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2DSystem.h"
#include "engine/physics/Pose2D.h"

namespace engine::physics {

namespace {
// Values other than Kinematic and Static, including unknown ones, become Dynamic.
BodyType ToWorld(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic:
      return BodyType::Kinematic;
    case RigidbodyType2D::Static:
      return BodyType::Static;
    default:
      return BodyType::Dynamic;
  }
}
ForceMode ToWorld(ForceMode2D m) { return m == ForceMode2D::Impulse ? ForceMode::Impulse : ForceMode::Force; }
}  // namespace

Rigidbody2D::Rigidbody2D() = default;

Rigidbody2D::~Rigidbody2D() {
  // system_ may point to a system that no longer exists by now. It is compared with the current
  // one before use, and the body is left alone if they differ.
  if (id_ && system_ && Physics2DSystem::Current() == system_) LeaveWorld();
}

// Doubles as the test for having a body. EnterWorld sets system_ before id_, so a non-empty id_
// implies a system to ask.
PhysicsWorld2D* Rigidbody2D::World() const { return id_ ? &system_->world() : nullptr; }

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  type_ = type;
  def_.type = ToWorld(type);
  if (auto* w = World()) w->SetBodyType(id_, def_.type);
}

float Rigidbody2D::mass() const {
  // The world is asked first because with automatic mass the body's actual mass can differ from
  // def_.mass.
  if (auto* w = World()) return w->GetMass(id_);
  return def_.mass;
}

void Rigidbody2D::SetMass(float mass) {
  // The negated test refuses NaN as well as zero and negative masses, and the old mass stays in
  // force.
  if (!(mass > 0.0f)) {
    Log::Warning("Rigidbody2D on '" + objectName() + "': mass must be positive");
    return;
  }
  def_.mass = mass;
  // An explicit mass ends automatic mass; otherwise a body created later from def_ would still ask
  // for the automatic one.
  def_.useAutoMass = false;
  if (auto* w = World()) w->SetMass(id_, mass);
}

void Rigidbody2D::SetUseAutoMass(bool value) {
  def_.useAutoMass = value;
  if (auto* w = World()) w->SetUseAutoMass(id_, value);
}

void Rigidbody2D::SetGravityScale(float scale) {
  def_.gravityScale = scale;
  if (auto* w = World()) w->SetGravityScale(id_, scale);
}

void Rigidbody2D::SetDrag(float drag) {
  def_.linearDrag = drag;
  // The world takes both drags in one call, so the angular one is sent again unchanged.
  // SetAngularDrag does the same the other way round.
  if (auto* w = World()) w->SetDrag(id_, def_.linearDrag, def_.angularDrag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  def_.angularDrag = drag;
  if (auto* w = World()) w->SetDrag(id_, def_.linearDrag, def_.angularDrag);
}

void Rigidbody2D::SetConstraints(uint32_t constraints) {
  // Bits outside kFreezeAll are dropped, so the stored mask holds only known constraints.
  def_.constraints = constraints & kFreezeAll;
  if (auto* w = World()) w->SetConstraints(id_, def_.constraints);
}

void Rigidbody2D::SetSimulated(bool simulated) {
  def_.simulated = simulated;
  if (auto* w = World()) w->SetSimulated(id_, simulated);
}

Vec2 Rigidbody2D::velocity() const {
  // def_.velocity holds only the value last set or saved on leaving, and it goes out of date as
  // the simulation moves the body.
  if (auto* w = World()) return w->GetVelocity(id_);
  return def_.velocity;
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  def_.velocity = velocity;
  if (auto* w = World()) w->SetVelocity(id_, velocity);
}

float Rigidbody2D::angularVelocity() const {
  if (auto* w = World()) return w->GetAngularVelocity(id_);
  return def_.angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  def_.angularVelocity = degreesPerSecond;
  if (auto* w = World()) w->SetAngularVelocity(id_, degreesPerSecond);
}

Vec2 Rigidbody2D::position() const {
  if (auto* w = World()) return w->GetPosition(id_);
  // Without a body the transform is the only source of the pose, and EnterWorld starts from the
  // same one.
  return Pose2D::Of(transform()).position;
}

float Rigidbody2D::rotation() const {
  if (auto* w = World()) return w->GetAngle(id_);
  return Pose2D::Of(transform()).angle;
}

void Rigidbody2D::MovePosition(Vec2 target) {
  if (auto* w = World()) w->MovePosition(id_, target);
}

void Rigidbody2D::MoveRotation(float angleDegrees) {
  if (auto* w = World()) w->MoveRotation(id_, angleDegrees);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (auto* w = World()) w->AddForce(id_, force, ToWorld(mode));
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
  if (auto* w = World()) w->AddForceAtPosition(id_, force, worldPoint, ToWorld(mode));
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (auto* w = World()) w->AddTorque(id_, torque, ToWorld(mode));
}

bool Rigidbody2D::IsAwake() const {
  auto* w = World();
  return w && w->IsAwake(id_);
}

void Rigidbody2D::WakeUp() {
  if (auto* w = World()) w->WakeUp(id_);
}

// Hands out a copy, so a caller can go through it while colliders attach or detach.
std::vector<Collider2D*> Rigidbody2D::attachedColliders() const { return colliders_; }

void Rigidbody2D::OnEnable() { EnterWorld(); }
void Rigidbody2D::OnDisable() { LeaveWorld(); }

void Rigidbody2D::OnDestroy() {
  // Does nothing if OnDisable has already taken the body out. Forget comes afterwards, once
  // LeaveWorld no longer needs the system to know this object.
  LeaveWorld();
  if (system_) system_->Forget(instanceId());
}

// Creates the body from the stored settings and the transform's current pose. It does nothing if a
// body exists or no physics system is running, so a component enabled without a system stays
// bodiless until this runs again.
void Rigidbody2D::EnterWorld() {
  if (id_) return;
  system_ = Physics2DSystem::Current();
  if (!system_) return;
  // Works on a copy, so pose and user data go to the world without altering the stored settings.
  BodyDef d = def_;
  d.type = ToWorld(type_);
  const Pose2D pose = Pose2D::Of(transform());
  d.position = pose.position;
  d.angle = pose.angle;
  d.userData = instanceId();
  id_ = system_->world().CreateBody(d);
  // If the world refuses the body, the component is not added to the system and its colliders are
  // left as they are.
  if (!id_) return;
  system_->Add(this);
  syncedVersion_ = transform().HierarchyVersion();
  writtenPosition_ = pose.position;
  writtenAngle_ = pose.angle;
  // Colliders already in the world below this object that now belong to this body move onto it.
  for (Collider2D* c : object().GetComponentsInChildren<Collider2D>()) c->Reattach();
}

// Reverses EnterWorld. The body must survive until its velocities are read and its colliders have
// moved, because Box2D destroys a body's fixtures together with it.
void Rigidbody2D::LeaveWorld() {
  if (!id_) return;
  PhysicsWorld2D& w = system_->world();
  // Kept so that the body carries on with them when it comes back.
  def_.velocity = w.GetVelocity(id_);
  def_.angularVelocity = w.GetAngularVelocity(id_);
  // The colliders go to the next body up, become transform-following, or leave with their object.
  for (Collider2D* c : std::vector<Collider2D*>(colliders_)) c->Reattach(this);
  // Takes out the colliders still attached after the first pass. Both loops run over copies, since
  // the calls can change colliders_ while it is being walked.
  for (Collider2D* c : std::vector<Collider2D*>(colliders_)) c->LeaveWorld();
  w.DestroyBody(id_);
  // Clearing the id makes World() return null, so later setters only store their values and a
  // second LeaveWorld returns at once.
  id_ = {};
  system_->Remove(this);
}

// --- catalogue --------------------------------------------------------------------------------------

ENGINE_REGISTER_TYPE(Rigidbody2D, "Rigidbody2D") {
  t.Base<Component>();
  // The fields go through the setters rather than the members, so a value written by way of the
  // catalogue is checked, stored and passed to a live body just as in a direct call.
  t.FieldAccessor("bodyType", [](Rigidbody2D& b, RigidbodyType2D v) { b.SetBodyType(v); },
                  [](const Rigidbody2D& b) { return b.bodyType(); });
  t.FieldAccessor("isKinematic", [](Rigidbody2D& b, bool v) { b.SetIsKinematic(v); },
                  [](const Rigidbody2D& b) { return b.isKinematic(); });
  t.FieldAccessor("mass", [](Rigidbody2D& b, float v) { b.SetMass(v); }, [](const Rigidbody2D& b) { return b.mass(); });
  // SetMass turns automatic mass off, so when both fields are written, useAutoMass has to come
  // after mass for a value of true to last.
  t.FieldAccessor("useAutoMass", [](Rigidbody2D& b, bool v) { b.SetUseAutoMass(v); },
                  [](const Rigidbody2D& b) { return b.useAutoMass(); });
  t.FieldAccessor("gravityScale", [](Rigidbody2D& b, float v) { b.SetGravityScale(v); },
                  [](const Rigidbody2D& b) { return b.gravityScale(); });
  t.FieldAccessor("drag", [](Rigidbody2D& b, float v) { b.SetDrag(v); }, [](const Rigidbody2D& b) { return b.drag(); });
  t.FieldAccessor("angularDrag", [](Rigidbody2D& b, float v) { b.SetAngularDrag(v); },
                  [](const Rigidbody2D& b) { return b.angularDrag(); });
  t.FieldAccessor("velocity", [](Rigidbody2D& b, Vec2 v) { b.SetVelocity(v); },
                  [](const Rigidbody2D& b) { return b.velocity(); });
  t.FieldAccessor("angularVelocity", [](Rigidbody2D& b, float v) { b.SetAngularVelocity(v); },
                  [](const Rigidbody2D& b) { return b.angularVelocity(); });
  // The field is exposed as an int, so the mask is cast both ways; SetConstraints drops the bits
  // it does not know.
  t.FieldAccessor("constraints", [](Rigidbody2D& b, int v) { b.SetConstraints(static_cast<uint32_t>(v)); },
                  [](const Rigidbody2D& b) { return static_cast<int>(b.constraints()); });
  t.FieldAccessor("simulated", [](Rigidbody2D& b, bool v) { b.SetSimulated(v); },
                  [](const Rigidbody2D& b) { return b.simulated(); });
  t.Method("WakeUp", &Rigidbody2D::WakeUp);
}

}  // namespace engine::physics
