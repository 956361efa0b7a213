#pragma once
// The project list of the hub: every hub project with its display name, its English name (the stem of
// its content package's name and the key the entrances and pages use) and its entrance scene, in hub
// order. A configuration asset of the main package.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Template.h"

namespace engine {
template <class T>
class StructSchema;
}

namespace orvo::shell {

struct OrvolandMergeSubLevelData {
  std::string ProjectName;
  std::string ProjectEnName;
  std::string EntranceScenePath;
  static void Describe(engine::StructSchema<OrvolandMergeSubLevelData>& s);
  bool operator==(const OrvolandMergeSubLevelData&) const = default;
};

class OrvolandMergeConfig : public engine::ConfigAsset {
 public:
  static constexpr const char* AssetPath =
      "Assets/ProjectSpace/0Main_Orvoland/BundlePacks/MergeConfig/OrvolandMergeConfig.asset";

  std::vector<OrvolandMergeSubLevelData> SubLevelDatas;

  // The first project whose English name equals `projectEnName` exactly; none when there is no such one.
  std::optional<OrvolandMergeSubLevelData> GetSubByProjectEnName(const std::string& projectEnName) const;
  bool Contain(const std::string& projectName) const;
  // "1 : name 2 : name " and so on.
  std::string GetNamesString() const;
};

}  // namespace orvo::shell
