#pragma once
// The chapter navigator of the sub-game: the start page (1) and the chapter pages (chapter N on page
// N + 1), one shown at a time; "mBtnNext" on a page finished before (never on the last), "mBtnPre" from
// page 2 on. The start page plays the one background music, so the navigator plays none.
#include "engine/math/Math.h"
#include "subgames/kit/maintask/MainTaskProcedures.h"
#include "subgames/kit/maintask/TaskNavigator.h"
#include "subgames/kit/records/SubGameRecords.h"

namespace orvo::train {

class TdMainTaskHelperPage : public kit::TaskNavigator<TdMainTaskRecordGlobalControl> {
 public:
  TdMainTaskHelperPage();

  // World position (x, y) of "mBtnEnglishTime"; zero when the node is missing.
  engine::Vec2 GetEngishTimeAcpos() const;

  // What a finished page does: records its number finished (the file is written at once), then
  // presses "next" on the open navigator.
  static void FinishPage(int page);

 protected:
  // The pages built so far, in page order; the last registered page is the one that ends the visit.
  void RegisterPages() override;
};

class TraindriverMainTaskProcedure : public kit::MainTaskProcedure<TdMainTaskHelperPage> {};
class EmptyProcedure : public kit::BootstrapProcedure<TraindriverMainTaskProcedure> {};

}  // namespace orvo::train
