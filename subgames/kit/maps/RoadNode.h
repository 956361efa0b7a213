#pragma once
// One cell of a grid as a node: its centre pixel, its cell in both coordinate systems, and the fields a
// path search or a node tree fills in.
#include <any>
#include <memory>
#include <string>

namespace orvo::kit {

class RoadNode {
 public:
  float px = 0, py = 0;
  int32_t cx = 0, cy = 0;
  int32_t dx = 0, dy = 0;
  int32_t value = 0;
  int32_t f = 0, g = 0, h = 0;
  std::shared_ptr<RoadNode> parent;
  std::shared_ptr<RoadNode> treeParent, left, right;
  int32_t openTag = 0, closeTag = 0;
  std::any obj;

  void resetTree() {
    treeParent.reset();
    left.reset();
    right.reset();
  }
  std::string ToString() const;
};

}  // namespace orvo::kit
