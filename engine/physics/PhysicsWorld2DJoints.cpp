// Joints between bodies (or a body and the world): wheel, hinge, fixed, distance and slider.
#include <box2d/b2_distance.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld2DImpl.h"

namespace engine::physics {

using detail::Direction;
using detail::FromB2;
using detail::JointKind;
using detail::ToB2;

// Turns the two body ids into Box2D bodies for a joint. Body B has to be live, while a null A
// stands for the world and becomes the ground body. The outputs are written only on success.
bool PhysicsWorld2D::Impl::ResolveJointBodies(BodyId a, BodyId b, b2Body*& outA, b2Body*& outB) {
  BodyRec* rb = bodies.Get(b);
  BodyRec* ra = bodies.Get(a);
  // A null A is fine, but a non-null A that no longer resolves is refused; otherwise a stale id
  // would quietly pin body B to the ground. The last test stops a body from being joined to
  // itself.
  if (!rb || (a && !ra) || ra == rb) {
    Log::Warning("PhysicsWorld2D: joint needs a live bodyB and a different (or no) bodyA");
    return false;
  }
  outA = ra ? ra->body : ground;
  outB = rb->body;
  return true;
}

// Fills the part common to the joint definitions. It must run before a creator reads jd.bodyA or
// jd.bodyB, because angles and spring stiffness are worked out from the resolved bodies. The
// anchors are local to their bodies, so without a bodyA, anchorA is in the ground body's frame.
template <class Def, class B2Def>
bool PhysicsWorld2D::Impl::StartJoint(const Def& def, B2Def& jd) {
  if (!ResolveJointBodies(def.bodyA, def.bodyB, jd.bodyA, jd.bodyB)) return false;
  jd.localAnchorA = ToB2(def.anchorA);
  jd.localAnchorB = ToB2(def.anchorB);
  jd.collideConnected = def.collideConnected;
  return true;
}

// Creates the Box2D joint, stores its record and enters the new id in the joint list of both
// bodies. With a null A only body B lists it. DestroyJointNow undoes these same steps, so a change
// here needs its counterpart there.
JointId PhysicsWorld2D::Impl::AddJoint(b2JointDef& jd, JointKind kind, BodyId a, BodyId b, float frequency,
                                       float damping) {
  JointRec rec;
  rec.joint = world.CreateJoint(&jd);
  rec.kind = kind;
  rec.bodyA = a;
  rec.bodyB = b;
  // Kept in the record because the Box2D joint itself holds only the stiffness and damping derived
  // from these two.
  rec.frequency = frequency;
  rec.dampingRatio = damping;
  const JointId id = joints.Add(rec);
  if (BodyRec* ra = bodies.Get(a)) ra->joints.push_back(id);
  if (BodyRec* rb = bodies.Get(b)) rb->joints.push_back(id);
  return id;
}

// An unknown or already removed id is ignored, so destroying twice does no harm. Both body lists
// are cleaned so that neither keeps an id whose Box2D joint is gone.
void PhysicsWorld2D::Impl::DestroyJointNow(JointId id) {
  JointRec* j = joints.Get(id);
  if (!j) return;
  world.DestroyJoint(j->joint);
  if (BodyRec* ra = bodies.Get(j->bodyA)) std::erase(ra->joints, id);
  if (BodyRec* rb = bodies.Get(j->bodyB)) std::erase(rb->joints, id);
  // Comes last because j points at the record being removed, and the lines above still read its
  // body ids.
  joints.Remove(id);
}

JointId PhysicsWorld2D::CreateWheelJoint(const WheelJointDef& def) {
  Impl& w = *impl_;
  b2WheelJointDef jd;
  if (!w.StartJoint(def, jd)) return {};
  // The axis is fixed in body A's frame, so the suspension turns along with that body.
  jd.localAxisA = ToB2(Direction(def.suspensionAngle));
  jd.enableMotor = def.useMotor;
  jd.motorSpeed = def.motorSpeed * kDeg2Rad;
  jd.maxMotorTorque = std::max(0.0f, def.maxMotorTorque);
  // Converts the spring from frequency and damping ratio into Box2D's stiffness and damping, which
  // depend on the masses of both bodies. At a frequency of zero or less both stay at their default
  // of zero and no spring acts.
  if (def.frequency > 0.0f)
    b2LinearStiffness(jd.stiffness, jd.damping, def.frequency, def.dampingRatio, jd.bodyA, jd.bodyB);
  return w.AddJoint(jd, JointKind::Wheel, def.bodyA, def.bodyB, def.frequency, def.dampingRatio);
}

JointId PhysicsWorld2D::CreateHingeJoint(const HingeJointDef& def) {
  Impl& w = *impl_;
  b2RevoluteJointDef jd;
  if (!w.StartJoint(def, jd)) return {};
  // Makes the pose at creation the zero angle of the hinge. With A at 30 degrees and B at 75 the
  // reference is 45, so limits of -20 and 20 let B turn between 55 and 95 while A stays put.
  jd.referenceAngle = jd.bodyB->GetAngle() - jd.bodyA->GetAngle();
  jd.enableLimit = def.useLimits;
  // The limits may be given in either order: 45 and -45 become -45 to 45, converted to radians.
  jd.lowerAngle = std::min(def.lowerAngle, def.upperAngle) * kDeg2Rad;
  jd.upperAngle = std::max(def.lowerAngle, def.upperAngle) * kDeg2Rad;
  jd.enableMotor = def.useMotor;
  jd.motorSpeed = def.motorSpeed * kDeg2Rad;
  jd.maxMotorTorque = std::max(0.0f, def.maxMotorTorque);
  return w.AddJoint(jd, JointKind::Hinge, def.bodyA, def.bodyB, 0.0f, 0.0f);
}

JointId PhysicsWorld2D::CreateFixedJoint(const FixedJointDef& def) {
  Impl& w = *impl_;
  b2WeldJointDef jd;
  if (!w.StartJoint(def, jd)) return {};
  jd.referenceAngle = jd.bodyB->GetAngle() - jd.bodyA->GetAngle();
  // The spring softens only the rotation, and the anchors stay rigidly together. Without a
  // frequency the stiffness stays zero, which Box2D takes as a fully rigid weld.
  if (def.frequency > 0.0f)
    b2AngularStiffness(jd.stiffness, jd.damping, def.frequency, def.dampingRatio, jd.bodyA, jd.bodyB);
  return w.AddJoint(jd, JointKind::Fixed, def.bodyA, def.bodyB, def.frequency, def.dampingRatio);
}

JointId PhysicsWorld2D::CreateDistanceJoint(const DistanceJointDef& def) {
  Impl& w = *impl_;
  b2DistanceJointDef jd;
  if (!w.StartJoint(def, jd)) return {};
  // Measured between the anchors in world space, so it depends on where the bodies are at this
  // moment.
  const float current =
      b2Distance(jd.bodyA->GetWorldPoint(jd.localAnchorA), jd.bodyB->GetWorldPoint(jd.localAnchorB));
  // A negative distance means "keep the present one": anchors 3 apart with a distance of -1 give a
  // length of 3. A distance of 0 is raised to Box2D's linear slop, so the length is never zero.
  jd.length = std::max(b2_linearSlop, def.distance < 0.0f ? current : def.distance);
  jd.maxLength = jd.length;
  // A minimum of 0 makes the joint act like a rope, slack until the anchors are jd.length apart.
  // With minimum and maximum equal it is a rigid rod.
  jd.minLength = def.maxDistanceOnly ? 0.0f : jd.length;
  return w.AddJoint(jd, JointKind::Distance, def.bodyA, def.bodyB, 0.0f, 0.0f);
}

JointId PhysicsWorld2D::CreateSliderJoint(const SliderJointDef& def) {
  Impl& w = *impl_;
  b2PrismaticJointDef jd;
  if (!w.StartJoint(def, jd)) return {};
  jd.localAxisA = ToB2(Direction(def.angle));
  jd.referenceAngle = jd.bodyB->GetAngle() - jd.bodyA->GetAngle();
  jd.enableLimit = def.useLimits;
  // Translations and motor speed are lengths along the axis, so unlike the hinge's values they are
  // not converted from degrees. Swapped limits are put in order here too.
  jd.lowerTranslation = std::min(def.lowerTranslation, def.upperTranslation);
  jd.upperTranslation = std::max(def.lowerTranslation, def.upperTranslation);
  jd.enableMotor = def.useMotor;
  jd.motorSpeed = def.motorSpeed;
  jd.maxMotorForce = std::max(0.0f, def.maxMotorForce);
  return w.AddJoint(jd, JointKind::Slider, def.bodyA, def.bodyB, 0.0f, 0.0f);
}

void PhysicsWorld2D::DestroyJoint(JointId joint) { impl_->DestroyJointNow(joint); }

bool PhysicsWorld2D::IsValid(JointId joint) const { return impl_->joints.Get(joint) != nullptr; }

// Changes the motor of a live wheel, hinge or slider. The kind stored by AddJoint decides the
// cast, so it has to match the Box2D type that was created. The speed is in degrees per second for
// wheels and hinges and in world units per second for sliders, and a negative limit counts as 0.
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
  // The solver skips sleeping bodies, so both ends are woken for the new motor settings to take
  // effect.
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
  // These zeros are still sent to the joint when the frequency is 0, which switches the spring
  // off. As an example, two bodies of mass 2 have an effective mass of 1, so 1 Hz at a ratio of
  // 0.5 gives a stiffness of about 39.5 and a damping of about 6.28.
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
  // Box2D asserts that lower does not exceed upper, so the pair is ordered first: 30 and -10
  // become -10 to 30.
  rj->SetLimits(std::min(lowerDegrees, upperDegrees) * kDeg2Rad,
                std::max(lowerDegrees, upperDegrees) * kDeg2Rad);
}

// Only hinges and wheels have an angle. Other kinds and unknown ids give 0, which a caller cannot
// tell from a joint resting at zero.
float PhysicsWorld2D::GetJointAngle(JointId joint) const {
  const Impl::JointRec* j = impl_->joints.Get(joint);
  if (!j) return 0.0f;
  if (j->kind == JointKind::Hinge) return static_cast<b2RevoluteJoint*>(j->joint)->GetJointAngle() * kRad2Deg;
  if (j->kind == JointKind::Wheel) return static_cast<b2WheelJoint*>(j->joint)->GetJointAngle() * kRad2Deg;
  return 0.0f;
}

// The unit follows the kind: degrees per second for wheels and hinges, world units per second for
// sliders.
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
  // Written as a negation so that a NaN step is refused along with zero and negative ones. Box2D
  // keeps the impulse of the last step and multiplies it by 1/dt, so dt should be that step's
  // length: an impulse of 2 over 0.02 s is a force of 100.
  if (!j || !(dt > 0.0f)) return {0.0f, 0.0f};
  return FromB2(j->joint->GetReactionForce(1.0f / dt));
}

}  // namespace engine::physics
