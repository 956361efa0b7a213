/*
 * Turns the settings held by joint components into joints in the physics world and keeps the two
 * in step. Enabling registers the component with the physics system and tries to make the joint;
 * TryMake resolves the bodies, converts the anchors into a Link and hands it to the subclass's
 * Make, which fills a definition and returns the world's id. Setters store their value first, then
 * either push it to the live joint or destroy and make the joint again, so a value set while no
 * joint exists waits for the next Make. Disabling destroys the joint before it unregisters. The
 * type registrations at the end route field writes through the same setters.
 */
#include "engine/physics/Joint2D.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Physics2DSystem.h"
#include "engine/physics/Pose2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::physics {

// The strings are the schema's names for the fields, separate from the C++ member names, so
// renaming a member leaves them as they are.
void JointMotor2D::Describe(StructSchema<JointMotor2D>& s) {
  s.Field("motorSpeed", &JointMotor2D::motorSpeed);
  s.Field("maxMotorTorque", &JointMotor2D::maxMotorTorque);
}

void JointSuspension2D::Describe(StructSchema<JointSuspension2D>& s) {
  s.Field("dampingRatio", &JointSuspension2D::dampingRatio);
  s.Field("frequency", &JointSuspension2D::frequency);
  s.Field("angle", &JointSuspension2D::angle);
}

void JointLimits2D::Describe(StructSchema<JointLimits2D>& s) {
  s.Field("min", &JointLimits2D::min);
  s.Field("max", &JointLimits2D::max);
}

namespace {
// Drops z, since anchors pass through 3D transforms but the joints work in the plane.
Vec2 XY(const Vec3& v) { return {v.x, v.y}; }
}  // namespace

Joint2D::Joint2D() = default;

// The raw system_ pointer is compared with the current system before it is dereferenced, so a
// joint that outlives its system, or meets a different one, touches neither the world nor the
// registration.
Joint2D::~Joint2D() {
  if (system_ && slot_ >= 0 && Physics2DSystem::Current() == system_) {
    Unmake();
    system_->Remove(this);
  }
}

// Looked up on the joint's own object at each call rather than cached, so the result can be null
// and callers check it.
Rigidbody2D* Joint2D::attachedRigidbody() const { return GetComponent<Rigidbody2D>(); }

// Holding an id is not enough: the world must still recognise it. A joint that the world no longer
// knows therefore reads as not created, and TryMake may make it again.
bool Joint2D::IsCreated() const { return system_ && id_ && system_->world().IsValid(id_); }

PhysicsWorld2D* Joint2D::LiveWorld() const { return IsCreated() ? &system_->world() : nullptr; }

// Gives zero when there is no joint, which a caller can tell from an unloaded joint only through
// IsCreated. The fixed step length goes along because the force is asked for over one physics
// step.
Vec2 Joint2D::reactionForce() const {
  auto* w = LiveWorld();
  return w ? w->GetJointReactionForce(id_, static_cast<float>(Runtime::Current().time().fixedDeltaTime))
           : Vec2{0.0f, 0.0f};
}

// Kept as a Ref rather than a bare pointer so that TryMake can tell "never connected" from
// "connected to a body that is gone".
void Joint2D::SetConnectedBody(Rigidbody2D* body) {
  connected_ = Ref<Rigidbody2D>(body);
  Remake();
}

void Joint2D::SetAnchor(Vec2 anchor) {
  anchor_ = anchor;
  Remake();
}

// With auto configuration on, the next successful TryMake overwrites this value; it lasts only
// when that option is off.
void Joint2D::SetConnectedAnchor(Vec2 anchor) {
  connectedAnchor_ = anchor;
  Remake();
}

// Switching this off keeps the last derived connectedAnchor_ as the fixed value, because TryMake
// writes its result back into that field.
void Joint2D::SetAutoConfigureConnectedAnchor(bool value) {
  autoConnectedAnchor_ = value;
  Remake();
}

void Joint2D::SetEnableCollision(bool value) {
  enableCollision_ = value;
  Remake();
}

// Registration comes before the attempt, and the result of TryMake is ignored: a joint whose
// bodies are not in the world yet stays registered and can be tried again later. Without a current
// system the component only stores settings.
void Joint2D::OnEnable() {
  system_ = Physics2DSystem::Current();
  if (!system_) return;
  system_->Add(this);
  TryMake();
}

// The world joint is destroyed while the component is still registered. A joint that was never
// registered has a negative slot_ and returns at once.
void Joint2D::OnDisable() {
  if (!system_ || slot_ < 0) return;
  Unmake();
  system_->Remove(this);
}

