/*
 * Ties the chapter pages to the navigator and to the type system. The registrations at the end
 * give each type its name, its base and, for pages, a template and a layer; RegisterPages then
 * looks the chapter types up in the catalogue by page number. The current page number also selects
 * the background music.
 */
#include "subgames/shapes/shell/GraphMainTaskHelperPage.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "framework/pages/UIType.h"
#include "subgames/shapes/shell/GChapterPages.h"
#include "subgames/shapes/shell/GraphConstants.h"

namespace orvo::shapes {

GraphMainTaskHelperPage::GraphMainTaskHelperPage() : TaskNavigator(kit::TaskNavigatorConfig::Shapes()) {}

void GraphMainTaskHelperPage::RegisterPages() {
  auto& catalogue = engine::TypeCatalogue::Instance();
  // Keys are the page numbers from 1 to 6, the same numbers that BGMOf takes; a new chapter needs
  // an entry here and a registration below.
  MainTaskProcedureDic = {{1, catalogue.Find<GChapter1MainUI>()}, {2, catalogue.Find<GChapter2MainUI>()},
                          {3, catalogue.Find<GChapter3MainUI>()}, {4, catalogue.Find<GChapter4MainUI>()},
                          {5, catalogue.Find<GChapter5MainUI>()}, {6, catalogue.Find<GChapter6MainUI>()}};
}

std::string GraphMainTaskHelperPage::BGMOf(int page) {
  // Pages 4 to 6 share the second track and any other number falls back to the first: 3 gives
  // GCCommonBGM1, 4 gives GCCommonBGM2.
  return page >= 4 && page <= 6 ? GraphConstants::GCCommonBGM2 : GraphConstants::GCCommonBGM1;
}

std::string GraphMainTaskHelperPage::GetCurrentProcedureBGM() const { return BGMOf(CurrentProcedure); }

engine::Vec2 GraphMainTaskHelperPage::GetEngishTimeAcpos() const {
  engine::SceneObject* node = GetVariable("mBtnEnglishTime");
  if (node == nullptr) return {0.0f, 0.0f};
  const auto p = node->transform().position();
  return {p.x, p.y};
}

}  // namespace orvo::shapes

namespace S = orvo::shapes;
namespace {
constexpr const char* kTemplates = "Assets/ProjectSpace/Graph/BundlePacks/Templates/";
// "GChapterUI3", for example, becomes the templates folder followed by "GChapterUI3.template".
std::string TemplateOf(const char* name) { return std::string(kTemplates) + name + ".template"; }
}  // namespace

ENGINE_REGISTER_TYPE(S::GraphMainTaskHelperPage, "GraphMainTaskHelperPage") {
  t.Base<OrvoFramework::UILogicBase>();
  OrvoFramework::UIResource::Register(t.info(), TemplateOf("GraphMainTaskHelperPage"),
                                      OrvoFramework::UIType::TopUILayer);
}
ENGINE_REGISTER_TYPE(S::GraphMainTaskProcedure, "GraphMainTaskProcedure") { t.Base<OrvoFramework::ProcedureBase>(); }
ENGINE_REGISTER_TYPE(S::EmptyProcedure, "EmptyProcedure") { t.Base<OrvoFramework::ProcedureBase>(); }
// Has no template of its own: the class is abstract and is registered as the base that the chapter
// pages name.
ENGINE_REGISTER_TYPE(S::GChapterPage, "GChapterPage") { t.Base<OrvoFramework::UILogicBase>(); }
ENGINE_REGISTER_TYPE(S::GChapter6Play, "GChapter6Play") { t.Base<OrvoFramework::UILogicBase>(); }
// One registration per line: the registration macro names its variable by line.
#define GRAPH_CHAPTER_PAGE(N) \
  ENGINE_REGISTER_TYPE(S::GChapter##N##MainUI, "GChapter" #N "MainUI") { t.Base<S::GChapterPage>(); OrvoFramework::UIResource::Register(t.info(), TemplateOf("GChapterUI" #N), OrvoFramework::UIType::RootUILayer); }
// Page 1 is registered as "GChapter1MainUI" but loads the template "GChapterUI1"; the two names
// differ, so renaming one does not rename the other.
GRAPH_CHAPTER_PAGE(1)
GRAPH_CHAPTER_PAGE(2)
GRAPH_CHAPTER_PAGE(3)
GRAPH_CHAPTER_PAGE(4)
GRAPH_CHAPTER_PAGE(5)
GRAPH_CHAPTER_PAGE(6)
