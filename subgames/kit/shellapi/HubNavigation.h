#pragma once
// The hub's ways home as far as a sub-game calls them; each forwards to the installed shell port
// (ShellPort.h).
namespace orvo::kit {

class SubTaskUI {
 public:
  // The home button of the hub's in-game overlay page "subTaskMain".
  static void ClickBackHomeEntry();
};

class GameBox {
 public:
  // Makes "MainPackage" the default package again and loads the hub scene, unloading the sub-game's.
  static void BackHome();
};

}  // namespace orvo::kit