// Relies on the guard in OnDisable, which makes this a no-op for a joint that is not registered.
void Joint2D::OnDestroy() { OnDisable(); }

// Does nothing for an unregistered joint, so setters may be called before enabling. The new joint
// is built from the bodies' current poses, so an auto-configured connected anchor is derived
// afresh and not carried over from the old joint. If a body is out of the world, the old joint is
// still removed and none replaces it for now.
void Joint2D::Remake() {
  if (!system_ || slot_ < 0) return;
  Unmake();
  TryMake();
}

// The id is cleared even when the world has already dropped the joint, so no stale handle remains.
void Joint2D::Unmake() {
  if (IsCreated()) system_->world().DestroyJoint(id_);
  id_ = {};
}

// Calling this repeatedly is harmless: an existing joint returns true straight away. The checks on
// the bodies come before any anchor is touched, so an attempt they stop leaves connectedAnchor_
// unchanged.
bool Joint2D::TryMake() {
  if (IsCreated()) return true;
  id_ = {};
  Rigidbody2D* self = attachedRigidbody();
  if (!self || !self->IsInWorld()) return false;
  Rigidbody2D* other = connected_.get();
  // Without this check a lost body would look like no connection at all, and the joint would pin
  // this body to a point in the world instead.
  if (connected_.WasSet() && !other) return false;  // the connected body is gone: nothing to hold
  if (other && !other->IsInWorld()) return false;
  // A null `other` cannot match here, since self is known to be non-null.
  if (other == self) {
    Log::Warning(TypeName() + " on '" + objectName() + "' is connected to its own body");
    return false;
  }
  // Anchors go through world space because the object's transform applies scale, while the body
  // pose holds just position and rotation. With object and body at (2, 0), unrotated and at scale
  // 2, anchor (1, 0) becomes (4, 0) in the world and (2, 0) in the body's frame.
  const Vec2 anchorWorld = XY(transform().TransformPoint(Vec3(anchor_, 0.0f)));
  const Pose2D selfPose{self->position(), self->rotation()};
  Link link;
  if (other) {
    // Placed so that both anchors meet at the same world point. The result is stored in the other
    // object's local space, the same space a hand-set value uses, so the next line treats both
    // cases alike.
    if (autoConnectedAnchor_) connectedAnchor_ = XY(other->transform().InverseTransformPoint(Vec3(anchorWorld, 0.0f)));
    const Vec2 connectedWorld = XY(other->transform().TransformPoint(Vec3(connectedAnchor_, 0.0f)));
    const Pose2D otherPose{other->position(), other->rotation()};
    link.bodyA = self->id();
    link.bodyB = other->id();
    link.anchorA = selfPose.ToLocal(anchorWorld);
    link.anchorB = otherPose.ToLocal(connectedWorld);
  } else {
    // Held at a point of the world.
    if (autoConnectedAnchor_) connectedAnchor_ = anchorWorld;
    // bodyA stays at its default, empty id, which stands for the world; anchorA is then a world
    // point and needs no conversion. SliderJoint2D::Make tests for this empty id.
    link.bodyB = self->id();
    link.anchorA = connectedAnchor_;
    link.anchorB = selfPose.ToLocal(anchorWorld);
  }
  // Make may return an empty id, which counts as not created and leaves the joint open to another
  // attempt.
  id_ = Make(system_->world(), link);
  return static_cast<bool>(id_);
}

// --- wheel ------------------------------------------------------------------------------------------

void WheelJoint2D::SetSuspension(const JointSuspension2D& suspension) {
  // Compared before the assignment below overwrites the old angle. Going from frequency 2 to 4 at
  // an unchanged 90 degrees updates the live joint, while going from 90 to 80 degrees makes it
  // again.
  const bool angleChanged = suspension.angle != suspension_.angle;
  suspension_ = suspension;
  if (angleChanged) {
    Remake();
  } else if (auto* w = LiveWorld()) {
    w->SetWheelSuspension(id(), suspension_.frequency, suspension_.dampingRatio);
  }
}

void WheelJoint2D::SetMotor(const JointMotor2D& motor) {
  motor_ = motor;
  ApplyMotor();
}

void WheelJoint2D::SetUseMotor(bool value) {
  useMotor_ = value;
  ApplyMotor();
}

void WheelJoint2D::SetMotorSpeed(float degreesPerSecond) {
  motor_.motorSpeed = degreesPerSecond;
  ApplyMotor();
}

