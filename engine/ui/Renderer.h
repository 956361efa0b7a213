#pragma once
// Base of world-space drawn things (sprites, lines, particles): sorting layer by name and order within
// it, a shared material and a per-renderer copy, world bounds. A SortingGroup above a renderer makes
// its whole subtree sort as one unit at the group's layer and order.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Material;

struct Bounds {
  Vec3 centerPoint{0, 0, 0};
  Vec3 extents{0, 0, 0};
  Vec3 center() const { return centerPoint; }
  Vec3 size() const { return extents * 2.0f; }
  Vec3 min() const { return centerPoint - extents; }
  Vec3 max() const { return centerPoint + extents; }
  bool Contains(const Vec3& p) const {
    const Vec3 a = min(), b = max();
    return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
  }
  static Bounds FromMinMax(const Vec3& a, const Vec3& b) { return {(a + b) * 0.5f, (b - a) * 0.5f}; }
};

class Renderer : public Behaviour {
 public:
  Renderer();
  ~Renderer() override;

  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  std::shared_ptr<Material> sharedMaterial;

  // This renderer's own material: a copy of the shared one made on first use.
  std::shared_ptr<Material> material();
  int sortingLayerValue() const;
  // Layer and order this renderer draws at, after sorting groups.
  int effectiveSortingLayer() const;
  int effectiveSortingOrder() const;
  // Both at once (the draw order needs both; each walks up through the parents).
  void EffectiveSorting(int& layer, int& order) const;
  virtual Bounds bounds() const;
  bool isVisible() const { return isActiveAndEnabled(); }

  // What the renderer draws, as triangles in six-vertex quads (see UIVertex), in the space that
  // `meshToWorld` maps to the world; none by default.
  virtual void PopulateMesh(std::vector<UIVertex>& stream) const { (void)stream; }
  // When that mesh is one plain quad: the quad (a renderer may draw it without the vertex stream).
  virtual bool AsPlainQuad(PlainQuad& quad) const {
    (void)quad;
    return false;
  }
  virtual Mat4 meshToWorld() const;
  // The texture the mesh samples; null draws untextured.
  virtual std::shared_ptr<Asset> mainTexture() const { return nullptr; }

 private:
  std::shared_ptr<Material> instance_;
  std::shared_ptr<Material> instanceSource_;
};

class SortingGroup : public Behaviour {
 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
};

}  // namespace engine::ui
