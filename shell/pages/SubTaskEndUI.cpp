/*
 * Runs the page shown after a sub-game and leads from it to another sub-game, a replay or the hub.
 * Awake wires the buttons once, and OnOpen counts the opening and fills the texts when it receives
 * a name. An entrance tap passes the cool-down, looks up its entry and opens it after EnterDelay,
 * provided the same opening of the page is still up. Both ways into a sub-game unload the active
 * scene and close all pages before OpenProject.
 */
#include "shell/pages/SubTaskEndUI.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/runtime/Job.h"
#include "shell/config/ConfigObjectManager.h"
#include "shell/gamebox/HubActions.h"
#include "shell/gamebox/OrvolandMergeConfig.h"
#include "shell/gamebox/OrvoGameManager.h"
#include "shell/pages/SubTaskContent.h"
#include "shell/pages/SubTaskUI.h"

namespace orvo::shell {

void SubTaskEndUI::Awake() {
  // The instance listeners capture this reference and test it before use, so a click does not
  // reach a page that no longer exists.
  engine::Ref<SubTaskEndUI> self(this);
  for (const auto& entrance : subLevelEntrance) {
    engine::SceneObject* object = entrance.get();
    if (!object) continue;
    auto* button = object->GetComponent<engine::ui::Button>();
    if (!button) {
      engine::Log::Warning("入口 " + object->name() + " 上未找到 Button 组件！");
      continue;
    }
    // The object's name is copied when the listener is added, so renaming the object later does
    // not change which sub-game it opens.
    button->onClick.AddListener([self, name = object->name()] {
      if (self) self->OnClickEntrance(name);
    });
  }
  if (auto* again = PlayAgainBtn.get())
    again->onClick.AddListener([self] {
      if (self) self->PlayAgainGame();
    });
  if (auto* home = BackHomeBtn.get()) home->onClick.AddListener([] { ClickBackHomeEntry(); });
}

void SubTaskEndUI::OnOpen(const std::any& userData) {
  UIFormLogic::OnOpen(userData);
  ++openings_;
  // The pointer form of any_cast gives null for an empty or differently typed argument instead of
  // throwing. Only a std::string matches, not a string literal stored as const char*.
  const auto* name = std::any_cast<std::string>(&userData);
  PageLog(name ? "result open: " + *name : std::string("result open"));
  if (name) SetContent(*name);
}

void SubTaskEndUI::OnClose(bool isShutdown, const std::any& userData) {
  UIFormLogic::OnClose(isShutdown, userData);
  PageLog("result closed");
}

void SubTaskEndUI::SetContent(const std::string& subTaskName) {
  const SubTaskData* data = FindSubTaskData(subTaskName);
  if (!data) return;
  FillSubTaskTexts(*data, m_TaskNameText.get(), m_TaskInfoText.get());
  PageLog("result shows " + data->SubTaskName + ": " + data->SubTaskInfo);
}

void SubTaskEndUI::OnClickEntrance(const std::string& subName) {
  const float now = engine::Time::realtimeSinceStartup();
  // With intervalTime 5 and the last accepted tap at 20, a tap at 23 is refused (5 > 3) and one at
  // 25 passes (5 > 5 is false). A refused tap leaves lastClickedTime alone, so it does not
  // lengthen the wait.
  if (intervalTime > now - lastClickedTime) {
    engine::Log::Info("点击过快，冷却中");
    return;
  }
  // The cool-down starts with every tap that passes it, whatever the checks below decide.
  lastClickedTime = now;
  if (subName.empty()) {
    engine::Log::Info("入口未解锁或入口为空！");
    return;
  }
  engine::Log::Info("点击了入口按钮：" + subName);
  ConfigObjectManager* config = OrvoGameManager::Held(&OrvoGameManager::configObjectManager);
  if (!config || config->subTaskDataList.empty()) {
    engine::Log::Error("SubTaskData 列表为空！");
    return;
  }
  const SubTaskData* data = nullptr;
  for (const SubTaskData& entry : config->subTaskDataList)
    if (entry.SubTaskName_en == subName) {
      data = &entry;
      break;
    }
  if (!data) return;
  // Copies the strings out of the entry, because the delayed job runs later and must not depend on
  // a pointer into the configuration list.
  const OrvolandMergeSubLevelData project{data->SubTaskName, data->SubTaskName_en, data->SubTaskPath};
  // A tap on home or play again in the meantime closes this page; the entrance then no longer opens.
  Dox44::Utils::JobUtils::Delay(EnterDelay, [self = engine::Ref<SubTaskEndUI>(this), opening = openings_, project, subName] {
    // Availability alone is not enough: if the page closes and opens again during the delay, it is
    // available but openings_ has gone from, say, 1 to 2, and the old entrance is dropped.
    if (!self || !self->Available || self->openings_ != opening) {
      engine::Log::Info("Entrance " + subName + " dropped: the result page closed before it opened");
      return;
    }
    engine::Log::Info("Click entrance : " + subName + " --frame: " + std::to_string(engine::Time::frameCount()));
    HubActions& hub = HubActions::Current();
    hub.unloadActiveScene();
    hub.closeAllPages();
    // Uses the captured copy, as closeAllPages has just closed this page too. Opening comes last
    // so that the closing cannot catch pages belonging to the new project.
    OpenProject(project);
  });
}

void SubTaskEndUI::PlayAgainGame() {
  HubActions& hub = HubActions::Current();
  hub.unloadActiveScene();
  hub.closeAllPages();
  OrvoGameManager* game = OrvoGameManager::Instance();
  if (!game) {
    engine::Log::Error("PlayAgainGame: the hub's game manager is not there");
    return;
  }
  PageLog("play again: " + game->curSubTaskEnName);
  // The English name fills both the display name and the English name here, unlike an entrance,
  // which takes the display name from its entry.
  OpenProject({game->curSubTaskEnName, game->curSubTaskEnName, game->curSubTaskEntranceScenePath});
}

void SubTaskEndUI::ClickBackHomeEntry() { SubTaskUI::ClickBackHomeEntry(); }

}  // namespace orvo::shell

// Registers the references and the cool-down length by name. The time of the last tap and the
// opening count are left out as they are run-time state.
ENGINE_REGISTER_TYPE(orvo::shell::SubTaskEndUI, "SubTaskEndUI") {
  using orvo::shell::SubTaskEndUI;
  t.Base<UI::Framework::UIFormLogic>();
  t.Field("BackHomeBtn", &SubTaskEndUI::BackHomeBtn);
  t.Field("PlayAgainBtn", &SubTaskEndUI::PlayAgainBtn);
  t.Field("m_TaskNameText", &SubTaskEndUI::m_TaskNameText);
  t.Field("m_TaskInfoText", &SubTaskEndUI::m_TaskInfoText);
  t.Field("subLevelEntrance", &SubTaskEndUI::subLevelEntrance);
  t.Field("intervalTime", &SubTaskEndUI::intervalTime);
}
