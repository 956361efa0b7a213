#include "subgames/kit/maps/MapRoadUtils.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"

namespace orvo::kit {
namespace {

int CeilToInt(float value) {
  const float up = std::ceil(value);
  if (!(up < static_cast<float>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
  if (up <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(up);
}

}  // namespace

MapRoadUtils& MapRoadUtils::instance() {
  static MapRoadUtils service;
  return service;
}

void MapRoadUtils::UpdateMapInfo(float mapWidth, float mapHeight, float nodeWidth, float nodeHeight) {
  if (!(nodeWidth > 0) || !(nodeHeight > 0)) {
    engine::Log::Error("Map grid refused: cell size " + std::to_string(nodeWidth) + " x " + std::to_string(nodeHeight));
    return;
  }
  mapWidth_ = mapWidth;
  mapHeight_ = mapHeight;
  nodeWidth_ = nodeWidth;
  nodeHeight_ = nodeHeight;
  mapType_ = 1;
  halfNodeWidth_ = nodeWidth * 0.5f;
  halfNodeHeight_ = nodeHeight * 0.5f;
  row_ = CeilToInt(mapHeight / nodeHeight);
  col_ = CeilToInt(mapWidth / nodeWidth);
  road_ = std::make_unique<MapRoad90Angle>(row_, col_, nodeWidth_, nodeHeight_, halfNodeWidth_, halfNodeHeight_);
}

std::shared_ptr<RoadNode> MapRoadUtils::GetNodeByPixel(float x, float y) const {
  return road_ ? road_->GetNodeByPixel(x, y) : std::make_shared<RoadNode>();
}
std::shared_ptr<RoadNode> MapRoadUtils::GetNodeByDerect(int dx, int dy) const {
  return road_ ? road_->GetNodeByDerect(dx, dy) : std::make_shared<RoadNode>();
}
std::shared_ptr<RoadNode> MapRoadUtils::GetNodeByWorldPoint(int wx, int wy) const {
  return road_ ? road_->GetNodeByWorldPoint(wx, wy) : std::make_shared<RoadNode>();
}
engine::Vec2 MapRoadUtils::GetWorldPointByPixel(float x, float y) const {
  return road_ ? road_->GetWorldPointByPixel(x, y) : engine::Vec2(0, 0);
}
engine::Vec2 MapRoadUtils::GetPixelByWorldPoint(int cx, int cy) const {
  return road_ ? road_->GetPixelByWorldPoint(cx, cy) : engine::Vec2(0, 0);
}
engine::Vec2 MapRoadUtils::GetDerectByPixel(float x, float y) const {
  return road_ ? road_->GetDerectByPixel(x, y) : engine::Vec2(0, 0);
}
engine::Vec2 MapRoadUtils::GetDerectByWorldPoint(int cx, int cy) const {
  return road_ ? road_->GetDerectByWorldPoint(cx, cy) : engine::Vec2(0, 0);
}
engine::Vec2 MapRoadUtils::GetPixelByDerect(int dx, int dy) const {
  return road_ ? road_->GetPixelByDerect(dx, dy) : engine::Vec2(0, 0);
}

}  // namespace orvo::kit
