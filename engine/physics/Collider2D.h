#pragma once
// 2D colliders. A collider attaches to the body on its object or its nearest parent; without one it
// follows its object's transform (drags, tweens, re-parenting) and counts as kinematic for contacts.
// It is in the world while enabled and active; leaving (disable, deactivate, destroy) ends its contacts,
// which report their exits after the next step. Sizes, offsets and points are in the object's local
// units and follow its world scale; the object's layer picks the collision layer.
#include <memory>
#include <vector>

#include "engine/camera/CameraRig2D.h"
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes2D.h"

namespace engine::physics {

class Rigidbody2D;
class Physics2DSystem;
class PhysicsWorld2D;
class PhysicsMaterial2D;

class Collider2D : public Behaviour {
 public:
  Collider2D();
  ~Collider2D() override;

  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset);
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool isTrigger);
  // With a material its friction and bounciness win over the collider's own values.
  const std::shared_ptr<PhysicsMaterial2D>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);
  float friction() const;
  void SetFriction(float friction);
  float bounciness() const;
  void SetBounciness(float bounciness);
  float density() const { return density_; }
  void SetDensity(float density);

  // The body it moves with (null for a transform-following collider).
  Rigidbody2D* attachedRigidbody() const;
  ColliderId id() const { return id_; }
  bool IsInWorld() const { return static_cast<bool>(id_); }
  Rect bounds() const;
  bool OverlapPoint(Vec2 point) const;
  bool IsTouching(const Collider2D& other) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTransformParentChanged() override;

 protected:
  // Fills the shape fields of `def` (shape, size, radius, points...) scaled by the object's world scale.
  virtual void FillShape(ColliderDef& def, Vec2 scale) const = 0;
  // Geometry setters of the shapes call this so the world picks the change up.
  void ShapeChanged();

 private:
  friend class Physics2DSystem;
  friend class Rigidbody2D;
  void EnterWorld(const Rigidbody2D* leaving = nullptr);
  void LeaveWorld();
  // Re-resolves the body (skipping `leaving`) and moves to it when it changed.
  void Reattach(const Rigidbody2D* leaving = nullptr);
  Rigidbody2D* ResolveBody(const Rigidbody2D* leaving) const;
  ColliderDef BuildDef() const;
  void PoseInWorld(Vec2& position, float& angle) const;
  void ApplyMaterial();
  PhysicsWorld2D* World() const;

  Vec2 offset_{0.0f, 0.0f};
  bool isTrigger_ = false;
  std::shared_ptr<PhysicsMaterial2D> material_;
  float friction_ = 0.4f;
  float bounciness_ = 0.0f;
  float density_ = 1.0f;

  Physics2DSystem* system_ = nullptr;
  ColliderId id_;
  Rigidbody2D* body_ = nullptr;  // valid while attached: a leaving body detaches its colliders first
  int slot_ = -1;
  int layer_ = 0;
  uint64_t syncedVersion_ = 0;
  const Transform* syncedParent_ = nullptr;
  Vec2 syncedScale_{1.0f, 1.0f};
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);

 protected:
  void FillShape(ColliderDef& def, Vec2 scale) const override;

 private:
  Vec2 size_{1.0f, 1.0f};
};

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  void FillShape(ColliderDef& def, Vec2 scale) const override;

 private:
  float radius_ = 0.5f;
};

// Also a camera confiner: CameraRig2D keeps its view inside the outline.
class PolygonCollider2D : public Collider2D, public IConfinerShape {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);
  // The points with the offset, in world coordinates.
  std::vector<Vec2> ConfinerPolygon() const override;

 protected:
  void FillShape(ColliderDef& def, Vec2 scale) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

class EdgeCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);
  float edgeRadius() const { return edgeRadius_; }
  void SetEdgeRadius(float radius);

 protected:
  void FillShape(ColliderDef& def, Vec2 scale) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
  float edgeRadius_ = 0.0f;
};

class CapsuleCollider2D : public Collider2D {
 public:
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);
  CapsuleDirection direction() const { return direction_; }
  void SetDirection(CapsuleDirection direction);

 protected:
  void FillShape(ColliderDef& def, Vec2 scale) const override;

 private:
  Vec2 size_{0.5f, 1.0f};
  CapsuleDirection direction_ = CapsuleDirection::Vertical;
};

}  // namespace engine::physics
