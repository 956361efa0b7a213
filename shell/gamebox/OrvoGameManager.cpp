/*
 * Keeps one hub manager alive across scene loads and routes calls from sub-games and the web
 * client to it. HandleAwake installs the callbacks, OnEnable decides whether this copy stays, and
 * OnInit puts the current sub-task back to the home values. The callbacks can outlive the manager,
 * so those that use it test their reference first.
 */
#include "shell/gamebox/OrvoGameManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "shell/activity/ActivityManager.h"
#include "shell/config/ConfigObjectManager.h"
#include "shell/gamebox/GameBox.h"
#include "shell/gamebox/HubActions.h"
#include "shell/middleware/MiddleWareShellPort.h"
#include "shell/android/ShareManager.h"
#include "shell/network/NetworkManager.h"
#include "shell/network/WebServiceConfig.h"
#include "shell/pages/SubTaskUI.h"
#include "shell/patch/SubTaskOpenManager.h"

namespace orvo::shell {

// The overlay is closed before the result page opens, so the two are not stacked.
void OrvoGameManager::SubTaskOver() {
  HubActions& hub = HubActions::Current();
  if (hub.isPageOpen("subTaskMain")) hub.closePage("subTaskMain");
  hub.openPage("result", curSubTaskEnName);
}

void OrvoGameManager::OnInit() {
  curSubTaskName = HomeTaskName;
  curSubTaskEnName = HomeTaskName;
  curSubTaskEntranceScenePath.clear();
}

// Derived on first use and then cached. The returned reference points into this manager and must
// not be kept beyond its life.
const std::string& OrvoGameManager::GetPlatformName() {
  if (platformName.empty()) platformName = PlatformNameForType(WebServiceConfig::PlatformType());
  return platformName;
}

void OrvoGameManager::HandleAwake() {
  engine::Ref<OrvoGameManager> self(this);
  Dox44::PMiddleWare::MiddleWareShellPort::VisitHandlers handlers;
  handlers.subTaskOver = [self] {
    if (self) self->SubTaskOver();
    else engine::Log::Warning("SubTaskOver: the hub's game manager is gone");
  };
  handlers.clickBackHomeEntry = [] { SubTaskUI::ClickBackHomeEntry(); };
  handlers.backHome = [] { GameBox::Instance().BackHome(); };
  Dox44::PMiddleWare::MiddleWareShellPort::SetVisitHandlers(std::move(handlers));
  if (networkManager)
    networkManager->SetPlatformNameSource([self]() -> std::optional<std::string> {
      // No value means the manager is gone; an empty string means the platform type has no name.
      if (!self) return std::nullopt;
      return self->GetPlatformName();
    });
}

// The first manager keeps its object across scene loads; a later one (arriving with a scene) goes.
void OrvoGameManager::OnEnable() {
  // The check below must run once per object. Without this guard, re-enabling the kept manager
  // while a second copy exists would count 2 and destroy the kept one.
  if (placed_) return;
  placed_ = true;
  if (engine::SceneObject::FindObjectsOfType<OrvoGameManager>(true).size() < 2)
    engine::Object::DontDestroyOnLoad(&object());
  else
    engine::Object::Destroy(&object());
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::OrvoGameManager, "OrvoGameManager") {
  using orvo::shell::OrvoGameManager;
  t.Base<engine::Behaviour>();
  t.Field("configObjectManager", &OrvoGameManager::configObjectManager);
  t.Field("activityManager", &OrvoGameManager::activityManager);
  t.Field("networkManager", &OrvoGameManager::networkManager);
  t.Field("shareManager", &OrvoGameManager::shareManager);
  t.Field("subTaskOpenManager", &OrvoGameManager::subTaskOpenManager);
}
