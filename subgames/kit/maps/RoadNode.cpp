#include "subgames/kit/maps/RoadNode.h"

#include <charconv>

namespace orvo::kit {
namespace {

// The shortest text that reads back as the same float ("0.4", "150", "-2.5").
std::string FloatText(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string RoadNode::ToString() const {
  return "路点像素坐标：（" + FloatText(px) + "," + FloatText(py) + "),  路点世界坐标：（" + std::to_string(cx) + "," +
         std::to_string(cy) + "),  路点平面直角坐标：（" + std::to_string(dx) + "," + std::to_string(dy) +
         ")路点值 value：" + std::to_string(value);
}

}  // namespace orvo::kit
