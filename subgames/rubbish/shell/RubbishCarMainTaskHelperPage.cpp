/*
 * Builds the numbered page list of a visit and extends it while the visit runs. RegisterPages
 * empties the lists and enters the first six pages; a route chosen later goes through AppendRoute,
 * which adds its pages behind the existing ones. Register gives a page the next number and writes
 * its type and its key under it, so the two maps stay in step, and KeyOf reads the key back.
 */
#include "subgames/rubbish/shell/RubbishCarMainTaskHelperPage.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "framework/pages/UIComponent.h"
#include "framework/pages/UIType.h"
#include "subgames/rubbish/shell/RubbishCarConstants.h"

namespace orvo::rubbish {

using Page = RubbishCarMainTaskHelperPage::PageEntry;

const std::vector<Page>& RubbishCarMainTaskHelperPage::FirstPages() {
  // The hub has to stay last here, because AppendRoute takes back() as the page to add again.
  static const std::vector<Page> pages = {{"RubbishCarMainTaskStart", "start"}, {"RChapter1MainUI", "rChapter1"},
                                          {"RChapter2MainUI", "rChapter2"},     {"RChapter3MainUI", "rChapter3"},
                                          {"RChapter4MainUI", "rChapter4"},     {"RChapter5MainUI", "rChapter5"}};
  return pages;
}

// One class, RChapter7MainUI, serves all three routes, and only its key tells them apart. A value
// outside the three routes gives the empty list.
const std::vector<Page>& RubbishCarMainTaskHelperPage::RoutePages(RubbishType route) {
  static const std::vector<Page> harmful = {{"RChapter6MainUI", "rChapter6"},
                                            {"RChapter7MainUI", "rChapter7HarmfulRubbish"},
                                            {"RChapter8MainUI", "rChapter8"},
                                            {"RChapter9MainUI", "rChapter9"},
                                            {"RChapter10MainUI", "rChapter10"}};
  static const std::vector<Page> kitchen = {{"RChapter7MainUI", "rChapter7KitchenRubbish"},
                                            {"RChapter13MainUI", "rChapter13"},
                                            {"RChapter14MainUI", "rChapter14"},
                                            {"RChapter15MainUI", "rChapter15"}};
  static const std::vector<Page> recyclables = {{"RChapter7MainUI", "rChapter7Recyclables"},
                                                {"RChapter18MainUI", "rChapter18"},
                                                {"RChapter19MainUI", "rChapter19"},
                                                {"RChapter20MainUI", "rChapter20"},
                                                {"RubbishCarMainTaskEnd", "end"}};
  static const std::vector<Page> none;
  switch (route) {
    case RubbishType::HarmfulRubbish: return harmful;
    case RubbishType::KitchenRubbish: return kitchen;
    case RubbishType::Recyclables: return recyclables;
    case RubbishType::None: break;
  }
  return none;
}

RubbishCarMainTaskHelperPage::RubbishCarMainTaskHelperPage() : TaskNavigator(kit::TaskNavigatorConfig::Rubbish()) {}

RubbishCarMainTaskHelperPage* RubbishCarMainTaskHelperPage::Current() {
  auto* ui = OrvoFramework::GameMain::UI();
  return ui == nullptr ? nullptr : ui->GetUI<RubbishCarMainTaskHelperPage>();
}

void RubbishCarMainTaskHelperPage::RegisterPages() {
  selectedRubbishList.clear();
  selectedChapterKey.clear();
  mapEndPos.clear();
  MainTaskProcedureDic.clear();
  MainTaskStrDic.clear();
  for (const Page& page : FirstPages()) Register(page);
}

void RubbishCarMainTaskHelperPage::Register(const Page& page) {
  // The size is read before either map grows, so numbers run from 1 without gaps: the first six
  // pages get 1 to 6.
  const int number = static_cast<int>(MainTaskProcedureDic.size()) + 1;
  // The lookup is by string, so the name in the page list must equal the one the class is
  // registered under.
  MainTaskProcedureDic[number] = engine::TypeCatalogue::Instance().FindByName(page.className);
  MainTaskStrDic[number] = page.key;
}

void RubbishCarMainTaskHelperPage::AppendRoute(RubbishType route) {
  if (route == RubbishType::None) return;
  selectedRubbishList.push_back(route);
  // CurrentProcedure is the page the choice was made on, so 6 for the first route taken at the
  // hub.
  selectedChapterKey.push_back(CurrentProcedure);
  for (const Page& page : RoutePages(route)) Register(page);
  // The list already holds the new route, so the hub follows the first and second but not the
  // third. Harmful first gives pages 7 to 11 and the hub at 12; kitchen next gives 13 to 16 and
  // the hub at 17; recyclables last gives 18 to 22, closing with the end page.
  if (selectedRubbishList.size() <= 2) Register(FirstPages().back());
  OrvoFramework::Log::Info("[rubbish] route " + std::to_string(static_cast<int>(route)) + " appended: " +
                           std::to_string(MainTaskProcedureDic.size()) + " pages");
  // The hub was the last page until now; with pages behind it the buttons must be worked out
  // again.
  RefreshLeftAndRightBtnActive();
}

void RubbishCarMainTaskHelperPage::OnPageMoved() {
  OrvoFramework::Log::Info("[rubbish] page " + std::to_string(CurrentProcedure) + " " + KeyOf(CurrentProcedure));
}

std::string RubbishCarMainTaskHelperPage::KeyOf(int number) const {
  auto it = MainTaskStrDic.find(number);
  return it == MainTaskStrDic.end() ? std::string() : it->second;
}

engine::Vec2 RubbishCarMainTaskHelperPage::GetEngishTimeAcpos() const {
  engine::SceneObject* node = GetVariable("mBtnEnglishTime");
  if (node == nullptr) return {0.0f, 0.0f};
  const auto p = node->transform().position();
  return {p.x, p.y};
}

}  // namespace orvo::rubbish

namespace R = orvo::rubbish;

ENGINE_REGISTER_TYPE(R::RubbishCarMainTaskHelperPage, "RubbishCarMainTaskHelperPage") {
  t.Base<OrvoFramework::UILogicBase>();
  OrvoFramework::UIResource::Register(t.info(), R::RubbishCarConstants::TemplateOf("RubbishCarMainTaskHelperPage"),
                                      OrvoFramework::UIType::TopUILayer);
}
ENGINE_REGISTER_TYPE(R::RubbishCarMainTaskProcedure, "RubbishCarMainTaskProcedure") {
  t.Base<OrvoFramework::ProcedureBase>();
}
// The shapes sub-game's bootstrap has the plain name.
ENGINE_REGISTER_TYPE(R::EmptyProcedure, "RubbishCar.EmptyProcedure") { t.Base<OrvoFramework::ProcedureBase>(); }
