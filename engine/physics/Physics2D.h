#pragma once
// Queries and settings of the current runtime's 2D physics world, in terms of components.
// Single-collider overlap queries return the collider drawn on top: greatest sorting layer, then
// sorting order, then hierarchy order (depth first over the scene roots, later = on top). Sorting
// layer and order come from the installed sorting-key provider (the renderers of engine/ui), else 0.
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/PhysicsTypes2D.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace engine::physics {

class Collider2D;
class Rigidbody2D;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Vec2 point{0.0f, 0.0f};
  Vec2 normal{0.0f, 0.0f};
  float distance = 0.0f;
  float fraction = 0.0f;
  explicit operator bool() const { return collider != nullptr; }
  Transform* transform() const;
};

struct SortingKey2D {
  int sortingLayer = 0;  // position of the sorting layer in the layer list
  int sortingOrder = 0;
};

class Physics2D {
 public:
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
  static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);  // all but "Ignore Raycast"
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static Vec2 gravity();
  static void SetGravity(Vec2 gravity);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);

  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                              uint32_t layerMask = kDefaultRaycastLayers);
  // Sorted by distance.
  static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                              uint32_t layerMask = kDefaultRaycastLayers);
  static Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = kDefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapPointAll(Vec2 point, uint32_t layerMask = kDefaultRaycastLayers);
  static Collider2D* OverlapCircle(Vec2 center, float radius, uint32_t layerMask = kDefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                                   uint32_t layerMask = kDefaultRaycastLayers);
  static Collider2D* OverlapBox(Vec2 center, Vec2 size, float angleDegrees,
                                uint32_t layerMask = kDefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angleDegrees,
                                                uint32_t layerMask = kDefaultRaycastLayers);
  // Sweeps; a shape that starts inside a collider hits it at distance 0.
  static RaycastHit2D BoxCast(Vec2 origin, Vec2 size, float angleDegrees, Vec2 direction,
                              float distance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers);
  // Every collider the box meets, nearest first (one hit per collider).
  static std::vector<RaycastHit2D> BoxCastAll(Vec2 origin, Vec2 size, float angleDegrees, Vec2 direction,
                                              float distance = kInfinity,
                                              uint32_t layerMask = kDefaultRaycastLayers);
  static RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction, float distance = kInfinity,
                                 uint32_t layerMask = kDefaultRaycastLayers);
  // A camera ray against the colliders: the collider drawn on top where the ray crosses the z = 0
  // plane (an orthographic camera's ray is a point query at its origin).
  static RaycastHit2D GetRayIntersection(Vec3 origin, Vec3 direction, float distance = kInfinity,
                                         uint32_t layerMask = kDefaultRaycastLayers);
  template <class Ray>
    requires requires(const Ray& r) {
      Vec3(r.origin);
      Vec3(r.direction);
    }
  static RaycastHit2D GetRayIntersection(const Ray& ray, float distance = kInfinity,
                                         uint32_t layerMask = kDefaultRaycastLayers) {
    return GetRayIntersection(Vec3(ray.origin), Vec3(ray.direction), distance, layerMask);
  }

  // Draw order of the objects hit by single-collider queries.
  using SortingKeyFn = std::function<std::optional<SortingKey2D>(const SceneObject&)>;
  static void SetSortingKeyProvider(SortingKeyFn provider);
  // True when `a` is drawn over `b` (both live objects).
  static bool DrawnOver(const SceneObject& a, const SceneObject& b);
  // Of several colliders, the one drawn on top (null for none).
  static Collider2D* TopMost(const std::vector<Collider2D*>& colliders);
};

}  // namespace engine::physics