void WheelJoint2D::SetMaxMotorTorque(float torque) {
  motor_.maxMotorTorque = torque;
  ApplyMotor();
}

// Sends the switch, speed and torque together, so each motor setter needs to change just its own
// field. With no live joint nothing is sent, and Make reads the same fields later.
void WheelJoint2D::ApplyMotor() {
  if (auto* w = LiveWorld()) w->SetJointMotor(id(), useMotor_, motor_.motorSpeed, motor_.maxMotorTorque);
}

// Zero also stands for "no joint", not only for a wheel at rest.
float WheelJoint2D::jointSpeed() const {
  auto* w = LiveWorld();
  return w ? w->GetJointSpeed(id()) : 0.0f;
}

namespace {
// Every joint definition starts with the two bodies, their anchors and whether they collide.
template <class Def, class Link>
Def LinkedDef(const Link& link, bool collideConnected) {
  // Link is a template parameter because Joint2D::Link is protected and this free function could
  // not name it; deducing the type from the argument avoids that.
  Def d;
  d.bodyA = link.bodyA;
  d.bodyB = link.bodyB;
  d.anchorA = link.anchorA;
  d.anchorB = link.anchorB;
  d.collideConnected = collideConnected;
  return d;
}
}  // namespace

// Copies the complete stored state, including whatever was set while no joint existed, so no
// setter has to run again after a remake.
JointId WheelJoint2D::Make(PhysicsWorld2D& world, const Link& link) {
  auto d = LinkedDef<WheelJointDef>(link, enableCollision());
  d.suspensionAngle = suspension_.angle;
  d.frequency = suspension_.frequency;
  d.dampingRatio = suspension_.dampingRatio;
  d.useMotor = useMotor_;
  d.motorSpeed = motor_.motorSpeed;
  d.maxMotorTorque = motor_.maxMotorTorque;
  return world.CreateWheelJoint(d);
}

// --- hinge ------------------------------------------------------------------------------------------

void HingeJoint2D::SetMotor(const JointMotor2D& motor) {
  motor_ = motor;
  if (auto* w = LiveWorld()) w->SetJointMotor(id(), useMotor_, motor_.motorSpeed, motor_.maxMotorTorque);
}

void HingeJoint2D::SetUseMotor(bool value) {
  useMotor_ = value;
  if (auto* w = LiveWorld()) w->SetJointMotor(id(), useMotor_, motor_.motorSpeed, motor_.maxMotorTorque);
}

// Unlike the slider's limits, these change on the live joint, so the anchors are not derived
// again. The values are stored and sent even while useLimits_ is off.
void HingeJoint2D::SetLimits(const JointLimits2D& limits) {
  limits_ = limits;
  if (auto* w = LiveWorld()) w->SetHingeLimits(id(), useLimits_, limits_.min, limits_.max);
}

void HingeJoint2D::SetUseLimits(bool value) {
  useLimits_ = value;
  if (auto* w = LiveWorld()) w->SetHingeLimits(id(), useLimits_, limits_.min, limits_.max);
}

// Returns 0 when no joint exists, which is also a valid angle; check IsCreated where the
// difference matters.
float HingeJoint2D::jointAngle() const {
  auto* w = LiveWorld();
  return w ? w->GetJointAngle(id()) : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
  auto* w = LiveWorld();
  return w ? w->GetJointSpeed(id()) : 0.0f;
}

JointId HingeJoint2D::Make(PhysicsWorld2D& world, const Link& link) {
  auto d = LinkedDef<HingeJointDef>(link, enableCollision());
  d.useLimits = useLimits_;
  d.lowerAngle = limits_.min;
  d.upperAngle = limits_.max;
  d.useMotor = useMotor_;
  d.motorSpeed = motor_.motorSpeed;
  d.maxMotorTorque = motor_.maxMotorTorque;
  return world.CreateHingeJoint(d);
}

// --- fixed ------------------------------------------------------------------------------------------

void FixedJoint2D::SetFrequency(float hz) {
  frequency_ = hz;
  Remake();
}

void FixedJoint2D::SetDampingRatio(float ratio) {
  dampingRatio_ = ratio;
  Remake();
}

JointId FixedJoint2D::Make(PhysicsWorld2D& world, const Link& link) {
  auto d = LinkedDef<FixedJointDef>(link, enableCollision());
  d.frequency = frequency_;
  d.dampingRatio = dampingRatio_;
  return world.CreateFixedJoint(d);
}

// --- distance ---------------------------------------------------------------------------------------

