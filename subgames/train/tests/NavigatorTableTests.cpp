// The navigator's rules on a table of twenty stub pages, as the sub-game's full table will be: "mBtnNext"
// only on a recorded page and never on the last, "mBtnPre" from page 2, and "next" on the last page
// ending the visit once per open while the page stays.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/TypeBuilder.h"
#include "framework/pages/UIType.h"
#include "framework/testing/SceneJson.h"
#include "subgames/train/tests/TrainWorld.h"

namespace orvo::train {
namespace {

// Each N makes a distinct class, so every stub has its own catalogue entry, its own template and
// its own answer from `Page<StubPage<N>>()`. The body stays empty because the tests only ask which
// page is open.
template <int N>
class StubPage : public OrvoFramework::UILogicBase {};

// The sub-game's navigator over twenty stub pages.
class TwentyPageNavigator : public TdMainTaskHelperPage {
 protected:
  void RegisterPages() override;
};

// SetUp stores the assets under the same locations that the registrations name, so both build them
// here: 7 gives "Stub/Page7.template".
std::string StubTemplate(int n) { return "Stub/Page" + std::to_string(n) + ".template"; }

}  // namespace
}  // namespace orvo::train

namespace T = orvo::train;
ENGINE_REGISTER_TYPE(T::TwentyPageNavigator, "TwentyPageNavigator") {
  t.Base<T::TdMainTaskHelperPage>();
  // The navigator goes on TopUILayer, while the stub pages below are registered on RootUILayer.
  OrvoFramework::UIResource::Register(t.info(), "Stub/Navigator.template", OrvoFramework::UIType::TopUILayer);
}
// One registration per line: the registration macro names its variable by line.
#define TD_STUB_PAGE(N) \
  ENGINE_REGISTER_TYPE(T::StubPage<N>, "TdStubPage" #N) { t.Base<OrvoFramework::UILogicBase>(); OrvoFramework::UIResource::Register(t.info(), T::StubTemplate(N), OrvoFramework::UIType::RootUILayer); }
// These lines must cover the 1 to 20 that StubTable looks up and SetUp makes templates for. The
// macro turns 7 into the type name "TdStubPage7", which PageJson has to repeat exactly.
TD_STUB_PAGE(1)
TD_STUB_PAGE(2)
TD_STUB_PAGE(3)
TD_STUB_PAGE(4)
TD_STUB_PAGE(5)
TD_STUB_PAGE(6)
TD_STUB_PAGE(7)
TD_STUB_PAGE(8)
TD_STUB_PAGE(9)
TD_STUB_PAGE(10)
TD_STUB_PAGE(11)
TD_STUB_PAGE(12)
TD_STUB_PAGE(13)
TD_STUB_PAGE(14)
TD_STUB_PAGE(15)
TD_STUB_PAGE(16)
TD_STUB_PAGE(17)
TD_STUB_PAGE(18)
TD_STUB_PAGE(19)
TD_STUB_PAGE(20)

namespace orvo::train {
namespace {

// A template argument must be known at compile time, so a loop could not name `StubPage<n>`. The
// pack expands to one entry per index instead, and N + 1 turns the indices 0 to 19 into the page
// numbers 1 to 20.
template <int... N>
std::map<int, kit::TaskNavigatorBase::PageType> StubTable(std::integer_sequence<int, N...>) {
  auto& catalogue = engine::TypeCatalogue::Instance();
  return {{N + 1, catalogue.Find<StubPage<N + 1>>()}...};
}

void TwentyPageNavigator::RegisterPages() { MainTaskProcedureDic = StubTable(std::make_integer_sequence<int, 20>()); }

// Builds a page template as text: a root carrying the component `type`, one child per button, and
// a variable of the same name that refers to that child. Names are inserted unescaped, so they
// must hold no quotes or backslashes. An empty list leaves both arrays empty.
std::string PageJson(const std::string& type, const std::vector<std::string>& buttons) {
  std::string vars;
  std::string children;
  for (const auto& n : buttons) {
    // The comma goes before every entry but the first, so the array has no trailing comma.
    vars += std::string(vars.empty() ? "" : ",") + R"({"Name": ")" + n + R"(", "Node": {"ref": ")" + n + R"("}})";
    children += std::string(children.empty() ? "" : ",") + R"({"name": ")" + n +
                R"(", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]})";
  }
  return R"({"name": ")" + type + R"(", "components": [{"type": "RectTransform"}, {"type": ")" + type + R"("},
    {"type": "OrvoFramework.KvTemplate", "Variables": [)" + vars + R"(]}], "children": [)" + children + "]}";
}

