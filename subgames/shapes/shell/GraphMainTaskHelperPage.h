#pragma once
// The task navigator of the sub-game: six chapter pages, one shown at a time, each opened with its
// background music; "mBtnNext" on a page finished before, "mBtnPre" from page 2 on.
#include "engine/math/Math.h"
#include "subgames/kit/maintask/MainTaskProcedures.h"
#include "subgames/kit/maintask/TaskNavigator.h"
#include "subgames/kit/records/SubGameRecords.h"

namespace orvo::shapes {

class GraphMainTaskHelperPage : public kit::TaskNavigator<GraphMainTaskRecordGlobalControl> {
 public:
  GraphMainTaskHelperPage();

  // The background music of the current page.
  std::string GetCurrentProcedureBGM() const;
  static std::string BGMOf(int page);
  // World position (x, y) of "mBtnEnglishTime"; zero when the node is missing.
  engine::Vec2 GetEngishTimeAcpos() const;

 protected:
  void RegisterPages() override;
};

class GraphMainTaskProcedure : public kit::MainTaskProcedure<GraphMainTaskHelperPage> {};
class EmptyProcedure : public kit::BootstrapProcedure<GraphMainTaskProcedure> {};

}  // namespace orvo::shapes