void DistanceJoint2D::SetDistance(float distance) {
  distance_ = distance;
  Remake();
}

void DistanceJoint2D::SetAutoConfigureDistance(bool value) {
  autoDistance_ = value;
  Remake();
}

void DistanceJoint2D::SetMaxDistanceOnly(bool value) {
  maxDistanceOnly_ = value;
  Remake();
}

JointId DistanceJoint2D::Make(PhysicsWorld2D& world, const Link& link) {
  auto d = LinkedDef<DistanceJointDef>(link, enableCollision());
  // A negative distance tells the world to measure the distance between the anchors itself. The
  // measured length is not written back: with distance_ at 3, auto mode passes -1 while distance()
  // still returns 3, and turning auto off passes 3.
  d.distance = autoDistance_ ? -1.0f : distance_;
  d.maxDistanceOnly = maxDistanceOnly_;
  return world.CreateDistanceJoint(d);
}

// --- slider -----------------------------------------------------------------------------------------

void SliderJoint2D::SetAngle(float degrees) {
  angle_ = degrees;
  Remake();
}

void SliderJoint2D::SetMotor(const JointMotor2D& motor) {
  motor_ = motor;
  if (auto* w = LiveWorld()) w->SetJointMotor(id(), useMotor_, motor_.motorSpeed, motor_.maxMotorTorque);
}

void SliderJoint2D::SetUseMotor(bool value) {
  useMotor_ = value;
  if (auto* w = LiveWorld()) w->SetJointMotor(id(), useMotor_, motor_.motorSpeed, motor_.maxMotorTorque);
}

// Stored first and then applied by a remake, as with the angle, whereas the motor setters above
// update the live joint.
void SliderJoint2D::SetLimits(const JointLimits2D& limits) {
  limits_ = limits;
  Remake();
}

void SliderJoint2D::SetUseLimits(bool value) {
  useLimits_ = value;
  Remake();
}

float SliderJoint2D::jointSpeed() const {
  auto* w = LiveWorld();
  return w ? w->GetJointSpeed(id()) : 0.0f;
}

JointId SliderJoint2D::Make(PhysicsWorld2D& world, const Link& link) {
  auto d = LinkedDef<SliderJointDef>(link, enableCollision());
  // Without a connected body A is the world, so the direction turns with this body's current angle.
  d.angle = angle_;
  // With a connected body A is this body, so angle_ is already in its frame and is passed as it
  // stands. Held to the world, an angle_ of 45 on a body turned by 30 degrees gives a world
  // direction of 75.
  if (!link.bodyA) {
    if (Rigidbody2D* self = attachedRigidbody()) d.angle += self->rotation();
  }
  d.useLimits = useLimits_;
  d.lowerTranslation = limits_.min;
  d.upperTranslation = limits_.max;
  d.useMotor = useMotor_;
  d.motorSpeed = motor_.motorSpeed;
  // The motor struct is shared with the turning joints, so for a slider its torque field carries
  // the maximum force.
  d.maxMotorForce = motor_.maxMotorTorque;
  return world.CreateSliderJoint(d);
}

// --- catalogue --------------------------------------------------------------------------------------

ENGINE_REGISTER_TYPE(Joint2D, "Joint2D") {
  t.Base<Behaviour>();
  t.FieldAccessor("connectedBody", [](Joint2D& j, Ref<Rigidbody2D> b) { j.SetConnectedBody(b.get()); },
                  [](const Joint2D& j) { return Ref<Rigidbody2D>(j.connectedBody()); });
  t.FieldAccessor("anchor", [](Joint2D& j, Vec2 v) { j.SetAnchor(v); }, [](const Joint2D& j) { return j.anchor(); });
  t.FieldAccessor("connectedAnchor", [](Joint2D& j, Vec2 v) { j.SetConnectedAnchor(v); },
                  [](const Joint2D& j) { return j.connectedAnchor(); });
  t.FieldAccessor("autoConfigureConnectedAnchor", [](Joint2D& j, bool v) { j.SetAutoConfigureConnectedAnchor(v); },
                  [](const Joint2D& j) { return j.autoConfigureConnectedAnchor(); });
  t.FieldAccessor("enableCollision", [](Joint2D& j, bool v) { j.SetEnableCollision(v); },
                  [](const Joint2D& j) { return j.enableCollision(); });
}

