#pragma once
// The play of chapter 5: the part pictures of the five levels, each level's draw (the missing parts and
// the decoys from other levels), the move from level to level and the end.
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Routine.h"
#include "framework/kernel/IEventManager.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/shapes/chapter5/GChapter5Data.h"

namespace orvo::shapes {

class GChapter5MainUI;

class GChapter5Play : public OrvoFramework::UILogicBase {
 public:
  static constexpr int kLevels = 5;
  static constexpr int kSlots = 4;

  engine::Ref<GChapter5MainUI> mainUI;
  std::map<int, std::vector<GChapter5GraphResData>> dic;
  int curLevelID = 1;

  void GameStart();
  // The close step, run by the page.
  void OnClose() override;
  void SetDataByLevelID(int levelID);
  std::optional<LevelDataResult> GetDataByLevelID(int levelID) const;
  void StartLevel(int levelID);
  engine::Routine GameEnd();

 private:
  void OnSwitchLevel(OrvoFramework::EventHandlerBase& event);

  std::vector<int> order_;  // the levels of `dic` in the order they were added
  OrvoFramework::EventObjectCallback switchHandler_;
  bool listening_ = false;
};

}  // namespace orvo::shapes
