#pragma once
// Reading a tile map's cells, shared by the map chapters.
#include <functional>
#include <string>

#include "subgames/kit/maps/MapData.h"

namespace orvo::train {

// Calls `cell(x, y, value)` for every cell, row by row from row 0, over the first row's length. A map
// without rows is logged as "<who>: the map has no cells"; a row of another length is logged and its
// missing cells are left out (they count as blocked).
void ForEachMapCell(const kit::MapData& map, const std::string& who, const std::function<void(int x, int y, int value)>& cell);

}  // namespace orvo::train
