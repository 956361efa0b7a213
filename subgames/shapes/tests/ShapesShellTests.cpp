// The sub-game's shell runs headless: the entrance procedure opens the navigator on page 1; completed
// chapters are recorded in order and move on; the buttons follow the record; each page starts its music.
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestWorld.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/testing/SceneJson.h"
#include "subgames/kit/testing/FakeShell.h"
#include "subgames/kit/testing/SubGameVisit.h"
#include "subgames/shapes/shell/GChapterPages.h"
#include "subgames/shapes/shell/GraphConstants.h"
#include "subgames/shapes/shell/GraphMainTaskHelperPage.h"

namespace orvo::shapes {
namespace {

namespace fs = std::filesystem;
using C = GraphConstants;

using kit::testing::ReadFile;
using kit::testing::WriteFile;
using OrvoFramework::Testing::TemplateFrom;

// Each node carries both an Image and a Button, so the same shape serves for a page's mask and for
// the navigator's buttons. The name goes into the JSON unescaped, so it must hold no quote or
// backslash.
std::string Node(const std::string& name) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]})";
}

// Every name is written twice: as a KvTemplate variable whose ref is that name, and as a child
// node bearing it. The two spellings must stay alike for the ref to find its node. With
// {"mMainPlay", "mMask"} the page gets two variables and two children; with no names both lists
// are empty and the JSON is still valid.
std::string PageJson(const std::string& type, const std::vector<std::string>& nodes) {
  std::string vars;
  std::string children;
  for (const auto& n : nodes) {
    vars += std::string(vars.empty() ? "" : ",") + R"({"Name": ")" + n + R"(", "Node": {"ref": ")" + n + R"("}})";
    children += std::string(children.empty() ? "" : ",") + Node(n);
  }
  return R"({"name": ")" + type + R"(", "components": [{"type": "RectTransform"}, {"type": ")" + type + R"("},
    {"type": "OrvoFramework.KvTemplate", "Variables": [)" + vars + R"(]}], "children": [)" + children + "]}";
}

// EmptyProcedure is the default and GraphMainTaskProcedure is merely activated, which is why Enter
// polls for page 1 instead of expecting it right after the load. The text stops at "children", so
// UIRootJson has to bring its own array brackets; just the closing brace is added here.
std::string SceneJson() {
  return R"({"name": "GameFramework", "components": [
    {"type": "OrvoFramework.BaseComponent", "m_TextHelperTypeName": "OrvoFramework.DefaultTextHelper",
     "m_LogHelperTypeName": "OrvoFramework.DefaultLogHelper", "m_AssetHelperTypeName": "OrvoAsset", "m_GameSpeed": 1},
    {"type": "OrvoFramework.CoroutineComponent"},
    {"type": "OrvoFramework.EventComponent", "componentType": "OrvoFramework.EventManager"},
    {"type": "OrvoFramework.SoundComponent", "componentType": "OrvoFramework.SoundManager"},
    {"type": "OrvoFramework.TimerComponent", "componentType": "OrvoFramework.TimerManager"},
    {"type": "OrvoFramework.ProcedureComponent", "componentType": "OrvoFramework.ProcedureManager",
     "ActivatedProcedures": ["EmptyProcedure", "GraphMainTaskProcedure"], "DefaultProcedure": "EmptyProcedure"},
    {"type": "OrvoFramework.GlobalControlComponent", "componentType": "OrvoFramework.GlobalControlManager",
     "availableGlobalControlTypeNames": ["GraphMainTaskRecordGlobalControl"]},
    {"type": "OrvoFramework.UIComponent", "componentType": "OrvoFramework.DefaultUIManager"},
    {"type": "OrvoFramework.AutoShowdown"}], "children": )" +
         OrvoFramework::Testing::UIRootJson() + "}";
}

