/*
 * Keeps a shape in the physics world for each collider while it is enabled. Entering the world
 * finds the nearest body, builds a ColliderDef from transform, material and the subclass's
 * FillShape, and registers the collider with its system; leaving undoes this. Setters store their
 * value first and pass it on only when id_ is set, so they also work on a disabled collider. A new
 * parent leads to Reattach, which re-enters the world only if the body has changed. The type
 * registrations at the end route field writes through the same setters.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Physics2DSystem.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Pose2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::physics {

namespace {
// The signs are kept, so a mirrored object has a negative component here.
Vec2 ScaleOf(const Transform& t) {
  const Vec3 s = t.lossyScale();
  return {s.x, s.y};
}
Vec2 Abs(Vec2 v) { return {std::abs(v.x), std::abs(v.y)}; }
// Scales with the sign, so a negative scale mirrors the outline.
std::vector<Vec2> Scaled(const std::vector<Vec2>& points, Vec2 scale) {
  std::vector<Vec2> out;
  out.reserve(points.size());
  for (Vec2 p : points) out.push_back(p * scale);
  return out;
}
}  // namespace

Collider2D::Collider2D() = default;

// system_ is followed only while it is still the current system; a collider that outlives its
// system skips the removal.
Collider2D::~Collider2D() {
  // Normally OnDisable/OnDestroy took it out; this covers a component deleted without its hooks.
  if (id_ && system_ && Physics2DSystem::Current() == system_) LeaveWorld();
}

// Null until the first EnterWorld finds a system. A set id_ implies a set system_, which is why
// callers test id_ and then use the result directly.
PhysicsWorld2D* Collider2D::World() const { return system_ ? &system_->world() : nullptr; }

// Also null for a collider that is in the world without a body above it.
Rigidbody2D* Collider2D::attachedRigidbody() const { return id_ ? body_ : nullptr; }

void Collider2D::SetOffset(Vec2 offset) {
  offset_ = offset;
  ShapeChanged();
}

void Collider2D::SetIsTrigger(bool isTrigger) {
  if (isTrigger_ == isTrigger) return;
  isTrigger_ = isTrigger;
  // The trigger flag has its own update, so the shape is not rebuilt.
  if (id_) World()->SetColliderTrigger(id_, isTrigger);
}

void Collider2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
  material_ = std::move(material);
  ApplyMaterial();
}

// A shared material overrides the collider's own values. With a material friction of 0.4,
// SetFriction(0.9) still reads back 0.4; the 0.9 takes effect once the material is set to null.
float Collider2D::friction() const { return material_ ? material_->friction : friction_; }
float Collider2D::bounciness() const { return material_ ? material_->bounciness : bounciness_; }

void Collider2D::SetFriction(float friction) {
  friction_ = friction;
  ApplyMaterial();
}

void Collider2D::SetBounciness(float bounciness) {
  bounciness_ = bounciness;
  ApplyMaterial();
}

void Collider2D::SetDensity(float density) {
  density_ = density;
  // Density travels in the ColliderDef, not in the material update, so it needs the full rebuild.
  ShapeChanged();
}

void Collider2D::ApplyMaterial() {
  if (id_) World()->SetColliderMaterial(id_, friction(), bounciness());
}

// Sends the whole definition again under the same id and notes the scale it was built with.
// Outside the world there is nothing to do, because EnterWorld builds from the stored fields.
void Collider2D::ShapeChanged() {
  if (!id_) return;
  World()->SetColliderShape(id_, BuildDef());
  syncedScale_ = ScaleOf(transform());
}

// An empty Rect when the collider is not in the world.
Rect Collider2D::bounds() const { return id_ ? World()->GetColliderBounds(id_) : Rect{}; }

bool Collider2D::OverlapPoint(Vec2 point) const { return id_ && World()->ColliderContainsPoint(id_, point); }

bool Collider2D::IsTouching(const Collider2D& other) const {
  return id_ && other.id_ && World()->IsTouching(id_, other.id_);
}

void Collider2D::OnEnable() { EnterWorld(); }
void Collider2D::OnDisable() { LeaveWorld(); }

// After an earlier OnDisable, LeaveWorld returns at once. It leaves system_ set, so Forget can
// still be reached here.
void Collider2D::OnDestroy() {
  LeaveWorld();
  if (system_) system_->Forget(instanceId());
}

void Collider2D::OnTransformParentChanged() { Reattach(); }

// Searches this object first and then its ancestors, so the nearest body in the world wins.
// `leaving` is a body to pass over even if it still reports being in the world; null passes over
// none.
Rigidbody2D* Collider2D::ResolveBody(const Rigidbody2D* leaving) const {
  for (const SceneObject* o = &object(); o; o = o->parent()) {
    for (Rigidbody2D* rb : o->GetComponents<Rigidbody2D>()) {
      if (rb != leaving && rb->IsInWorld()) return rb;
    }
  }
  return nullptr;
}

void Collider2D::PoseInWorld(Vec2& position, float& angle) const {
  const Pose2D p = Pose2D::Of(transform());
  position = p.position;
  angle = p.angle;
}

// Describes the collider in the frame of its body, or in its own frame when it has none. Reads
// body_, so that must be settled before the call.
ColliderDef Collider2D::BuildDef() const {
  ColliderDef d;
  const Vec2 scale = ScaleOf(transform());
  FillShape(d, scale);
  const Vec2 offset = offset_ * scale;
  if (body_ && &body_->object() != &object()) {
    // On a child of the body's object: placed in the body's frame.
    const Pose2D bodyPose = Pose2D::Of(body_->transform());
    const Pose2D mine = Pose2D::Of(transform());
    d.angle = mine.angle - bodyPose.angle;
    // The scaled offset lies in the child's axes, so it is turned by the relative angle before it
    // is added. With no rotation, a body at (10, 0), a child at (12, 1) and a scaled offset of
    // (0.5, 0) give (2.5, 1).
    d.offset = bodyPose.ToLocal(mine.position) + Pose2D::Rotate(offset, d.angle);
  } else {
    // On the body's own object the two frames coincide; without a body, the pose passed to
    // AddCollider places the shape.
    d.offset = offset;
    d.angle = 0.0f;
  }
  d.isTrigger = isTrigger_;
  d.layer = object().layer();
  d.friction = friction();
  d.bounciness = bounciness();
  d.density = density_;
  // The instance id, not a pointer, ties the shape back to this component.
  d.userData = instanceId();
  return d;
}

void Collider2D::EnterWorld(const Rigidbody2D* leaving) {
  if (id_) return;
  system_ = Physics2DSystem::Current();
  if (!system_) return;
  // Has to precede BuildDef, which chooses the frame by body_.
  body_ = ResolveBody(leaving);
  const ColliderDef def = BuildDef();
  if (body_) {
    id_ = system_->world().AddCollider(body_->id(), def);
  } else {
    Vec2 position;
    float angle;
    PoseInWorld(position, angle);
    // An empty body id, with the world pose given explicitly in its place.
    id_ = system_->world().AddCollider({}, def, position, angle);
  }
  if (!id_) {
    // The world did not take the shape, so body_ is cleared again: outside the world a collider
    // holds no body.
    body_ = nullptr;
    return;
  }
  if (body_) body_->colliders_.push_back(this);
  system_->Add(this);
  // Records the placement the shape was built from, as the baseline for noticing later changes.
  syncedVersion_ = transform().HierarchyVersion();
  syncedParent_ = transform().parent();
  syncedScale_ = ScaleOf(transform());
  layer_ = def.layer;
}

// Undoes EnterWorld and does nothing when already out. The id is needed for the removal and body_
// for its list, so each is cleared only after use.
void Collider2D::LeaveWorld() {
  if (!id_) return;
  system_->world().RemoveCollider(id_);
  id_ = {};
  if (body_) {
    auto& list = body_->colliders_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    body_ = nullptr;
  }
  system_->Remove(this);
}

void Collider2D::Reattach(const Rigidbody2D* leaving) {
  if (!id_) return;
  // A new parent can also make the object inactive; the collider then just leaves.
  if (!isActiveAndEnabled()) {
    LeaveWorld();
    return;
  }
  // Placement changes on the same body are picked up before the next step; moving to another body (or
  // to none) starts the contacts afresh.
  if (ResolveBody(leaving) == body_) return;
  LeaveWorld();
  // `leaving` is passed on, so the new search does not pick the departing body again.
  EnterWorld(leaving);
}

// --- shapes -----------------------------------------------------------------------------------------

void BoxCollider2D::SetSize(Vec2 size) {
  size_ = size;
  ShapeChanged();
}

void BoxCollider2D::FillShape(ColliderDef& def, Vec2 scale) const {
  def.shape = ColliderShape::Box;
  // A box is symmetric, so mirroring must not make its size negative: size (2, 1) at scale (-3, 2)
  // gives (6, 2).
  def.size = size_ * Abs(scale);
}

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CircleCollider2D::FillShape(ColliderDef& def, Vec2 scale) const {
  def.shape = ColliderShape::Circle;
  // A circle cannot turn into an ellipse, so the larger axis decides: radius 0.5 at scale (2, -3)
  // gives 1.5.
  def.radius = radius_ * std::max(std::abs(scale.x), std::abs(scale.y));
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

std::vector<Vec2> PolygonCollider2D::ConfinerPolygon() const {
  std::vector<Vec2> world;
  world.reserve(points_.size());
  // TransformPoint applies the object's whole transform, so the offset is added unscaled. The
  // result comes from the transform, not the physics world, and works for a disabled collider too.
  for (const Vec2& p : points_) world.emplace_back(transform().TransformPoint(Vec3(p + offset(), 0.0f)));
  return world;
}

void PolygonCollider2D::FillShape(ColliderDef& def, Vec2 scale) const {
  def.shape = ColliderShape::Polygon;
  def.points = Scaled(points_, scale);
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

void EdgeCollider2D::SetEdgeRadius(float radius) {
  edgeRadius_ = radius;
  ShapeChanged();
}

void EdgeCollider2D::FillShape(ColliderDef& def, Vec2 scale) const {
  def.shape = ColliderShape::Edge;
  def.points = Scaled(points_, scale);
  // The outline scales per axis, but its thickness is one number, so the larger axis is used as
  // for circles.
  def.edgeRadius = edgeRadius_ * std::max(std::abs(scale.x), std::abs(scale.y));
}

void CapsuleCollider2D::SetSize(Vec2 size) {
  size_ = size;
  ShapeChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection direction) {
  direction_ = direction;
  ShapeChanged();
}

void CapsuleCollider2D::FillShape(ColliderDef& def, Vec2 scale) const {
  def.shape = ColliderShape::Capsule;
  def.size = size_ * Abs(scale);
  // The direction is in the collider's own axes; the object's rotation reaches the shape through
  // the pose.
  def.direction = direction_;
}

// --- catalogue --------------------------------------------------------------------------------------

ENGINE_REGISTER_TYPE(Collider2D, "Collider2D") {
  t.Base<Behaviour>();
  t.FieldAccessor("offset", [](Collider2D& c, Vec2 v) { c.SetOffset(v); }, [](const Collider2D& c) { return c.offset(); });
  t.FieldAccessor("isTrigger", [](Collider2D& c, bool v) { c.SetIsTrigger(v); },
                  [](const Collider2D& c) { return c.isTrigger(); });
  t.FieldAccessor("sharedMaterial", [](Collider2D& c, std::shared_ptr<PhysicsMaterial2D> m) { c.SetSharedMaterial(m); },
                  [](const Collider2D& c) { return c.sharedMaterial(); });
  // Reading gives the effective value, so with a shared material set this returns the material's
  // friction, not the number last written.
  t.FieldAccessor("friction", [](Collider2D& c, float v) { c.SetFriction(v); }, [](const Collider2D& c) { return c.friction(); });
  t.FieldAccessor("bounciness", [](Collider2D& c, float v) { c.SetBounciness(v); },
                  [](const Collider2D& c) { return c.bounciness(); });
  t.FieldAccessor("density", [](Collider2D& c, float v) { c.SetDensity(v); }, [](const Collider2D& c) { return c.density(); });
}

ENGINE_REGISTER_TYPE(BoxCollider2D, "BoxCollider2D") {
  t.Base<Collider2D>();
  t.FieldAccessor("size", [](BoxCollider2D& c, Vec2 v) { c.SetSize(v); }, [](const BoxCollider2D& c) { return c.size(); });
}

ENGINE_REGISTER_TYPE(CircleCollider2D, "CircleCollider2D") {
  t.Base<Collider2D>();
  t.FieldAccessor("radius", [](CircleCollider2D& c, float v) { c.SetRadius(v); },
                  [](const CircleCollider2D& c) { return c.radius(); });
}

ENGINE_REGISTER_TYPE(PolygonCollider2D, "PolygonCollider2D") {
  t.Base<Collider2D>();
  // The list is replaced as a whole, so one write causes one shape rebuild.
  t.FieldAccessor("points", [](PolygonCollider2D& c, std::vector<Vec2> v) { c.SetPoints(std::move(v)); },
                  [](const PolygonCollider2D& c) { return c.points(); });
}

ENGINE_REGISTER_TYPE(EdgeCollider2D, "EdgeCollider2D") {
  t.Base<Collider2D>();
  t.FieldAccessor("points", [](EdgeCollider2D& c, std::vector<Vec2> v) { c.SetPoints(std::move(v)); },
                  [](const EdgeCollider2D& c) { return c.points(); });
  t.FieldAccessor("edgeRadius", [](EdgeCollider2D& c, float v) { c.SetEdgeRadius(v); },
                  [](const EdgeCollider2D& c) { return c.edgeRadius(); });
}

ENGINE_REGISTER_TYPE(CapsuleCollider2D, "CapsuleCollider2D") {
  t.Base<Collider2D>();
  t.FieldAccessor("size", [](CapsuleCollider2D& c, Vec2 v) { c.SetSize(v); },
                  [](const CapsuleCollider2D& c) { return c.size(); });
  t.FieldAccessor("direction", [](CapsuleCollider2D& c, CapsuleDirection v) { c.SetDirection(v); },
                  [](const CapsuleCollider2D& c) { return c.direction(); });
}

}  // namespace engine::physics
