#pragma once
// What the hub scene's set-up and its entrances ask of the rest of the shell: the sub-game framework's
// clip cache, the configuration objects, the carrier login, the user store, the hub audio, the sub-game
// opener's reset and the activities. The defaults reach the managers of the hub's game manager; tests
// install their own.
#include <functional>

#include "engine/core/Routine.h"

namespace orvo::shell {

struct HubServices {
  std::function<void()> clearClipCache;
  std::function<engine::Routine()> configInit;
  std::function<void()> umInit;
  std::function<engine::Routine()> userDataInit;
  std::function<engine::Routine()> audioInit;
  std::function<void()> playBGM;
  std::function<void()> playClickBubble;
  // Unloads the last sub-game scene and its package's unused assets, and drops the package updater.
  std::function<engine::Routine()> resetOpener;
  std::function<void()> activityInit;

  // The hooks in use: those installed, or the defaults. Empty hooks of an installed set take the default.
  static HubServices& Current();
  static void Install(HubServices services);
  static HubServices Defaults();
};

}  // namespace orvo::shell
