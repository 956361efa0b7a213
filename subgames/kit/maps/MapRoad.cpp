#include "subgames/kit/maps/MapRoad.h"

#include <cmath>
#include <limits>

namespace orvo::kit {
namespace {

// Truncation toward zero that stays defined for quotients beyond the int range.
int TruncateToInt(float value) {
  if (std::isnan(value)) return 0;
  constexpr float kMax = static_cast<float>(std::numeric_limits<int>::max());
  constexpr float kMin = static_cast<float>(std::numeric_limits<int>::min());
  if (value >= kMax) return std::numeric_limits<int>::max();
  if (value <= kMin) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

MapRoad90Angle::MapRoad90Angle(int row, int col, float nodeWidth, float nodeHeight, float halfNodeWidth,
                               float halfNodeHeight)
    : row_(row),
      col_(col),
      nodeWidth_(nodeWidth),
      nodeHeight_(nodeHeight),
      halfNodeWidth_(halfNodeWidth),
      halfNodeHeight_(halfNodeHeight) {}

void MapRoad90Angle::CellOf(float x, float y, int& col, int& row) const {
  col = TruncateToInt(x / nodeWidth_);
  row = TruncateToInt(y / nodeHeight_);
}

engine::Vec2 MapRoad90Angle::CentreOf(int col, int row) const {
  const float c = static_cast<float>(static_cast<int64_t>(col) + 1);
  const float r = static_cast<float>(static_cast<int64_t>(row) + 1);
  return {nodeWidth_ * c - halfNodeWidth_, nodeHeight_ * r - halfNodeHeight_};
}

std::shared_ptr<RoadNode> MapRoad90Angle::GetNodeByPixel(float x, float y) const {
  auto node = std::make_shared<RoadNode>();
  int col = 0, row = 0;
  CellOf(x, y, col, row);
  const engine::Vec2 centre = CentreOf(col, row);
  node->px = centre.x;
  node->py = centre.y;
  node->cx = node->dx = col;
  node->cy = node->dy = row;
  return node;
}

std::shared_ptr<RoadNode> MapRoad90Angle::GetNodeByDerect(int dx, int dy) const {
  auto node = std::make_shared<RoadNode>();
  const engine::Vec2 centre = CentreOf(dx, dy);
  node->px = centre.x;
  node->py = centre.y;
  CellOf(centre.x, centre.y, node->cx, node->cy);
  node->dx = dx;
  node->dy = dy;
  return node;
}

std::shared_ptr<RoadNode> MapRoad90Angle::GetNodeByWorldPoint(int, int) const { return nullptr; }

engine::Vec2 MapRoad90Angle::GetWorldPointByPixel(float x, float y) const { return GetDerectByPixel(x, y); }

engine::Vec2 MapRoad90Angle::GetPixelByWorldPoint(int cx, int cy) const { return CentreOf(cx, cy); }

engine::Vec2 MapRoad90Angle::GetDerectByPixel(float x, float y) const {
  int col = 0, row = 0;
  CellOf(x, y, col, row);
  return {static_cast<float>(col), static_cast<float>(row)};
}

engine::Vec2 MapRoad90Angle::GetDerectByWorldPoint(int cx, int cy) const {
  return {static_cast<float>(cx), static_cast<float>(cy)};
}

engine::Vec2 MapRoad90Angle::GetPixelByDerect(int dx, int dy) const { return CentreOf(dx, dy); }

}  // namespace orvo::kit
