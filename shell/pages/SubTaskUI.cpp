/*
 * Handles the two buttons of the overlay above a running sub-game. OnOpen stores the sub-game's
 * name, and the information button later passes it to the task-information page. The way home is
 * static and needs no page instance, so the result page uses it as well.
 */
#include "shell/pages/SubTaskUI.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "shell/gamebox/GameBox.h"
#include "shell/gamebox/HubActions.h"
#include "shell/pages/SubTaskContent.h"

namespace orvo::shell {

void SubTaskUI::Awake() {
  engine::Ref<SubTaskUI> self(this);
  if (auto* info = TaskInfoBtn.get())
    info->onClick.AddListener([self] {
      if (self) self->OpenTaskInfoPlan();
    });
  if (auto* home = BackHomeBtn.get()) home->onClick.AddListener([] { ClickBackHomeEntry(); });
}

void SubTaskUI::OnOpen(const std::any& userData) {
  // Cleared first, so an opening without a string argument does not keep the name from the
  // previous sub-game.
  currentSubtask.reset();
  UIFormLogic::OnOpen(userData);
  if (const auto* name = std::any_cast<std::string>(&userData)) {
    currentSubtask = *name;
    PageLog("subTaskMain open: " + *name);
  } else {
    engine::Log::Warning("SubTaskUI.OnOpen: userData 不是 string 类型");
    PageLog("subTaskMain open");
  }
}

void SubTaskUI::OnClose(bool isShutdown, const std::any& userData) {
  UIFormLogic::OnClose(isShutdown, userData);
  PageLog("subTaskMain closed");
}

void SubTaskUI::OpenTaskInfoPlan() {
  HubActions& hub = HubActions::Current();
  if (currentSubtask)
    hub.openPage("subTaskMain_TaskInfo", *currentSubtask);
  else
    hub.openPageWithoutArgument("subTaskMain_TaskInfo");
}

void SubTaskUI::ClickBackHomeEntry() {
  // Outside a sub-game this returns before any page is closed, so a repeated click after the
  // return has no effect.
  if (!GameBox::Instance().BoxLevelModel.IsInSubLevel()) return;
  PageLog("back to the hub");
  // Pages are closed before BackHome, so this call cannot close pages that the return to the hub
  // opens.
  HubActions::Current().closeAllPages();
  GameBox::Instance().BackHome();
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::SubTaskUI, "SubTaskUI") {
  using orvo::shell::SubTaskUI;
  t.Base<UI::Framework::UIFormLogic>();
  t.Field("BackHomeBtn", &SubTaskUI::BackHomeBtn);
  t.Field("TaskInfoBtn", &SubTaskUI::TaskInfoBtn);
}
