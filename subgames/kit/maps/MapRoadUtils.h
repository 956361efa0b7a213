#pragma once
// The grid service: one instance for the process (`instance()`), set up by each chapter that loads a
// map, and forwarding every conversion to the current grid addressing.
#include <memory>

#include "subgames/kit/maps/MapRoad.h"

namespace orvo::kit {

class MapRoadUtils {
 public:
  static MapRoadUtils& instance();

  // Tests make their own; the game uses instance().
  MapRoadUtils() = default;

  // Sizes in map units. Cell sizes of zero or below are refused with a log line (the grid stays as it
  // was): no map the readers load has them.
  void UpdateMapInfo(float mapWidth, float mapHeight, float nodeWidth, float nodeHeight);

  // Before the first UpdateMapInfo the node operations give an all-zero node and the others (0, 0).
  std::shared_ptr<RoadNode> GetNodeByPixel(float x, float y) const;
  std::shared_ptr<RoadNode> GetNodeByDerect(int dx, int dy) const;
  std::shared_ptr<RoadNode> GetNodeByWorldPoint(int wx, int wy) const;
  engine::Vec2 GetWorldPointByPixel(float x, float y) const;
  engine::Vec2 GetPixelByWorldPoint(int cx, int cy) const;
  engine::Vec2 GetDerectByPixel(float x, float y) const;
  engine::Vec2 GetDerectByWorldPoint(int cx, int cy) const;
  engine::Vec2 GetPixelByDerect(int dx, int dy) const;

  float mapWidth() const { return mapWidth_; }
  float mapHeight() const { return mapHeight_; }
  int row() const { return row_; }
  int col() const { return col_; }
  float nodeWidth() const { return nodeWidth_; }
  float nodeHeight() const { return nodeHeight_; }
  float halfNodeWidth() const { return halfNodeWidth_; }
  float halfNodeHeight() const { return halfNodeHeight_; }

 private:
  float mapWidth_ = 0, mapHeight_ = 0;
  int row_ = 0, col_ = 0;
  float nodeWidth_ = 0, nodeHeight_ = 0, halfNodeWidth_ = 0, halfNodeHeight_ = 0;
  int mapType_ = 0;
  std::unique_ptr<IMapRoad> road_;
};

}  // namespace orvo::kit
