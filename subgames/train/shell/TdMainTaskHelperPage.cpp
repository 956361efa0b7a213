/*
 * Builds the table of pages the navigator walks through, gives pages one shared way to report that
 * they are done, and ties types to their base classes, UI templates and layers. A page that ends
 * calls FinishPage with its own page number; that updates the record and then presses "next" on
 * the open navigator. The table is keyed by page number and holds catalogue entries, so it depends
 * on the type registrations that the macros at the end make for the types of this folder.
 */
#include "subgames/train/shell/TdMainTaskHelperPage.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "framework/pages/UIType.h"
#include "subgames/train/chapter1/Chapter1MainUI.h"
#include "subgames/train/chapter2/Chapter2MainUI.h"
#include "subgames/train/chapter3/Chapter3.h"
#include "subgames/train/chapter4/Chapter4.h"
#include "subgames/train/chapter5/Chapter5.h"
#include "subgames/train/chapter6/Chapter6.h"
#include "subgames/train/chapter7/Chapter7.h"
#include "subgames/train/chapter8/Chapter8.h"
#include "subgames/train/chapter10/Chapter10.h"
#include "subgames/train/chapter11/Chapter11.h"
#include "subgames/train/chapter12/Chapter12.h"
#include "subgames/train/chapter13/Chapter13.h"
#include "subgames/train/chapter14/Chapter14.h"
#include "subgames/train/chapter15/Chapter15.h"
#include "subgames/train/chapter16/Chapter16.h"
#include "subgames/train/chapter17/Chapter17.h"
#include "subgames/train/chapter18/Chapter18.h"
#include "subgames/train/chapter19/Chapter19.h"
#include "subgames/train/chapter9/Chapter9.h"
#include "subgames/train/shell/TdConstants.h"
#include "subgames/train/shell/TdMainTaskStart.h"

namespace orvo::train {

TdMainTaskHelperPage::TdMainTaskHelperPage() : TaskNavigator(kit::TaskNavigatorConfig::Train()) {}

void TdMainTaskHelperPage::RegisterPages() {
  auto& catalogue = engine::TypeCatalogue::Instance();
  // The key is the page number, one above the chapter number: chapter 10 sits under key 11 and
  // finishes as SceneID 11 in the record file. Moving an entry to another key would therefore
  // attach records already saved to a different page.
  MainTaskProcedureDic = {{1, catalogue.Find<TdMainTaskStart>()},
                          {2, catalogue.Find<Chapter1MainUI>()},
                          {3, catalogue.Find<Chapter2MainUI>()},
                          {4, catalogue.Find<Chapter3MainUI>()},
                          {5, catalogue.Find<Chapter4MainUI>()},
                          {6, catalogue.Find<Chapter5MainUI>()},
                          {7, catalogue.Find<Chapter6MainUI>()},
                          {8, catalogue.Find<Chapter7MainUI>()},
                          {9, catalogue.Find<Chapter8MainUI>()},
                          {10, catalogue.Find<Chapter9MainUI>()},
                          {11, catalogue.Find<Chapter10MainUI>()},
                          {12, catalogue.Find<Chapter11MainUI>()},
                          {13, catalogue.Find<Chapter12MainUI>()},
                          {14, catalogue.Find<Chapter13MainUI>()},
                          {15, catalogue.Find<Chapter14MainUI>()},
                          {16, catalogue.Find<Chapter15MainUI>()},
                          {17, catalogue.Find<Chapter16MainUI>()},
                          {18, catalogue.Find<Chapter17MainUI>()},
                          {19, catalogue.Find<Chapter18MainUI>()},
                          {20, catalogue.Find<Chapter19MainUI>()}};
}

engine::Vec2 TdMainTaskHelperPage::GetEngishTimeAcpos() const {
  engine::SceneObject* node = GetVariable("mBtnEnglishTime");
  // A missing node yields the same value as a node at the world origin, so a caller cannot tell
  // the two apart by the result.
  if (node == nullptr) return {0.0f, 0.0f};
  const auto p = node->transform().position();
  return {p.x, p.y};
}

// Static, because a page holds no pointer to the navigator; it is looked up through the UI manager
// instead. The record is updated before the page changes, so the navigator moves on with this page
// already marked finished. Each lookup is checked separately: without a record control the visit
// still moves on, and without an open navigator the finish is still recorded.
void TdMainTaskHelperPage::FinishPage(int page) {
  if (auto* models = OrvoFramework::GameMain::DataModel()) {
    if (auto* record = models->GetGlobalControl<TdMainTaskRecordGlobalControl>())
      record->SetBusMainTaskSceneFinished(page, true);
  }
  if (auto* ui = OrvoFramework::GameMain::UI()) {
    if (auto* navigator = ui->GetUI<TdMainTaskHelperPage>()) navigator->BtnNextClicked();
  }
}

}  // namespace orvo::train

namespace T = orvo::train;
using TdC = orvo::train::TdConstants;

ENGINE_REGISTER_TYPE(T::TdMainTaskHelperPage, "TdMainTaskHelperPage") {
  t.Base<OrvoFramework::UILogicBase>();
  // The navigator and the start page are registered on different layers, since both are open at
  // the same time.
  OrvoFramework::UIResource::Register(t.info(), TdC::HelperPageTemplate, OrvoFramework::UIType::TopUILayer);
}
ENGINE_REGISTER_TYPE(T::TdMainTaskStart, "TdMainTaskStart") {
  t.Base<OrvoFramework::UILogicBase>();
  OrvoFramework::UIResource::Register(t.info(), TdC::InitWindowTemplate, OrvoFramework::UIType::RootUILayer);
}
ENGINE_REGISTER_TYPE(T::TraindriverMainTaskProcedure, "TraindriverMainTaskProcedure") {
  t.Base<OrvoFramework::ProcedureBase>();
}
// Another sub-game names its bootstrap "EmptyProcedure" as well; the catalogue keeps one type per name.
ENGINE_REGISTER_TYPE(T::EmptyProcedure, "Traindriver.EmptyProcedure") { t.Base<OrvoFramework::ProcedureBase>(); }
// Only the base class is declared here; unlike the navigator and the start page, this type gets no
// template or layer of its own.
ENGINE_REGISTER_TYPE(T::TdChapterPage, "TdChapterPage") { t.Base<OrvoFramework::UILogicBase>(); }
