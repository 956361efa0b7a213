/*
 * Finds a sub-game's configuration entry by its English name and writes it into a page's texts. A
 * page calls FindSubTaskData first and passes on only a non-null entry to FillSubTaskTexts, which
 * sets the plain strings and then hands each text to TrySetMultilingualData.
 */
#include "shell/pages/SubTaskContent.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "shell/config/ConfigObjectManager.h"
#include "shell/gamebox/OrvoGameManager.h"
#include "shell/language/MultilingualItem.h"

namespace orvo::shell {

const SubTaskData* FindSubTaskData(const std::string& subTaskName) {
  ConfigObjectManager* config = OrvoGameManager::Held(&OrvoGameManager::configObjectManager);
  if (!config) {
    engine::Log::Error("ConfigObjectManager.Instance 未初始化！");
    return nullptr;
  }
  // The list exists from the start; empty, it has not been filled from the sub-game information.
  if (config->subTaskDataList.empty()) {
    engine::Log::Error("SubTaskData 列表为空！");
    return nullptr;
  }
  // The match is exact and case-sensitive. The result points into the manager's list, so it must
  // not be used after that list changes.
  for (const SubTaskData& data : config->subTaskDataList)
    if (data.SubTaskName_en == subTaskName) return &data;
  engine::Log::Error("找不到子任务：" + subTaskName);
  return nullptr;
}

void FillSubTaskTexts(const SubTaskData& data, engine::ui::Text* nameText, engine::ui::Text* infoText) {
  if (nameText) nameText->text = data.SubTaskName;
  if (infoText) infoText->text = data.SubTaskInfo;
  // A text without a MultilingualItem keeps the plain string set above, and a null text is skipped
  // inside the call.
  TrySetMultilingualData(nameText, data.SubTaskName);
  TrySetMultilingualData(infoText, data.SubTaskInfoTranslateID);
}

void TrySetMultilingualData(engine::ui::Text* text, const std::string& id) {
  if (!text) return;
  if (auto* item = text->sceneObject()->GetComponent<MultilingualItem>()) item->SetData(MultilingualItemType::TEXT, id);
}

}  // namespace orvo::shell

namespace orvo::shell {

void PageLog(const std::string& line) { engine::Log::Info("[page] " + line); }

}  // namespace orvo::shell