// The tests compare this text with the record file byte for byte, so key order and the lack of
// spaces matter. RecordOf({1, 2}) gives
// [{"SceneID":1,"Finished":true},{"SceneID":2,"Finished":true}], and an empty list gives [].
std::string RecordOf(std::initializer_list<int> pages) {
  std::string text = "[";
  for (int page : pages) {
    // A size of 1 means the text is still just the opening bracket, so the first entry gets no
    // comma.
    if (text.size() > 1) text += ",";
    text += R"({"SceneID":)" + std::to_string(page) + R"(,"Finished":true})";
  }
  return text + "]";
}

// Publishes chapter N's completion event, as the chapter's play does when it is done.
void Complete(int chapter, bool complete = true) {
  // Each chapter has an event type of its own, so a table of factories turns the number into a
  // type.
  static const std::array<std::function<OrvoFramework::EventHandlerBase*(bool)>, 6> create = {
      [](bool c) { return GChapter1CompleteEvent::Create(c); }, [](bool c) { return GChapter2CompleteEvent::Create(c); },
      [](bool c) { return GChapter3CompleteEvent::Create(c); }, [](bool c) { return GChapter4CompleteEvent::Create(c); },
      [](bool c) { return GChapter5CompleteEvent::Create(c); }, [](bool c) { return GChapter6CompleteEvent::Create(c); }};
  // Chapters count from 1 and the table from 0. With at(), a chapter of 0 or 7 throws instead of
  // reading past the table.
  OrvoFramework::GameMain::Event()->Publish(create.at(chapter - 1)(complete));
}

// Pages are built from small JSON templates that the fake shell hands out by address, so these
// tests exercise the navigator, the record and the music without any chapter's real play. A test
// writes its record first if it needs one, then calls Enter, and calls Settle after each click or
// completion before looking at the open page.
class ShapesShellTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    // The persistent folder is the same directory RecordPath starts from; the tests could not read
    // or plant the record otherwise.
    engine::storage::DataFolders::SetPersistentData(world.dataDir().path());
    OrvoFramework::GameUtility::ClearAudioClips();
    const std::string dir = "Assets/ProjectSpace/Graph/BundlePacks/Templates/";
    for (int n = 1; n <= 6; ++n) {
      const std::string address = dir + "GChapterUI" + std::to_string(n) + ".template";
      // The address and the component type both carry the chapter number, so the loop must cover
      // all six or the walk to page 6 would stop at a page without a template.
      shell->assets[address] = TemplateFrom(address, PageJson("GChapter" + std::to_string(n) + "MainUI", {"mMainPlay", "mMask"}));
    }
    const std::string nav = dir + "GraphMainTaskHelperPage.template";
    shell->assets[nav] = TemplateFrom(nav, PageJson("GraphMainTaskHelperPage", {"mBtnPre", "mBtnNext", "mBtnEnglishTime"}));
    // The lengths matter: the page 6 test times its mask against the 3 second narration, while 60
    // seconds of music outlasts the waits in these tests.
    shell->assets[C::GCCommonBGM1] = engine::audio::AudioClip::Placeholder("bgm-one", 60.0);
    shell->assets[C::GCCommonBGM2] = engine::audio::AudioClip::Placeholder("bgm-two", 60.0);
    shell->assets[C::GChapter6KCB1] = engine::audio::AudioClip::Placeholder("narration-six", 3.0);
  }
  void TearDown() override {
    OrvoFramework::GameUtility::ClearAudioClips();
    engine::storage::DataFolders::Reset();
  }

  // A counter gives each entry a new scene name, GraphEntrance1, then GraphEntrance2. The builder
  // keeps its own copy of the JSON because it stays registered after this method returns. A failed
  // ASSERT here ends just this helper, so callers still check which chapter is open.
  void Enter() {
    const std::string json = SceneJson();
    const std::string scene = "GraphEntrance" + std::to_string(++entries_);
    world.runtime().scenes().RegisterBuilder(scene, [json](engine::Scene&) {
      std::string error;
      ASSERT_NE(engine::InstantiateJson(json, nullptr, "<scene>", &error), nullptr) << error;
    });
    world.runtime().scenes().LoadScene(scene);
    ASSERT_TRUE(world.RunUntil([&] { return Open() != nullptr; }, 5.0));
  }
  // Loading an empty scene takes the entrance scene down, and the two frames give its shutdown,
  // including the record's save, time to run.
  void Leave() {
    world.runtime().scenes().RegisterBuilder("Hub", [](engine::Scene&) {});
    world.runtime().scenes().LoadScene("Hub");
    world.Step(2);
  }
  void Settle() { world.Step(3); }

  // Returns null while the framework has no UI component, which happens when Enter starts polling.
  // NextShown and PreShown do not check for null, so they belong after a successful Enter.
  GraphMainTaskHelperPage* Nav() const {
    auto* ui = OrvoFramework::GameMain::UI();
    return ui == nullptr ? nullptr : ui->GetUI<GraphMainTaskHelperPage>();
  }
  // The chapter page now open (at most one).
  GChapterPage* Open() const {
    auto* nav = Nav();
    if (nav == nullptr) return nullptr;
    auto* ui = OrvoFramework::GameMain::UI();
    GChapterPage* found = nullptr;
    int count = 0;
    // The navigator is itself an open UI, so the cast is what picks out chapter pages. The loop
    // goes on after a match in order to count; with two pages open the check fails and the later
    // one is returned.
    for (const auto& [type, ref] : ui->Manager()->OpendUIs()) {
      if (auto* page = dynamic_cast<GChapterPage*>(ref.get())) {
        found = page;
        ++count;
      }
    }
    EXPECT_LE(count, 1) << "one chapter page at a time";
    return found;
  }
  // Chapters start at 1, so 0 can stand for no open page.
  int OpenChapter() const {
    auto* page = Open();
    return page == nullptr ? 0 : page->Chapter();
  }
  bool NextShown() const { return Nav()->GetNodeActive("mBtnNext"); }
  bool PreShown() const { return Nav()->GetNodeActive("mBtnPre"); }
  fs::path RecordPath() const { return fs::path(world.dataDir().path()) / "GameFiles/GraphData/GraphMainTaskRecord.json"; }
  std::string RecordFile() const { return ReadFile(RecordPath()); }

  kit::testing::FakeShell shell;
  int entries_ = 0;
};

