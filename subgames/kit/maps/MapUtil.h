#pragma once
// Loads a tile map from the current content package through the hub middleware.
#include <functional>
#include <memory>
#include <string>

#include "subgames/kit/maps/MapData.h"

namespace orvo::kit {

class MapUtil {
 public:
  MapUtil() = delete;
  // Returns at once; `callback` (may be none) gets the parsed map on a later frame, or none when the file
  // holds the literal null. A missing asset or a text that is no map is logged and the callback not called.
  static void LoadMapData(const std::string& url, std::function<void(std::shared_ptr<MapData>)> callback);
};

}  // namespace orvo::kit
