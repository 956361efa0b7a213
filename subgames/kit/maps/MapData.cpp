#include "subgames/kit/maps/MapData.h"

#include "subgames/kit/records/ProgressFiles.h"

namespace orvo::kit {

void from_json(const nlohmann::json& json, EditObjData& item) {
  RequireObject(json, "a map item");
  ReadMember(json, "type", item.type);
  ReadMember(json, "objId", item.objId);
  ReadMember(json, "objName", item.objName);
  ReadMember(json, "objType", item.objType);
  ReadMember(json, "skin", item.skin);
  ReadMember(json, "x", item.x);
  ReadMember(json, "y", item.y);
  ReadMember(json, "cx", item.cx);
  ReadMember(json, "cy", item.cy);
  ReadMember(json, "param", item.param);
}

void from_json(const nlohmann::json& json, MapData& map) {
  RequireObject(json, "a map");
  ReadMember(json, "name", map.name);
  ReadMember(json, "bgName", map.bgName);
  ReadMember(json, "type", map.type);
  ReadMember(json, "mapWidth", map.mapWidth);
  ReadMember(json, "mapHeight", map.mapHeight);
  ReadMember(json, "nodeWidth", map.nodeWidth);
  ReadMember(json, "nodeHeight", map.nodeHeight);
  if (const auto* cells = FindMember(json, "roadDataArr"); cells != nullptr && !cells->is_null()) {
    map.roadDataArr = cells->get<std::vector<std::vector<int32_t>>>();
  }
  if (const auto* items = FindMember(json, "mapItems"); items != nullptr && !items->is_null()) {
    map.mapItems = items->get<std::vector<EditObjData>>();
  }
}

std::shared_ptr<MapData> MapData::Parse(std::string_view text) {
  const nlohmann::json json = nlohmann::json::parse(text);
  if (json.is_null()) return nullptr;
  auto map = std::make_shared<MapData>();
  json.get_to(*map);
  return map;
}

}  // namespace orvo::kit