// Starts without a record file, completes pages 1 to 5 in turn, then goes back and repeats one of
// them.
TEST_F(ShapesShellTest, EachCompletedChapterIsRecordedInOrderAndARepeatKeepsOneEntry) {
  Enter();
  ASSERT_EQ(OpenChapter(), 1);
  EXPECT_FALSE(PreShown());
  EXPECT_FALSE(NextShown());
  EXPECT_FALSE(fs::exists(RecordPath())) << "nothing is written before a chapter is done";

  Complete(1, false);
  Settle();
  EXPECT_EQ(OpenChapter(), 1) << "an event that says not complete does not move on";
  Complete(2);
  Settle();
  EXPECT_EQ(OpenChapter(), 1) << "another chapter's event is not this page's";

  // The first entry lists page 1 alone, so it also proves that the two events above, the
  // incomplete one and chapter 2's, left nothing in the record.
  const std::array<std::string, 5> expected = {RecordOf({1}), RecordOf({1, 2}), RecordOf({1, 2, 3}),
                                               RecordOf({1, 2, 3, 4}), RecordOf({1, 2, 3, 4, 5})};
  for (int chapter = 1; chapter <= 5; ++chapter) {
    SCOPED_TRACE(chapter);
    Complete(chapter);
    // No frame runs between the event and this read, so the record must be on disk when Publish
    // returns. The page change is checked after Settle. For chapter 3 the file holds 1, 2, 3 and
    // then page 4 opens.
    EXPECT_EQ(RecordFile(), expected[chapter - 1]);
    Settle();
    EXPECT_EQ(OpenChapter(), chapter + 1);
    EXPECT_TRUE(PreShown());
  }

  // Back to page 3 and through it again: one entry for page 3, the file rewritten in full.
  Nav()->BtnPreClicked();
  // The loop ended on page 6, so three steps back, each with its own frames, lead through 5 and 4
  // to 3.
  Settle();
  Nav()->BtnPreClicked();
  Settle();
  Nav()->BtnPreClicked();
  Settle();
  ASSERT_EQ(OpenChapter(), 3);
  // With the file gone, the next read can see nothing but a new write, and pages 1, 2, 4 and 5 can
  // come back from nowhere but the list in memory.
  fs::remove(RecordPath());
  Complete(3);
  EXPECT_EQ(RecordFile(), RecordOf({1, 2, 3, 4, 5}));
  Settle();
  EXPECT_EQ(OpenChapter(), 4);
  Leave();
  EXPECT_EQ(RecordFile(), RecordOf({1, 2, 3, 4, 5})) << "the shutdown save writes the same list";
}

