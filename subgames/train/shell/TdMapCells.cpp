/*
 * Walks a tile map row by row and hands each cell to the callback, taking the first row's length
 * as the map's width.
 */
#include "subgames/train/shell/TdMapCells.h"

#include "framework/kernel/Log.h"

namespace orvo::train {

void ForEachMapCell(const kit::MapData& map, const std::string& who, const std::function<void(int x, int y, int value)>& cell) {
  const auto& rows = map.roadDataArr;
  if (!rows || rows->empty() || rows->front().empty()) {
    OrvoFramework::Log::Error(who + ": the map has no cells");
    return;
  }
  const size_t columns = rows->front().size();
  for (size_t y = 0; y < rows->size(); ++y) {
    const auto& row = (*rows)[y];
    if (row.size() != columns)
      OrvoFramework::Log::Error(who + ": map row " + std::to_string(y) + " has " + std::to_string(row.size()) + " cells, not " + std::to_string(columns));
    // Both limits are needed: with 10 columns, a row of 8 cells yields x 0 to 7, and a row of 12
    // yields 0 to 9.
    for (size_t x = 0; x < columns && x < row.size(); ++x) cell(static_cast<int>(x), static_cast<int>(y), row[x]);
  }
}

}  // namespace orvo::train
