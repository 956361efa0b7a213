#pragma once
// What the game box and the game manager do to the rest of the hub during a visit: the hub music, the
// pages by their page-table name, the scene bookkeeping and the default content package. The defaults
// reach the hub audio, the form manager, the scene loader and the asset system; tests install their own.
#include <functional>
#include <string>

namespace orvo::shell {

struct HubActions {
  std::function<void()> closeBGM;
  std::function<bool(const std::string& page)> isPageOpen;
  std::function<void(const std::string& page)> closePage;
  // Closes the page without keeping its instance for reuse: the next open makes it afresh.
  std::function<void(const std::string& page)> discardPage;
  std::function<void(const std::string& page, const std::string& argument)> openPage;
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

}  // namespace orvo::shell
