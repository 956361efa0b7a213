#pragma once
// The hub's configuration objects held across scene loads, brought in at every hub set-up in a fixed
// order (app configuration, page table, activity posters with their images, the language object; then
// the user store), and the run-time list of sub-game entries built from the sub-game information asset,
// which the hub pages read.
#include <memory>
#include <vector>

#include "engine/assets/AssetHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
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

  static constexpr const char* MainPackageName = "MainPackage";

  // The configuration steps, each waiting for the last: app configuration, page table, posters (not on
  // the GOOGLE channel), their images one at a time, the language object as a child of this object.
  engine::Routine ConfigInit();
  // The user store's start (with its automatic re-login), then one frame.
  engine::Routine UserDataInit();

  // The page table from the main package (by name) into the form manager; none when it cannot load.
  engine::Routine AppUIConfigAssetInit();
  engine::Routine ActivityConfigAssetInit();
  engine::Routine LoadAllActivitySprites(std::shared_ptr<orvo::shell::ActivityAssetsConfigAsset> config);
  engine::Routine LanguageManagerInit();

  // Replaces the list with every item of every group, in the asset's order.
  void ParseSubTaskConfig(const SubTaskInfoConfigAsset& asset);
  const std::vector<SubTaskData>& GetSubTaskDataList() const { return subTaskDataList; }

 private:
  // The page table's load stays held: its templates stay in memory for the form manager.
  std::shared_ptr<engine::assets::AssetHandle> uiConfigHandle_;
};

}  // namespace orvo::shell
