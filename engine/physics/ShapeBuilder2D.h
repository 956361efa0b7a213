#pragma once
// Turns a collider definition into Box2D shapes in the body's frame. Box2D polygons are convex with at
// most 8 vertices and its chains collide on one side only, so outlines are split into convex pieces and
// edge chains into two-sided segments; a capsule is two circles and a box.
#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "engine/physics/PhysicsTypes2D.h"

namespace engine::physics {

struct ShapeSet {
  std::vector<b2PolygonShape> polygons;
  std::vector<b2CircleShape> circles;
  std::vector<b2EdgeShape> edges;
  bool empty() const { return polygons.empty() && circles.empty() && edges.empty(); }
};

// Fills `out`; returns false with a reason when the definition gives no usable shape.
bool BuildShapes(const ColliderDef& def, ShapeSet& out, std::string& error);

// Splits a simple polygon outline (either winding) into convex pieces of at most 8 vertices.
// Returns no pieces for fewer than three usable points or a self-crossing outline.
std::vector<std::vector<Vec2>> ConvexPieces(const std::vector<Vec2>& outline);

}  // namespace engine::physics