ENGINE_REGISTER_TYPE(WheelJoint2D, "WheelJoint2D") {
  t.Base<Joint2D>();
  t.FieldAccessor("suspension", [](WheelJoint2D& j, JointSuspension2D v) { j.SetSuspension(v); },
                  [](const WheelJoint2D& j) { return j.suspension(); });
  t.FieldAccessor("motor", [](WheelJoint2D& j, JointMotor2D v) { j.SetMotor(v); },
                  [](const WheelJoint2D& j) { return j.motor(); });
  t.FieldAccessor("useMotor", [](WheelJoint2D& j, bool v) { j.SetUseMotor(v); },
                  [](const WheelJoint2D& j) { return j.useMotor(); });
  // motorSpeed and maxMotorTorque are parts of the same motor_ that "motor" replaces whole, so
  // when both forms are written the later write wins.
  t.FieldAccessor("motorSpeed", [](WheelJoint2D& j, float v) { j.SetMotorSpeed(v); },
                  [](const WheelJoint2D& j) { return j.motorSpeed(); });
  t.FieldAccessor("maxMotorTorque", [](WheelJoint2D& j, float v) { j.SetMaxMotorTorque(v); },
                  [](const WheelJoint2D& j) { return j.maxMotorTorque(); });
}

ENGINE_REGISTER_TYPE(HingeJoint2D, "HingeJoint2D") {
  t.Base<Joint2D>();
  t.FieldAccessor("motor", [](HingeJoint2D& j, JointMotor2D v) { j.SetMotor(v); },
                  [](const HingeJoint2D& j) { return j.motor(); });
  t.FieldAccessor("useMotor", [](HingeJoint2D& j, bool v) { j.SetUseMotor(v); },
                  [](const HingeJoint2D& j) { return j.useMotor(); });
  t.FieldAccessor("limits", [](HingeJoint2D& j, JointLimits2D v) { j.SetLimits(v); },
                  [](const HingeJoint2D& j) { return j.limits(); });
  t.FieldAccessor("useLimits", [](HingeJoint2D& j, bool v) { j.SetUseLimits(v); },
                  [](const HingeJoint2D& j) { return j.useLimits(); });
}

ENGINE_REGISTER_TYPE(FixedJoint2D, "FixedJoint2D") {
  t.Base<Joint2D>();
  t.FieldAccessor("frequency", [](FixedJoint2D& j, float v) { j.SetFrequency(v); },
                  [](const FixedJoint2D& j) { return j.frequency(); });
  t.FieldAccessor("dampingRatio", [](FixedJoint2D& j, float v) { j.SetDampingRatio(v); },
                  [](const FixedJoint2D& j) { return j.dampingRatio(); });
}

ENGINE_REGISTER_TYPE(DistanceJoint2D, "DistanceJoint2D") {
  t.Base<Joint2D>();
  t.FieldAccessor("distance", [](DistanceJoint2D& j, float v) { j.SetDistance(v); },
                  [](const DistanceJoint2D& j) { return j.distance(); });
  t.FieldAccessor("autoConfigureDistance", [](DistanceJoint2D& j, bool v) { j.SetAutoConfigureDistance(v); },
                  [](const DistanceJoint2D& j) { return j.autoConfigureDistance(); });
  t.FieldAccessor("maxDistanceOnly", [](DistanceJoint2D& j, bool v) { j.SetMaxDistanceOnly(v); },
                  [](const DistanceJoint2D& j) { return j.maxDistanceOnly(); });
}

ENGINE_REGISTER_TYPE(SliderJoint2D, "SliderJoint2D") {
  t.Base<Joint2D>();
  t.FieldAccessor("angle", [](SliderJoint2D& j, float v) { j.SetAngle(v); },
                  [](const SliderJoint2D& j) { return j.angle(); });
  t.FieldAccessor("motor", [](SliderJoint2D& j, JointMotor2D v) { j.SetMotor(v); },
                  [](const SliderJoint2D& j) { return j.motor(); });
  t.FieldAccessor("useMotor", [](SliderJoint2D& j, bool v) { j.SetUseMotor(v); },
                  [](const SliderJoint2D& j) { return j.useMotor(); });
  // Each write to the angle or to either limit field on a registered slider makes the joint again,
  // while the motor fields are applied in place.
  t.FieldAccessor("limits", [](SliderJoint2D& j, JointLimits2D v) { j.SetLimits(v); },
                  [](const SliderJoint2D& j) { return j.limits(); });
  t.FieldAccessor("useLimits", [](SliderJoint2D& j, bool v) { j.SetUseLimits(v); },
                  [](const SliderJoint2D& j) { return j.useLimits(); });
}

}  // namespace engine::physics
