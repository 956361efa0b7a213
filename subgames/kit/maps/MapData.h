#pragma once
// A tile map as the map editor writes it: sizes, one value per cell (row by row) and placed items.
// Keys are matched without regard to letter case; absent keys keep the defaults; other keys are ignored.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace orvo::kit {

// A placed item; readers use only its cell (`cx`, `cy`).
struct EditObjData {
  std::string type;
  std::string objId;
  std::string objName;
  std::string objType;
  std::string skin;
  double x = 0;
  double y = 0;
  int32_t cx = 0;
  int32_t cy = 0;
  std::string param;
};

// A spawn item; the loader reads every item as a plain EditObjData, so these two are never kept.
struct EditSpawnPointData : EditObjData {
  int32_t spawnId = 0;
  bool defaultSpawn = false;
};

struct MapData {
  // Cell value of an empty place without a cell.
  static constexpr int kNoCell = 1;

  std::string name;
  std::string bgName;
  int32_t type = 1;
  float mapWidth = 0;
  float mapHeight = 0;
  float nodeWidth = 0;
  float nodeHeight = 0;
  // Outer index: the row (dy); inner: the column (dx). None when the file has no such key.
  std::optional<std::vector<std::vector<int32_t>>> roadDataArr;
  std::optional<std::vector<EditObjData>> mapItems;

  // The map of a file's text; none for the literal null. Throws std::exception for text that is not map
  // JSON.
  static std::shared_ptr<MapData> Parse(std::string_view text);
};

void from_json(const nlohmann::json& json, EditObjData& item);
void from_json(const nlohmann::json& json, MapData& map);

}  // namespace orvo::kit
