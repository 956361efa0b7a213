#pragma once
// Grid addressing: conversions between pixels (map units), world-point cells and plane cells.
#include <memory>

#include "engine/math/Math.h"
#include "subgames/kit/maps/RoadNode.h"

namespace orvo::kit {

class IMapRoad {
 public:
  virtual ~IMapRoad() = default;
  virtual std::shared_ptr<RoadNode> GetNodeByPixel(float x, float y) const = 0;
  virtual std::shared_ptr<RoadNode> GetNodeByDerect(int dx, int dy) const = 0;
  virtual std::shared_ptr<RoadNode> GetNodeByWorldPoint(int wx, int wy) const = 0;
  virtual engine::Vec2 GetWorldPointByPixel(float x, float y) const = 0;
  virtual engine::Vec2 GetPixelByWorldPoint(int cx, int cy) const = 0;
  virtual engine::Vec2 GetDerectByPixel(float x, float y) const = 0;
  virtual engine::Vec2 GetDerectByWorldPoint(int cx, int cy) const = 0;
  virtual engine::Vec2 GetPixelByDerect(int dx, int dy) const = 0;
};

// The right-angle grid: axis-aligned cells, column 0 and row 0 at the origin; world points and plane
// cells are the same column and row. Single-precision arithmetic throughout; nothing is clamped to the
// grid.
class MapRoad90Angle : public IMapRoad {
 public:
  MapRoad90Angle(int row, int col, float nodeWidth, float nodeHeight, float halfNodeWidth, float halfNodeHeight);

  std::shared_ptr<RoadNode> GetNodeByPixel(float x, float y) const override;
  std::shared_ptr<RoadNode> GetNodeByDerect(int dx, int dy) const override;
  // No node: world points are not addressed by node on this grid.
  std::shared_ptr<RoadNode> GetNodeByWorldPoint(int wx, int wy) const override;
  engine::Vec2 GetWorldPointByPixel(float x, float y) const override;
  engine::Vec2 GetPixelByWorldPoint(int cx, int cy) const override;
  engine::Vec2 GetDerectByPixel(float x, float y) const override;
  engine::Vec2 GetDerectByWorldPoint(int cx, int cy) const override;
  engine::Vec2 GetPixelByDerect(int dx, int dy) const override;

 private:
  // The cell of a pixel, each quotient truncated toward zero.
  void CellOf(float x, float y, int& col, int& row) const;
  engine::Vec2 CentreOf(int col, int row) const;

  int row_, col_;
  float nodeWidth_, nodeHeight_, halfNodeWidth_, halfNodeHeight_;
};

}  // namespace orvo::kit