TEST_F(ShapesShellTest, AfterARestartTheButtonsFollowTheRecord) {
  // The record must be in place before Enter, as the sub-game reads it on the way in. The gap at 4
  // and 5 tells "this page is recorded" apart from "some later page is recorded".
  WriteFile(RecordPath(), RecordOf({1, 2, 3, 6}));
  Enter();
  struct Row {
    int page;
    bool next;
    bool pre;
  };
  // Page 6 is recorded but last: it never offers next. Page 4 is not recorded.
  const Row rows[] = {{1, true, false}, {2, true, true}, {3, true, true}, {4, false, true}, {5, false, true}, {6, false, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.page);
    ASSERT_EQ(OpenChapter(), row.page);
    EXPECT_EQ(Nav()->CurrentProcedure, row.page);
    EXPECT_EQ(NextShown(), row.next);
    EXPECT_EQ(PreShown(), row.pre);
    // The handler is called directly, so the walk passes pages 4 and 5 although their next button
    // is hidden.
    if (row.page < 6) Nav()->BtnNextClicked();
    Settle();
  }
  EXPECT_EQ(shell->subTaskOverCalls, 0);
}

TEST_F(ShapesShellTest, PagesOneToThreePlayTheFirstMusicAndFourToSixTheSecond) {
  Enter();
  Settle();
  struct Row {
    int page;
    const char* clip;
  };
  const Row rows[] = {{1, "bgm-one"}, {2, "bgm-one"}, {3, "bgm-one"}, {4, "bgm-two"}, {5, "bgm-two"}, {6, "bgm-two"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.page);
    EXPECT_EQ(GraphMainTaskHelperPage::BGMOf(row.page), row.page <= 3 ? C::GCCommonBGM1 : C::GCCommonBGM2);
    ASSERT_EQ(OpenChapter(), row.page);
    EXPECT_EQ(Nav()->GetCurrentProcedureBGM(), GraphMainTaskHelperPage::BGMOf(row.page));
    // Page 6 has no next row, so the loop must stop before rows[6] is read.
    if (row.page == 6) break;
    // Rows count from 0 and pages from 1, so the page number is the index of the following row:
    // page 3 gives rows[3], which is page 4.
    const Row& next = rows[row.page];
    // Counts are taken before the click so that the checks below measure this one step, whatever
    // was started earlier.
    const size_t nextBefore = world.log().Count(std::string("started ") + next.clip);
    const size_t thisBefore = world.log().Count(std::string("started ") + row.clip);
    Nav()->BtnNextClicked();
    Settle();
    // Every page opening starts its clip anew: 3 -> 4 switches, 4 -> 5 restarts the same clip.
    EXPECT_EQ(world.log().Count(std::string("started ") + next.clip), nextBefore + 1) << world.log().Joined();
    // The std::string makes this a comparison of text, not of pointers. On 3 to 4 the old clip's
    // count must stand still; between pages with the same clip that count has just risen by one,
    // so the check is skipped.
    if (std::string(next.clip) != row.clip) {
      EXPECT_EQ(world.log().Count(std::string("started ") + row.clip), thisBefore);
    }
  }
  EXPECT_TRUE(OrvoFramework::GameMain::Audio()->IsBackgroundPlaying());
}

