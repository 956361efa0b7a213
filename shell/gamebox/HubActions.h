#pragma once
// What the game box, the game manager and the visit pages do to the rest of the hub during a visit: the
// hub music, the pages by their page-table name, the scene bookkeeping, the default content package and
// the sub-game opener. The defaults reach the hub audio, the form manager, the scene loader and the asset
// system; tests install their own.
#include <functional>
#include <string>

namespace orvo::shell {

struct OrvolandMergeSubLevelData;

struct HubActions {
  std::function<void()> closeBGM;
  std::function<bool(const std::string& page)> isPageOpen;
  std::function<void(const std::string& page)> closePage;
  // Closes the page without keeping its instance for reuse: the next open makes it afresh.
  std::function<void(const std::string& page)> discardPage;
  std::function<void(const std::string& page, const std::string& argument)> openPage;
  // Opens a page with no open argument.
  std::function<void(const std::string& page)> openPageWithoutArgument;
  // Closes every open page and every page still loading.
  std::function<void()> closeAllPages;
  // Asks the engine to unload the active scene.
  std::function<void()> unloadActiveScene;
  // Brings the project's package up to date and loads its entrance scene; false when the opener refuses
  // (no opener, or an update already runs), and the caller then does not enter the project.
  std::function<bool(const std::string& projectEnName, const std::string& entranceScenePath)> openSubTask;
  // Records `path` as the current scene; with `load` the transition cover loads it as the only scene.
  std::function<void(const std::string& path, bool load)> recordScene;
  // Makes the package of that name the default one when it exists.
  std::function<void(const std::string& package)> makeDefaultPackage;

  // The actions in use: those installed, or the defaults. Installing empty actions restores the defaults;
  // an installed closePage also discards when no discardPage is installed.
  static HubActions& Current();
  static void Install(HubActions actions);
  static HubActions Defaults();
};

// Opens a project as a hub entrance does: the opener first, then, when it accepted, GameBox::EnterGame.
// False when the opener refused.
bool OpenProject(const OrvolandMergeSubLevelData& project);

}  // namespace orvo::shell
