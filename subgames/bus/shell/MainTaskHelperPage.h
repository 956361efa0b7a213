#pragma once
// The act navigator: fifteen act pages, one shown at a time, each opened with its background music;
// "mBtnNext" on an act finished before (never on the last), "mBtnPre" from act 2 on. The end of act 15
// reports the end of the visit to the hub.
#include <string>

#include "subgames/kit/maintask/MainTaskProcedures.h"
#include "subgames/kit/maintask/TaskNavigator.h"
#include "subgames/kit/records/SubGameRecords.h"

namespace orvo::bus {

class MainTaskHelperPage : public kit::TaskNavigator<BusMainTaskRecordGlobalControl> {
 public:
  static constexpr int kActCount = 15;

  MainTaskHelperPage();

  // The background music of the current act.
  std::string GetCurrentProcedureBGM() const;

 protected:
  void RegisterPages() override;
};

class BusMainTaskProcedure : public kit::MainTaskProcedure<MainTaskHelperPage> {};
class BusEmptyProcedure : public kit::BootstrapProcedure<BusMainTaskProcedure> {};

}  // namespace orvo::bus
