/*
 * Supplies the navigator with its table of task pages and keeps the backdrop in step with the
 * current task. RegisterPages copies either the table set through UseTasks or the one built by
 * Tasks into MainTaskProcedureDic, and OnProcedureEntered later checks CurrentProcedure against
 * that copy. A replacement table therefore has to be set before a navigator registers its pages.
 */
#include "subgames/tractor/shell/MainTaskHelperPage.h"

#include "engine/core/TypeBuilder.h"
#include "framework/pages/UIType.h"
#include "subgames/tractor/shell/DataStore.h"
#include "subgames/tractor/shell/GameConstants.h"
#include "subgames/tractor/shell/TaskPage.h"
#include "subgames/tractor/task2/Task2PlayerAndDogPage.h"
#include "subgames/tractor/task3/Task3ReloadingPage.h"
#include "subgames/tractor/task4/Task4CarModKnowPage.h"
#include "subgames/tractor/task5/Task5TireInflationPage.h"
#include "subgames/tractor/task6/Task6CabIntroductionPage.h"
#include "subgames/tractor/task7/Task7AddFoodPage.h"
#include "subgames/tractor/task8/Task8MilkChurnPage.h"
#include "subgames/tractor/task10/Task10GoUplandPage.h"
#include "subgames/tractor/task11/Task11SaveCarPage.h"
#include "subgames/tractor/task12/Task12HayStackPage.h"
#include "subgames/tractor/task13/Task13GamePage.h"
#include "subgames/tractor/task14/Task14WashClothesPage.h"
#include "subgames/tractor/task9/Task9GettingWheatPage.h"

namespace orvo::tractor {
namespace {

// A function-local static is built on first use, and returning it by reference lets UseTasks
// assign to the same table that RegisterPages reads.
std::optional<MainTaskHelperPage::PageTable>& TableInUse() {
  static std::optional<MainTaskHelperPage::PageTable> table;
  return table;
}

}  // namespace

MainTaskHelperPage::MainTaskHelperPage() : TaskNavigator(kit::TaskNavigatorConfig::Tractor()) {}

MainTaskHelperPage::PageTable MainTaskHelperPage::Tasks() {
  auto& catalogue = engine::TypeCatalogue::Instance();
  return {{1, catalogue.Find<Task1SelectCarsPage>()}, {2, catalogue.Find<Task2PlayerAndDogPage>()},
          {3, catalogue.Find<Task3ReloadingPage>()},
          {4, catalogue.Find<Task4CarModKnowPage>()},
          {5, catalogue.Find<Task5TireInflationPage>()},
          {6, catalogue.Find<Task6CabIntroductionPage>()},
          {7, catalogue.Find<Task7AddFoodPage>()},
          {8, catalogue.Find<Task8MilkChurnPage>()},
          {9, catalogue.Find<Task9GettingWheatPage>()},
          {10, catalogue.Find<Task10GoUplandPage>()},
          {11, catalogue.Find<Task11SaveCarPage>()},
          {12, catalogue.Find<Task12HayStackPage>()},
          {13, catalogue.Find<Task13GamePage>()},
          {14, catalogue.Find<Task14WashClothesPage>()}};
}

// Passing std::nullopt brings back the table from Tasks. Navigators that have already registered
// keep the copy they took.
void MainTaskHelperPage::UseTasks(std::optional<PageTable> table) { TableInUse() = std::move(table); }

// The argument of value_or is evaluated either way, so Tasks runs its catalogue lookups even when
// a replacement table is in use.
void MainTaskHelperPage::RegisterPages() { MainTaskProcedureDic = TableInUse().value_or(Tasks()); }

void MainTaskHelperPage::OnProcedureEntered() {
  // A number without a page leaves the backdrop untouched. With the table from Tasks, entering 2
  // shows it, entering 3 hides it, and 15 changes nothing.
  if (MainTaskProcedureDic.count(CurrentProcedure) == 0) return;
  DataStore::Instance()->SetTask2BGActive(CurrentProcedure == 2);
}

}  // namespace orvo::tractor

namespace T = orvo::tractor;

ENGINE_REGISTER_TYPE(T::MainTaskHelperPage, "Tractor.MainTaskHelperPage") {
  t.Base<OrvoFramework::UILogicBase>();
  // Ties the page type to its template, whose address is kTemplates followed by
  // "MainTaskHelperPage.template", and to the top UI layer.
  OrvoFramework::UIResource::Register(t.info(), T::Constants::TemplateOf("MainTaskHelperPage"),
                                      OrvoFramework::UIType::TopUILayer);
}
ENGINE_REGISTER_TYPE(T::TractorMainTaskProcedure, "Tractor.TractorMainTaskProcedure") {
  t.Base<OrvoFramework::ProcedureBase>();
}
ENGINE_REGISTER_TYPE(T::TractorEmptyProcedure, "Tractor.TractorEmptyProcedure") { t.Base<OrvoFramework::ProcedureBase>(); }
