#pragma once
// The task navigator of the sub-game: one task page at a time from task 2, "mBtnNext" on a task recorded
// finished (never on the last), "mBtnPre" from task 3 on, the one background track restarted on every
// move; the backdrop of task 2 is shown when the navigator enters task 2 and hidden otherwise.
#include <map>
#include <optional>

#include "subgames/kit/maintask/MainTaskProcedures.h"
#include "subgames/kit/maintask/TaskNavigator.h"
#include "subgames/kit/records/SubGameRecords.h"

namespace orvo::tractor {

class MainTaskHelperPage : public kit::TaskNavigator<TractorMainTaskRecordGlobalControl> {
 public:
  using PageTable = std::map<int, PageType>;

  MainTaskHelperPage();

  // The task table: task number -> page class; tasks whose page is not built yet are absent.
  static PageTable Tasks();
  // Replaces the table that navigators opened from now on register (none: the shipped one). For a
  // fixture of stub pages.
  static void UseTasks(std::optional<PageTable> table);

 protected:
  void RegisterPages() override;
  void OnProcedureEntered() override;
};

class TractorMainTaskProcedure : public kit::MainTaskProcedure<MainTaskHelperPage> {};
class TractorEmptyProcedure : public kit::BootstrapProcedure<TractorMainTaskProcedure> {};

}  // namespace orvo::tractor
