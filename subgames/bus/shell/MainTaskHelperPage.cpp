/*
 * Sets up the kit's navigator for the Bus acts and registers the page with its two procedures. The
 * constructor supplies the Bus configuration, which later also answers the music lookup, and
 * RegisterPages fills the table from act number to page type.
 */
#include "subgames/bus/shell/MainTaskHelperPage.h"

#include "engine/core/TypeBuilder.h"
#include "framework/pages/UIType.h"

namespace orvo::bus {

MainTaskHelperPage::MainTaskHelperPage() : TaskNavigator(kit::TaskNavigatorConfig::Bus()) {}

void MainTaskHelperPage::RegisterPages() {
  // Every act keeps its number; an act whose page class is not in the catalogue opens nothing.
  auto& catalogue = engine::TypeCatalogue::Instance();
  // Cleared first, so a repeated call rebuilds the table from nothing.
  MainTaskProcedureDic.clear();
  for (int act = 1; act <= kActCount; ++act) {
    // Pages are found by registered name, act 3 as "Task3Page", so renaming a registration
    // detaches its act.
    MainTaskProcedureDic[act] = catalogue.FindByName("Task" + std::to_string(act) + "Page");
  }
}

std::string MainTaskHelperPage::GetCurrentProcedureBGM() const {
  return Config().musicPath(CurrentProcedure);
}

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::MainTaskHelperPage, "MainTaskHelperPage") {
  t.Base<OrvoFramework::UILogicBase>();
  OrvoFramework::UIResource::Register(
      t.info(), "Assets/ProjectSpace/Bus/BundlePacks/Templates/UI/MainTask/MainTaskHelperPage.template",
      OrvoFramework::UIType::TopUILayer);
}
ENGINE_REGISTER_TYPE(orvo::bus::BusMainTaskProcedure, "BusMainTaskProcedure") {
  t.Base<OrvoFramework::ProcedureBase>();
}
ENGINE_REGISTER_TYPE(orvo::bus::BusEmptyProcedure, "BusEmptyProcedure") {
  t.Base<OrvoFramework::ProcedureBase>();
}
