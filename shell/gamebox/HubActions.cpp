/*
 * Binds the hub's actions to the real services and lets a caller replace any of them. Page actions
 * go from a page name through the page table to an entry, whose path identifies the form to the UI
 * manager. Users take the one shared set from Current, which starts as the defaults and which
 * Install overwrites. OpenProject uses that set to start a project's update and then hands over to
 * the game box.
 */
#include "shell/gamebox/HubActions.h"

#include <any>
#include <map>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "services/audio/AudioManager.h"
#include "services/scenes/SceneManagerOrvo.h"
#include "services/ui/manager/UIManager.h"
#include "shell/gamebox/GameBox.h"
#include "shell/gamebox/OrvoGameManager.h"
#include "shell/patch/SubTaskOpenManager.h"

namespace orvo::shell {

namespace {

using Table = services::AppUIConfigAsset;

// The page-table entry of a page name; none for a name the table does not have, or with no table.
const Table::UIAsset* Entry(const std::string& page) {
  static const std::map<std::string, Table::UIAsset Table::*> members = {
      {"dialog", &Table::dialog},
      {"toast", &Table::toast},
      {"login", &Table::login},
      {"home", &Table::home},
      {"UserCentre_UserIDInfo", &Table::UserCentre_UserIDInfo},
      {"UserCentre_AboutUS", &Table::UserCentre_AboutUS},
      {"UserCentre_GameInfo", &Table::UserCentre_GameInfo},
      {"subTaskMain", &Table::subTaskMain},
      {"subTaskMain_TaskInfo", &Table::subTaskMain_TaskInfo},
      {"result", &Table::result},
      {"settingDialog", &Table::settingDialog},
      {"launchInfo", &Table::launchInfo},
      {"loding", &Table::loding},
      {"download", &Table::download}};
  auto it = members.find(page);
  // A non-null result implies that the manager exists, which is why the callers below use
  // Instance() without a test once they have an entry.
  Table* table = UI::Framework::UIManager::Instance() ? UI::Framework::UIManager::UIAsset() : nullptr;
  if (it == members.end() || !table) return nullptr;
  const Table::UIAsset& entry = table->*(it->second);
  // An entry with an empty path counts as absent, since open pages are looked up by path.
  return entry.Path.empty() ? nullptr : &entry;
}

// Closes the page when open; `recycle` keeps its instance for the next open.
void ClosePage(const std::string& page, bool recycle) {
  const auto* entry = Entry(page);
  if (!entry) return;
  auto* manager = UI::Framework::UIManager::Instance();
  if (auto* form = manager->GetUIForm(entry->Path)) manager->CloseUIForm(form, recycle, std::any{});
}

void OpenPage(const std::string& page, const std::any& argument) {
  const auto* entry = Entry(page);
  if (!entry) {
    engine::Log::Error("Page \"" + page + "\" is not in the page table; it is not opened");
    return;
  }
  // An entry can have a path but no template; such a page can still be looked up or closed, but
  // not opened.
  if (!entry->asset) {
    engine::Log::Error("Page \"" + page + "\" has no template (" + entry->Path + "); it is not opened");
    return;
  }
  UI::Framework::UIManager::Instance()->OpenUIForm(*entry, argument);
}

}  // namespace

HubActions HubActions::Defaults() {
  HubActions a;
  a.closeBGM = [] {
    if (auto* audio = services::AudioManager::Instance()) audio->CloseBGM();
  };
  a.isPageOpen = [](const std::string& page) {
    const auto* entry = Entry(page);
    return entry && UI::Framework::UIManager::Instance()->HasUIForm(entry->Path);
  };
  a.closePage = [](const std::string& page) { ClosePage(page, true); };
  a.discardPage = [](const std::string& page) { ClosePage(page, false); };
  // The argument travels as a std::string inside the std::any, so a page that reads it has to cast
  // it back to exactly that type; the variant without an argument passes an empty std::any.
  a.openPage = [](const std::string& page, const std::string& argument) { OpenPage(page, std::any(argument)); };
  a.openPageWithoutArgument = [](const std::string& page) { OpenPage(page, std::any{}); };
  a.closeAllPages = [] {
    auto* manager = UI::Framework::UIManager::Instance();
    if (!manager) return;
    manager->CloseAllLoadedUIForms(std::any{});
    manager->CloseAllLoadingUIForms();
  };
  a.unloadActiveScene = [] {
    auto& scenes = engine::Runtime::Current().scenes();
    if (engine::Scene* active = scenes.activeScene()) scenes.UnloadSceneAsync(active);
  };
  // The hub manager's sub-game opener; without one nothing can be opened.
  a.openSubTask = [](const std::string& projectEnName, const std::string& entranceScenePath) {
    SubTaskOpenManager* opener = OrvoGameManager::Held(&OrvoGameManager::subTaskOpenManager);
    if (!opener) {
      engine::Log::Error("No sub-game opener is installed; " + projectEnName + " is not opened");
      return false;
    }
    return opener->OpenSubTask(projectEnName, entranceScenePath);
  };
  a.recordScene = [](const std::string& path, bool load) {
    services::SceneManagerOrvo::LoadSceneSolider(path, engine::LoadSceneMode::Single, load);
  };
  a.makeDefaultPackage = [](const std::string& name) {
    auto& assets = engine::assets::AssetSystem::Current();
    if (auto package = assets.GetPackage(name)) assets.SetDefaultPackage(package);
  };
  return a;
}

HubActions& HubActions::Current() {
  static HubActions actions = Defaults();
  return actions;
}

void HubActions::Install(HubActions actions) {
  // An empty slot takes its default, not the action installed before: installing only openPage
  // after a set with its own closeBGM brings the default closeBGM back.
  HubActions defaults = Defaults();
  if (!actions.closeBGM) actions.closeBGM = defaults.closeBGM;
  if (!actions.isPageOpen) actions.isPageOpen = defaults.isPageOpen;
  // This must come before closePage is filled in. Otherwise closePage would never be empty here,
  // and with neither action installed a discard would become the default close, which keeps the
  // instance for reuse.
  if (!actions.discardPage) actions.discardPage = actions.closePage ? actions.closePage : defaults.discardPage;
  if (!actions.closePage) actions.closePage = defaults.closePage;
  if (!actions.openPage) actions.openPage = defaults.openPage;
  if (!actions.openPageWithoutArgument) actions.openPageWithoutArgument = defaults.openPageWithoutArgument;
  if (!actions.closeAllPages) actions.closeAllPages = defaults.closeAllPages;
  if (!actions.unloadActiveScene) actions.unloadActiveScene = defaults.unloadActiveScene;
  if (!actions.openSubTask) actions.openSubTask = defaults.openSubTask;
  if (!actions.recordScene) actions.recordScene = defaults.recordScene;
  if (!actions.makeDefaultPackage) actions.makeDefaultPackage = defaults.makeDefaultPackage;
  Current() = std::move(actions);
}

bool OpenProject(const OrvolandMergeSubLevelData& project) {
  // A refusal returns before EnterGame has touched the hub, so the music is not stopped, no page
  // is closed and no level is set.
  if (!HubActions::Current().openSubTask(project.ProjectEnName, project.EntranceScenePath)) return false;
  GameBox::Instance().EnterGame(project);
  return true;
}

}  // namespace orvo::shell
