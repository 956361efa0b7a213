#pragma once
// The hub's configuration objects held across scene loads, brought in at every hub set-up in a fixed
// order (app configuration, page table, activity posters with their images, the language object; then
// the user store), and the run-time list of sub-game entries built from the sub-game information asset,
// which the hub pages read.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "shell/config/HubConfigAssets.h"

namespace engine::assets {
class AssetHandle;
}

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

  // The configuration steps, each waiting for the last: app configuration, page table, posters (not on
  // the GOOGLE channel), their images one at a time, the language object as a child of this object.
  engine::Routine ConfigInit();
  // The user store's start (with its automatic re-login), then one frame.
  engine::Routine UserDataInit();

  // The steps of the hub's configuration set-up, each a routine that ends when its step has ended.
  // The page table from the main package (by name) becomes the form manager's; none when it cannot be
  // loaded. Its load handle stays held.
  engine::Routine AppUIConfigAssetInit();
  // The activity posters from the current package, except on the GOOGLE channel; a failed load keeps
  // the configuration there was. Then one frame.
  engine::Routine ActivityConfigAssetInit();
  // Loads each poster's image, one at a time; an entry without an address keeps its image, a failed load
  // leaves it without one. Then `config` is the poster configuration.
  engine::Routine LoadAllActivitySprites(std::shared_ptr<orvo::shell::ActivityAssetsConfigAsset> config);
  // The localisation object from the main package, instantiated under this object.
  engine::Routine LanguageManagerInit();

  // Replaces the list with every item of every group, in the asset's order.
  void ParseSubTaskConfig(const SubTaskInfoConfigAsset& asset);
  const std::vector<SubTaskData>& GetSubTaskDataList() const { return subTaskDataList; }

 private:
  std::shared_ptr<engine::assets::AssetHandle> uiConfigHandle_;
};

}  // namespace orvo::shell
