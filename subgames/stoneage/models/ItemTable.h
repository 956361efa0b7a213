#pragma once
// The item table (names, icons and weights of every item) and the data model that holds it parsed.
#include <map>
#include <string>
#include <vector>

#include "framework/kernel/GlobalControlBase.h"
#include "framework/utility/UtilityJson.h"
#include "subgames/stoneage/models/Constants.h"

namespace orvo::stoneage {

struct ItemTableData {
  int id = 0;
  bool isShow = false;
  std::string name;
  std::string icon;
  int weight = 0;
  ORVO_JSON_RECORD(ItemTableData, id, isShow, name, icon, weight)
};

// The table as compact JSON, rows in table order.
extern const char* const kItemTableText;

class SAStaticConfigGlobalControl : public OrvoFramework::GlobalControlBase {
 public:
  std::map<int, ItemTableData> itemTablesDatas;
  std::vector<ItemTableData> allItemTableDatas;

  void OnInit() override;
  // The row of that id; an empty row (id 0) for an id the table does not hold.
  const ItemTableData& GetItemTableData(int id) const;
  const std::vector<ItemTableData>& GetAllItemTableData() const { return allItemTableDatas; }
  std::string GetAnimalSpriteName(ItemID id) const { return GetAnimalSpriteName(static_cast<int>(id)); }
  std::string GetAnimalSpriteName(int id) const { return GetItemTableData(id).icon; }
};

}  // namespace orvo::stoneage
