#pragma once
// How one sub-game's task navigator behaves: its first page, when it fetches its record and refreshes
// its buttons, and which background music each page starts (none for the navigators whose pages play
// their own).
#include <functional>
#include <string>

namespace orvo::kit {

struct TaskNavigatorConfig {
  int defaultProcedure = 1;
  bool fetchRecordOnOpen = false;  // else in the init hook
  bool refreshOnInit = false;
  bool refreshOnEnter = false;
  // Page number -> music path; empty when the navigator plays no music.
  std::function<std::string(int page)> musicPath;

  static TaskNavigatorConfig Bus();
  static TaskNavigatorConfig Train();
  static TaskNavigatorConfig Rubbish();
  static TaskNavigatorConfig Tractor();
  static TaskNavigatorConfig Shapes();
};

}  // namespace orvo::kit
