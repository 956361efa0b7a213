#pragma once
// A polyline with a width that runs from startWidth to endWidth, in world space or in the
// transform's local space.
#include <vector>

#include "engine/ui/Renderer.h"

namespace engine::ui {

class LineRenderer : public Renderer {
 public:
  std::vector<Vec3> positions;
  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 1.0f;
  float endWidth = 1.0f;
  float widthMultiplier = 1.0f;
  Color startColor = Color::White();
  Color endColor = Color::White();

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int n) { positions.resize(static_cast<size_t>(std::max(0, n))); }
  void SetPosition(int index, const Vec3& p);
  Vec3 GetPosition(int index) const;
  void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
  // Width at a fraction (0..1) of the line's length.
  float WidthAt(float t) const;
  // Point in world space.
  Vec3 WorldPosition(int index) const;
  Bounds bounds() const override;

  // A strip along the points: each point is pushed out along the mean of its segments' normals by half
  // its width (a miter limited to twice the width), colours and widths run by length along the line.
  void PopulateMesh(std::vector<UIVertex>& stream) const override;
  // World-space points are drawn as given; local ones through the transform.
  Mat4 meshToWorld() const override;
};

}  // namespace engine::ui
