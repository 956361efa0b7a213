/*
 * Looks up hub projects by linear search over the asset's list, so list order decides both which
 * duplicate wins and the numbers in the log text. Nothing here changes the list.
 */
#include "shell/gamebox/OrvolandMergeConfig.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"

namespace orvo::shell {

void OrvolandMergeSubLevelData::Describe(engine::StructSchema<OrvolandMergeSubLevelData>& s) {
  s.Field("ProjectName", &OrvolandMergeSubLevelData::ProjectName);
  s.Field("ProjectEnName", &OrvolandMergeSubLevelData::ProjectEnName);
  s.Field("EntranceScenePath", &OrvolandMergeSubLevelData::EntranceScenePath);
}

std::optional<OrvolandMergeSubLevelData> OrvolandMergeConfig::GetSubByProjectEnName(
    const std::string& projectEnName) const {
  // The result is a copy, so it stays valid if the asset is later released.
  for (const auto& data : SubLevelDatas)
    if (data.ProjectEnName == projectEnName) return data;
  return std::nullopt;
}

// Compares the display name, unlike the lookup above, which takes the English name.
bool OrvolandMergeConfig::Contain(const std::string& projectName) const {
  return std::any_of(SubLevelDatas.begin(), SubLevelDatas.end(),
                     [&](const OrvolandMergeSubLevelData& d) { return d.ProjectName == projectName; });
}

std::string OrvolandMergeConfig::GetNamesString() const {
  std::string names;
  // Numbers start at 1 and the trailing space stays; an empty list gives an empty string.
  for (size_t i = 0; i < SubLevelDatas.size(); ++i)
    names += std::to_string(i + 1) + " : " + SubLevelDatas[i].ProjectName + " ";
  return names;
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::OrvolandMergeConfig, "OrvolandMergeConfig") {
  t.Base<engine::ConfigAsset>();
  t.Field("SubLevelDatas", &orvo::shell::OrvolandMergeConfig::SubLevelDatas);
}
