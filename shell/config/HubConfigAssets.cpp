/*
 * Gives the engine the field names of the hub's configuration types. Plain structs list theirs in
 * a static Describe, while asset classes use a registration block that also names
 * engine::ConfigAsset as their base. The descriptions nest as the data does: tasks holds
 * TaskConfig, whose subTasks hold SubTaskItem, whose images hold SubTaskImage.
 */
#include "shell/config/HubConfigAssets.h"

#include "engine/core/TypeBuilder.h"

namespace orvo::shell {

void SubTaskImage::Describe(engine::StructSchema<SubTaskImage>& s) {
  s.Field("image", &SubTaskImage::image);
  s.Field("content", &SubTaskImage::content);
}

// Each string is paired with its member by hand, so a new member needs its own line here. The
// spelling "IocnImage" is the registered name and matches the member.
void SubTaskItem::Describe(engine::StructSchema<SubTaskItem>& s) {
  s.Field("subTaskName_en", &SubTaskItem::subTaskName_en);
  s.Field("subTaskName", &SubTaskItem::subTaskName);
  s.Field("subTaskPath", &SubTaskItem::subTaskPath);
  s.Field("subTaskInfoTranslateID", &SubTaskItem::subTaskInfoTranslateID);
  s.Field("SubTaskInfo", &SubTaskItem::SubTaskInfo);
  s.Field("IocnImage", &SubTaskItem::IocnImage);
  s.Field("images", &SubTaskItem::images);
}

void TaskConfig::Describe(engine::StructSchema<TaskConfig>& s) { s.Field("subTasks", &TaskConfig::subTasks); }

void ActivityAssetsConfigAsset::ActivityAssetConfig::Describe(engine::StructSchema<ActivityAssetConfig>& s) {
  s.Field("activityType", &ActivityAssetConfig::activityType);
  s.Field("image", &ActivityAssetConfig::image);
  s.Field("imagePath", &ActivityAssetConfig::imagePath);
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::SubTaskInfoConfigAsset, "SubTaskInfoConfigAsset") {
  t.Base<engine::ConfigAsset>();
  t.Field("tasks", &orvo::shell::SubTaskInfoConfigAsset::tasks);
}

ENGINE_REGISTER_TYPE(orvo::shell::ActivityAssetsConfigAsset, "ActivityAssetsConfigAsset") {
  t.Base<engine::ConfigAsset>();
  t.Field("ActivityAssets", &orvo::shell::ActivityAssetsConfigAsset::ActivityAssets);
}

ENGINE_REGISTER_TYPE(orvo::shell::CaptainerConfig, "CaptainerConfig") {
  t.Base<engine::ConfigAsset>();
  t.Field("heart", &orvo::shell::CaptainerConfig::heart);
}
