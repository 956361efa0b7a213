#pragma once
// The hub's configuration objects held across scene loads, and the run-time list of sub-game entries
// built from the sub-game information asset, which the hub pages read.
#include <vector>

#include "engine/core/Component.h"
#include "shell/config/HubConfigAssets.h"

namespace orvo::shell {

class ConfigObjectManager : public engine::Behaviour {
 public:
  static constexpr const char* ConfigUIAssetPath =
      "Assets/ProjectSpace/0Main_Orvoland/BundlePacks/MergeConfig/ConfigAssets/UIConfig/AppUIConfigAsset.asset";
  static constexpr const char* ConfigActivityAssetPath =
      "Assets/ProjectSpace/0Main_Orvoland/BundlePacks/MergeConfig/ConfigAssets/Activity/"
      "ActivityAssetsConfigAsset.asset";
  static constexpr const char* LanguageObjectInitPath =
      "Assets/ProjectSpace/0Main_Orvoland/BundlePacks/Templates/LanguageManager.template";

  std::shared_ptr<orvo::shell::ActivityAssetsConfigAsset> ActivityAssetsConfigAsset;  // may be preset in scene data
  std::vector<SubTaskData> subTaskDataList;
  std::vector<ActivityShareAssetData> activityShareAssetDatas;  // never filled

  // Replaces the list with every item of every group, in the asset's order.
  void ParseSubTaskConfig(const SubTaskInfoConfigAsset& asset);
  const std::vector<SubTaskData>& GetSubTaskDataList() const { return subTaskDataList; }
};

}  // namespace orvo::shell