TEST_F(ShapesShellTest, PageSixNarratesThenHidesTheMaskAndWaits) {
  WriteFile(RecordPath(), RecordOf({1, 2, 3, 4, 5}));
  Enter();
  for (int page = 1; page < 6; ++page) {
    Nav()->BtnNextClicked();
    Settle();
  }
  ASSERT_EQ(OpenChapter(), 6);
  auto* page = Open();
  ASSERT_NE(page->mask, nullptr);
  EXPECT_TRUE(page->mask->activeSelf()) << "the mask covers the page during its narration";
  EXPECT_TRUE(world.log().Contains("started narration-six"));
  // The narration lasts 3 seconds: after 2.5 the mask must still be up, and one second later, at
  // about 3.5, it must be gone.
  world.RunFor(2.5);
  EXPECT_TRUE(page->mask->activeSelf());
  world.RunFor(1.0);
  EXPECT_FALSE(page->mask->activeSelf());
  world.RunFor(30.0);
  EXPECT_EQ(OpenChapter(), 6) << "page 6 has no end of its own";
  EXPECT_FALSE(NextShown());
  EXPECT_EQ(shell->subTaskOverCalls, 0);
}

TEST_F(ShapesShellTest, AMissingNarrationNeverLeavesTheMaskShown) {
  // SetUp has already registered the clip, so it is taken out before Enter, ahead of any request
  // for it.
  shell->assets.erase(C::GChapter6KCB1);
  WriteFile(RecordPath(), RecordOf({1, 2, 3, 4, 5}));
  Enter();
  for (int page = 1; page < 6; ++page) {
    Nav()->BtnNextClicked();
    Settle();
  }
  ASSERT_EQ(OpenChapter(), 6);
  Settle();
  EXPECT_FALSE(Open()->mask->activeSelf());
  // The Chinese text says the audio was not found. It is matched literally, so changing the
  // message means changing this line.
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "未找到音频"));
}

TEST_F(ShapesShellTest, ADamagedRecordIsSetAsideAndTheVisitGoesOn) {
  // The JSON breaks off in the middle of its first entry, so it cannot be parsed, though a page
  // number is readable in it.
  WriteFile(RecordPath(), "[{\"SceneID\":1,");
  Enter();
  EXPECT_EQ(OpenChapter(), 1);
  EXPECT_FALSE(NextShown());
  // The set-aside copy must hold the damaged text unchanged, under the record's full name plus
  // ".corrupt".
  EXPECT_EQ(ReadFile(RecordPath().string() + ".corrupt"), "[{\"SceneID\":1,");
  // Recording works again straight away, and the new file starts from an empty list.
  Complete(1);
  EXPECT_EQ(RecordFile(), RecordOf({1}));
}

TEST(GraphConstantsTest, AddressesAreDistinctWhereTheyShouldBeAndAllUnderTheSubGameFolder) {
  EXPECT_EQ(C::kAddressCount, 109);
  std::set<std::string> distinct;
  for (int i = 0; i < C::kAddressCount; ++i) {
    const std::string address = C::kAllAddresses[i];
    // Starting rfind at position 0 allows a match at the very start and nowhere else, so this is a
    // test for the prefix.
    EXPECT_EQ(address.rfind("Assets/ProjectSpace/Graph/", 0), 0u) << address;
    distinct.insert(address);
  }
  // Two constants share the "all shapes complete" clip of chapter 1 (the tap and the completion).
  EXPECT_EQ(distinct.size(), 108u);
  EXPECT_STREQ(C::GChapter1ClickVoice, C::GChapter1CompleteAll);
  EXPECT_STREQ(C::GChapter4Lv1Right12, "Assets/ProjectSpace/Graph/Artworks/Texture/GChapter4/12右.png");
  EXPECT_STREQ(C::GChapter5Lv4Part3, "Assets/ProjectSpace/Graph/Artworks/Texture/GChapter5/Lv4/lv4Part3.png");
  EXPECT_STREQ(C::GCCommonBGM1, "Assets/ProjectSpace/Graph/BundlePacks/Audio/BGM/徜徉麦田中欢愉配乐(1).mp3");
  EXPECT_STREQ(GameConstants::Constants::EnterMainMenuKey, "EnterMainMenu");
}

}  // namespace
}  // namespace orvo::shapes
