/*
 * Supplies the item data and the names of the item ids. OnInit parses the built-in JSON text into
 * a list that keeps the row order, then copies each row into a map by id. GetItemTableData reads
 * only the map, so before OnInit it gives the empty row for every id.
 */
#include "subgames/stoneage/models/ItemTable.h"

#include <nlohmann/json.hpp>

#include "engine/core/TypeBuilder.h"

namespace orvo::stoneage {

// Has to be a string literal, since the compiler joins it with the raw pieces on either side into
// one JSON text.
#define SA_ICON "Assets/ProjectSpace/StoneEra/BundlePacks/Textures/Homeland/"
const char* const kItemTableText =
    R"([{"id":1,"isShow":false,"name":"骨头","icon":")" SA_ICON R"(Dog/狗粮.png","weight":1},)"
    R"({"id":2,"isShow":true,"name":"弓箭","icon":")" SA_ICON R"(Task/鸡.png","weight":1},)"
    R"({"id":3,"isShow":true,"name":"石斧","icon":")" SA_ICON R"(Chest/石斧.png","weight":1},)"
    R"({"id":4,"isShow":true,"name":"木棒","icon":")" SA_ICON R"(Chest/木棒.png","weight":1},)"
    R"({"id":5,"isShow":true,"name":"长矛","icon":")" SA_ICON R"(Chest/长矛.png","weight":1},)"
    R"({"id":100,"isShow":false,"name":"狗","icon":")" SA_ICON R"(Main/狗.png","weight":12},)"
    R"({"id":101,"isShow":false,"name":"鸡","icon":")" SA_ICON R"(Task/鸡.png","weight":1},)"
    R"({"id":102,"isShow":false,"name":"羊","icon":")" SA_ICON R"(Task/羊.png","weight":3},)"
    R"({"id":103,"isShow":false,"name":"猪","icon":")" SA_ICON R"(Task/猪.png","weight":6},)"
    R"({"id":104,"isShow":false,"name":"牛","icon":")" SA_ICON R"(Task/牛.png","weight":18},)"
    R"({"id":201,"isShow":false,"name":"黄鼠狼","icon":")" SA_ICON R"(Hunting/黄鼠狼.png","weight":18},)"
    R"({"id":202,"isShow":false,"name":"剑齿虎","icon":")" SA_ICON R"(Hunting/剑齿虎.png","weight":18}])";
#undef SA_ICON

void SAStaticConfigGlobalControl::OnInit() {
  // Parsed once per visit; the text is part of the program, so a parse failure is a build fault.
  allItemTableDatas = nlohmann::json::parse(kItemTableText).get<std::vector<ItemTableData>>();
  // Without this, rows from an earlier OnInit could remain. Should an id occur twice, the later
  // row wins.
  itemTablesDatas.clear();
  for (const auto& row : allItemTableDatas) itemTablesDatas[row.id] = row;
}

const ItemTableData& SAStaticConfigGlobalControl::GetItemTableData(int id) const {
  // Static because a reference is returned; a local row would be gone by the time the caller read
  // it.
  static const ItemTableData none;
  const auto it = itemTablesDatas.find(id);
  return it == itemTablesDatas.end() ? none : it->second;
}

// The argument's value is ignored; its type alone picks the overload. The array is static, so the
// returned span stays valid after the call.
std::span<const OrvoFramework::EnumMember<ItemID>> EnumMembers(ItemID) {
  static constexpr OrvoFramework::EnumMember<ItemID> kMembers[] = {
      {"Bone", ItemID::Bone},   {"Arrow", ItemID::Arrow},     {"StoneAxe", ItemID::StoneAxe}, {"Stick", ItemID::Stick},
      {"Spear", ItemID::Spear}, {"Dog", ItemID::Dog},         {"Chicken", ItemID::Chicken},   {"Sheep", ItemID::Sheep},
      {"Pig", ItemID::Pig},     {"Row", ItemID::Row},
  };
  return kMembers;
}

std::string ItemName(ItemID id) {
  for (const auto& member : EnumMembers(id)) {
    if (member.value == id) return std::string(member.name);
  }
  return std::to_string(static_cast<int>(id));
}

}  // namespace orvo::stoneage

ENGINE_REGISTER_TYPE(orvo::stoneage::SAStaticConfigGlobalControl, "SAStaticConfigGlobalControl") {
  t.Base<OrvoFramework::GlobalControlBase>();
}
