/*
 * Stores position, rotation and scale relative to the parent and works out world values on demand
 * by walking up the owner objects. Nothing in world space is cached: getters recurse to the root,
 * and world setters convert into the parent's space and then go through the local setters. Those
 * setters store the value, renew the version stamp and only then call the change hook, so an
 * override sees the new state. Hierarchy calls are passed to the owning scene object, which has to
 * exist for them.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <atomic>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

Transform::Transform() = default;
Transform::~Transform() = default;

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  Touch();
  OnLocalChanged();
}
void Transform::SetLocalRotation(const Quat& q) {
  // Keeps the stored rotation at unit length; otherwise the matrix built from it would also scale,
  // and repeated Rotate calls would let the length drift.
  localRotation_ = glm::normalize(q);
  Touch();
  OnLocalChanged();
}
void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  Touch();
  OnLocalChanged();
}

// Null both for a root and for a transform with no owner yet, which then counts as its own world
// space.
Transform* Transform::parent() const {
  SceneObject* p = sceneObject() ? sceneObject()->parent() : nullptr;
  return p ? &p->transform() : nullptr;
}

// A point is scaled, then rotated, then moved. With scale 2, a 90 degree turn about Z and position
// (5,0,0), the point (1,0,0) goes to (2,0,0), (0,2,0) and ends at (5,2,0).
Mat4 Transform::LocalMatrix() const {
  Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  m = glm::scale(m, localScale_);
  return m;
}

Mat4 Transform::localToWorldMatrix() const {
  const Transform* p = parent();
  return p ? p->localToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// The transform's own rotation and scale do not move its origin, so only the parent's matrix is
// applied.
Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? Vec3(p->localToWorldMatrix() * Vec4(localPosition_, 1.0f)) : localPosition_;
}

void Transform::SetPosition(const Vec3& world) {
  const Transform* p = parent();
  SetLocalPosition(p ? Vec3(p->worldToLocalMatrix() * Vec4(world, 1.0f)) : world);
}

Quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

// World rotation is parent * local, so the local part is inverse(parent) * q.
void Transform::SetRotation(const Quat& q) {
  const Transform* p = parent();
  SetLocalRotation(p ? glm::inverse(p->rotation()) * q : q);
}

// Multiplies scales per axis and ignores rotations between levels, so under a rotated, unevenly
// scaled parent it is only an approximation.
Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::TransformPoint(const Vec3& pt) const { return Vec3(localToWorldMatrix() * Vec4(pt, 1.0f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& pt) const { return Vec3(worldToLocalMatrix() * Vec4(pt, 1.0f)); }
// Directions use rotation alone: scale and position have no effect, and the length is kept.
Vec3 Transform::TransformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
Vec3 Transform::right() const { return rotation() * Vec3(1, 0, 0); }
Vec3 Transform::up() const { return rotation() * Vec3(0, 1, 0); }
Vec3 Transform::forward() const { return rotation() * Vec3(0, 0, 1); }

// A local delta is turned by the rotation but not scaled, so its length is in world units either
// way.
void Transform::Translate(const Vec3& delta, bool worldSpace) {
  if (worldSpace) SetPosition(position() + delta);
  else SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, bool worldSpace) {
  const Quat r = QuatFromEuler(eulerDegrees);
  // The side of the product decides the axes: r on the left turns about world axes, r on the right
  // about the transform's own.
  if (worldSpace) SetRotation(r * rotation());
  else SetLocalRotation(localRotation_ * r);
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  sceneObject()->SetParent(p ? p->sceneObject() : nullptr, worldPositionStays);
}
size_t Transform::childCount() const { return sceneObject()->childCount(); }
Transform* Transform::GetChild(size_t index) const {
  SceneObject* c = sceneObject()->GetChild(index);
  return c ? &c->transform() : nullptr;
}
Transform* Transform::Find(const std::string& path) const {
  SceneObject* c = sceneObject()->FindChild(path);
  // An empty path gives this transform; a lookup that lands on the owner itself for any other path
  // counts as not found.
  return c && c != sceneObject() ? &c->transform() : (path.empty() ? const_cast<Transform*>(this) : nullptr);
}
int Transform::GetSiblingIndex() const { return sceneObject()->siblingIndex(); }
void Transform::SetSiblingIndex(int index) { sceneObject()->SetSiblingIndex(index); }
void Transform::SetAsFirstSibling() { sceneObject()->SetAsFirstSibling(); }
void Transform::SetAsLastSibling() { sceneObject()->SetAsLastSibling(); }
Transform* Transform::root() const { return &sceneObject()->root()->transform(); }
bool Transform::IsChildOf(const Transform* ancestor) const {
  return ancestor && sceneObject()->IsChildOf(ancestor->sceneObject());
}

uint64_t Transform::NextVersion() {
  static std::atomic<uint64_t> last{0};
  // Relaxed order is enough because only the counter's own sequence matters. Stamps start at 1,
  // which leaves 0 below all of them.
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint64_t Transform::HierarchyVersion() const {
  uint64_t v = 0;
  for (const Transform* t = this; t; t = t->parent()) v = std::max(v, t->version_);
  return v;
}

// Fields go through the setters, so loading or cloning also renews the version and runs the change
// hook. Rotation is exposed as Euler degrees.
ENGINE_REGISTER_TYPE(Transform, "Engine.Transform") {
  t.Base<Component>();
  t.FieldAccessor(
      "localPosition", [](Transform& tr, Vec3 v) { tr.SetLocalPosition(v); },
      [](const Transform& tr) { return tr.localPosition(); });
  t.FieldAccessor(
      "localEulerAngles", [](Transform& tr, Vec3 v) { tr.SetLocalEulerAngles(v); },
      [](const Transform& tr) { return tr.localEulerAngles(); });
  t.FieldAccessor(
      "localScale", [](Transform& tr, Vec3 v) { tr.SetLocalScale(v); },
      [](const Transform& tr) { return tr.localScale(); });
}

}  // namespace engine
