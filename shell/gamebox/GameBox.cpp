#include "shell/gamebox/GameBox.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "services/scenes/SceneManagerOrvo.h"
#include "shell/gamebox/HubActions.h"
#include "shell/gamebox/OrvoGameManager.h"
#include "shell/middleware/OrvolandMiddleWare.h"

namespace orvo::shell {

// The one-time set-up of the app systems runs at the first use of the box on an installation.
GameBox::GameBox() {
  if (!hasOInitSystem.Value()) {
    hasOInitSystem.SetValue(true);
    services::App::Instance().OInitAllSystem();
  }
}

void GameBox::EnterGame(const OrvolandMergeSubLevelData& data) {
  HubActions& hub = HubActions::Current();
  hub.closeBGM();
  // The hub page is not kept for reuse: its entrance listeners belong to this hub scene's controller,
  // which goes with the scene; the next hub set-up makes the page afresh and wires the new controller.
  if (hub.isPageOpen("home")) hub.discardPage("home");
  if (hub.isPageOpen("UserCentre_GameInfo")) hub.closePage("UserCentre_GameInfo");
  if (auto* manager = OrvoGameManager::Instance()) {
    manager->curSubTaskName = data.ProjectName;
    manager->curSubTaskEnName = data.ProjectEnName;
    manager->curSubTaskEntranceScenePath = data.EntranceScenePath;
  }
  hub.openPage("subTaskMain", data.ProjectEnName);
  BoxLevelModel.SetEnterSubLevel(data);
  hub.recordScene(data.EntranceScenePath, false);
}

void GameBox::BackHome() {
  HubActions& hub = HubActions::Current();
  hub.makeDefaultPackage(MainPackageName);
  BoxLevelModel.SetExitSubLevel();
  hub.recordScene(services::SceneManagerOrvo::HomeScene, true);
}

engine::Routine GameBox::TryLoadAHBComponent() {
  if (Instance().IsAfterHotfixBasicComponentLoad) co_return;
  co_await Dox44::PMiddleWare::OrvolandMiddleWare::IEInstantiateSceneObjectAsync(
      AfterHotfixBasicComponentPath, [](engine::SceneObject* made) {
        if (made) made->transform().SetPosition({0, 0, 0});
        else engine::Log::Error(std::string("Could not load the permanent service object ") +
                                AfterHotfixBasicComponentPath);
      });
}

}  // namespace orvo::shell
