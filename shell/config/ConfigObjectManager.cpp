#include "shell/config/ConfigObjectManager.h"

#include "engine/core/TypeBuilder.h"

namespace orvo::shell {

void ConfigObjectManager::ParseSubTaskConfig(const SubTaskInfoConfigAsset& asset) {
  subTaskDataList.clear();
  for (const TaskConfig& group : asset.tasks) {
    for (const SubTaskItem& item : group.subTasks) {
      SubTaskData data;
      data.SubTaskName_en = item.subTaskName_en;
      data.SubTaskName = item.subTaskName;
      data.SubTaskIocn = item.IocnImage;
      data.SubTaskInfo = item.SubTaskInfo;
      data.SubTaskPath = item.subTaskPath;
      data.SubTaskInfoTranslateID = item.subTaskInfoTranslateID;
      for (const SubTaskImage& image : item.images) data.Images.push_back({image.image, image.content});
      subTaskDataList.push_back(std::move(data));
    }
  }
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::ConfigObjectManager, "ConfigObjectManager") {
  t.Base<engine::Behaviour>();
  t.Field("ActivityAssetsConfigAsset", &orvo::shell::ConfigObjectManager::ActivityAssetsConfigAsset);
}