class NavigatorTableTest : public testing::TrainVisit {
 protected:
  void SetUp() override {
    TrainVisit::SetUp();
    using OrvoFramework::Testing::TemplateFrom;
    for (int n = 1; n <= 20; ++n)
      shell->assets[StubTemplate(n)] = TemplateFrom(StubTemplate(n), PageJson("TdStubPage" + std::to_string(n), {}));
    shell->assets["Stub/Navigator.template"] = TemplateFrom(
        "Stub/Navigator.template", PageJson("TwentyPageNavigator", {"mBtnPre", "mBtnNext", "mBtnEnglishTime"}));
    // One node carries the framework components the scene starts with. The text from UIRootJson
    // becomes the value of "children", so it has to be a complete JSON value.
    const std::string json = R"({"name": "GameFramework", "components": [
      {"type": "OrvoFramework.BaseComponent", "m_TextHelperTypeName": "OrvoFramework.DefaultTextHelper",
       "m_LogHelperTypeName": "OrvoFramework.DefaultLogHelper", "m_AssetHelperTypeName": "OrvoAsset", "m_GameSpeed": 1},
      {"type": "OrvoFramework.CoroutineComponent"},
      {"type": "OrvoFramework.EventComponent", "componentType": "OrvoFramework.EventManager"},
      {"type": "OrvoFramework.SoundComponent", "componentType": "OrvoFramework.SoundManager"},
      {"type": "OrvoFramework.TimerComponent", "componentType": "OrvoFramework.TimerManager"},
      {"type": "OrvoFramework.GlobalControlComponent", "componentType": "OrvoFramework.GlobalControlManager",
       "availableGlobalControlTypeNames": ["TdMainTaskRecordGlobalControl"]},
      {"type": "OrvoFramework.UIComponent", "componentType": "OrvoFramework.DefaultUIManager"},
      {"type": "OrvoFramework.AutoShowdown"}], "children": )" +
                             OrvoFramework::Testing::UIRootJson() + "}";
    // The builder runs when Open loads the scene, after SetUp has returned, so it captures `json`
    // by value.
    world.runtime().scenes().RegisterBuilder("Stubs", [json](engine::Scene&) {
      std::string error;
      ASSERT_NE(engine::InstantiateJson(json, nullptr, "<scene>", &error), nullptr) << error;
    });
  }
  void Open() {
    world.runtime().scenes().LoadScene("Stubs");
    world.Step(2);
    OrvoFramework::GameMain::UI()->OpenUI<TwentyPageNavigator>({});
    ASSERT_TRUE(world.RunUntil([&] { return Page<StubPage<1>>() != nullptr; }, 3.0));
  }
  TwentyPageNavigator* Twenty() const { return Page<TwentyPageNavigator>(); }
  bool Shown(const char* name) const { return Twenty()->GetNodeActive(name); }
  // 0 means that no navigator is open; page numbers start at 1.
  int Current() const {
    auto* nav = Twenty();
    return nav == nullptr ? 0 : nav->CurrentProcedure;
  }
  // Calls the click handler directly instead of tapping, so it also moves on from a page whose
  // "mBtnNext" is hidden. The second test needs this, as it walks all twenty pages with nothing
  // recorded.
  void Next() {
    Twenty()->BtnNextClicked();
    world.Step(3);
  }
  // Record(2) gives [{"SceneID":1,"Finished":true},{"SceneID":2,"Finished":true}].
  static std::string Record(int upTo) {
    std::string text = "[";
    for (int page = 1; page <= upTo; ++page)
      text += std::string(page > 1 ? "," : "") + R"({"SceneID":)" + std::to_string(page) + R"(,"Finished":true})";
    return text + "]";
  }
};

TEST_F(NavigatorTableTest, NextShowsOnRecordedPagesButNeverOnTheLastAndPreviousFromPageTwo) {
  // Page 20 is recorded as well, so a hidden "mBtnNext" there can only come from its being the
  // last page.
  testing::WriteFile(RecordPath(), Record(20));
  Open();
  struct Row {
    int page;
    bool pre;
    bool next;
  };
  // The rows must stay in ascending order, because the loop below only goes forward. They take
  // both ends of the table and the page next to each.
  for (const Row& row : {Row{1, false, true}, Row{2, true, true}, Row{19, true, true}, Row{20, true, false}}) {
    SCOPED_TRACE(row.page);
    while (Current() < row.page) Next();
    EXPECT_EQ(Shown("mBtnPre"), row.pre);
    EXPECT_EQ(Shown("mBtnNext"), row.next);
  }
}

TEST_F(NavigatorTableTest, NextOnTheLastPageEndsTheVisitOncePerOpenAndTheLastPageStays) {
  Open();
  EXPECT_FALSE(Shown("mBtnPre"));
  EXPECT_FALSE(Shown("mBtnNext")) << "nothing recorded yet";
  while (Current() < 20) Next();
  // Reaching page 20 does not end the visit; only a further "next" from there does.
  EXPECT_EQ(shell->subTaskOverCalls, 0);
  Next();
  // The second press on page 20 must change nothing: the count stays at 1 and so does the page.
  Next();
  EXPECT_EQ(shell->subTaskOverCalls, 1);
  EXPECT_EQ(Current(), 20);
  EXPECT_NE(Page<StubPage<20>>(), nullptr) << "the last page stays open";
  EXPECT_FALSE(testing::fs::exists(RecordPath())) << "Next records nothing itself";

  // Closing and opening again gives the navigator a fresh visit, so one more "next" on page 20
  // takes the count from 1 to 2.
  OrvoFramework::GameMain::UI()->DestroyUI<TwentyPageNavigator>();
  world.Step(2);
  OrvoFramework::GameMain::UI()->OpenUI<TwentyPageNavigator>({});
  EXPECT_TRUE(world.RunUntil([&] { return Page<StubPage<1>>() != nullptr; }, 3.0)) << "a new open starts on page 1";
  while (Current() < 20) Next();
  Next();
  EXPECT_EQ(shell->subTaskOverCalls, 2);
}

}  // namespace
}  // namespace orvo::train
