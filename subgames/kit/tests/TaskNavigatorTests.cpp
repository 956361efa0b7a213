// A stub sub-game of three chapter pages runs headless under each of the five navigator configurations:
// the entrance procedure switches to the main procedure, which opens the navigator on its first page.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/TypeBuilder.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestWorld.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/UIType.h"
#include "subgames/kit/maintask/MainTaskProcedures.h"
#include "subgames/kit/maintask/TaskNavigator.h"
#include "subgames/kit/records/SubGameRecords.h"
#include "subgames/kit/testing/FakeShell.h"
#include "subgames/kit/tests/KitFramework.h"
#include "framework/testing/SceneJson.h"

namespace orvo::kit::stub {

// The pages have no behaviour; they exist as distinct types, because the navigator maps page
// numbers to types and the tests recognise an open page by its type.
class ChapterPage : public OrvoFramework::UILogicBase {};
class Page1 : public ChapterPage {};
class Page2 : public ChapterPage {};
class Page3 : public ChapterPage {};

// The configuration function is a template argument, so the navigator keeps a constructor without
// arguments and each configuration yields its own type.
template <class RecordControl, TaskNavigatorConfig (*Make)()>
class StubNavigator : public TaskNavigator<RecordControl> {
 public:
  StubNavigator() : TaskNavigator<RecordControl>(Make()) {}

 protected:
  void RegisterPages() override {
    // The lookups run when the navigator registers its pages, so the page types must be in the
    // catalogue by then; the registrations further down see to that.
    auto& catalogue = engine::TypeCatalogue::Instance();
    this->MainTaskProcedureDic = {{1, catalogue.template Find<Page1>()},
                                  {2, catalogue.template Find<Page2>()},
                                  {3, catalogue.template Find<Page3>()}};
    // Only configurations with string keys have this branch compiled. The strings must match those
    // the Rubbish case records with: page 2 is "rChapter1", not "rChapter2".
    if constexpr (TaskNavigator<RecordControl>::kStringKeys) {
      this->MainTaskStrDic = {{1, "start"}, {2, "rChapter1"}, {3, "rChapter2"}};
    }
  }
};

// Makes three named types per game, for example BusNavigator, BusMain and BusBoot. Real classes
// rather than aliases give each one a name to register and to put into the scene JSON.
#define KIT_STUB_GAME(Game, RecordControl, ConfigFn)                        \
  class Game##Navigator : public StubNavigator<RecordControl, &ConfigFn> {}; \
  class Game##Main : public MainTaskProcedure<Game##Navigator> {};           \
  class Game##Boot : public BootstrapProcedure<Game##Main> {};

KIT_STUB_GAME(Bus, bus::BusMainTaskRecordGlobalControl, TaskNavigatorConfig::Bus)
KIT_STUB_GAME(Train, train::TdMainTaskRecordGlobalControl, TaskNavigatorConfig::Train)
KIT_STUB_GAME(Rubbish, rubbish::RubbishMainTaskRecordGlobalControl, TaskNavigatorConfig::Rubbish)
KIT_STUB_GAME(Tractor, tractor::TractorMainTaskRecordGlobalControl, TaskNavigatorConfig::Tractor)
KIT_STUB_GAME(Shapes, shapes::GraphMainTaskRecordGlobalControl, TaskNavigatorConfig::Shapes)

}  // namespace orvo::kit::stub

namespace S = orvo::kit::stub;

// Registers a page under a name such as "KitStub.Page1" and ties it to its template address. SetUp
// must serve the same address, and PageJson must use the same type name.
#define KIT_STUB_PAGE(Page)                                                                    \
  ENGINE_REGISTER_TYPE(S::Page, "KitStub." #Page) {                                          \
    t.Base<S::ChapterPage>();                                                                \
    OrvoFramework::UIResource::Register(t.info(), "Assets/KitStub/" #Page ".template",         \
                                        OrvoFramework::UIType::RootUILayer);                  \
  }
ENGINE_REGISTER_TYPE(S::ChapterPage, "KitStub.ChapterPage") { t.Base<OrvoFramework::UILogicBase>(); }
KIT_STUB_PAGE(Page1)
KIT_STUB_PAGE(Page2)
KIT_STUB_PAGE(Page3)

// One registration per line: the registration macro names its variable by line.
#define KIT_STUB_NAVIGATOR(Game) \
  ENGINE_REGISTER_TYPE(S::Game##Navigator, "KitStub." #Game "Navigator") { \
    t.Base<OrvoFramework::UILogicBase>(); \
    OrvoFramework::UIResource::Register(t.info(), "Assets/KitStub/Navigator.template", OrvoFramework::UIType::TopUILayer); \
  }
#define KIT_STUB_PROCEDURE(Type, Name) \
  ENGINE_REGISTER_TYPE(S::Type, "KitStub." Name) { t.Base<OrvoFramework::ProcedureBase>(); }
KIT_STUB_NAVIGATOR(Bus)
KIT_STUB_PROCEDURE(BusMain, "BusMain")
KIT_STUB_PROCEDURE(BusBoot, "BusBoot")
KIT_STUB_NAVIGATOR(Train)
KIT_STUB_PROCEDURE(TrainMain, "TrainMain")
KIT_STUB_PROCEDURE(TrainBoot, "TrainBoot")
KIT_STUB_NAVIGATOR(Rubbish)
KIT_STUB_PROCEDURE(RubbishMain, "RubbishMain")
KIT_STUB_PROCEDURE(RubbishBoot, "RubbishBoot")
KIT_STUB_NAVIGATOR(Tractor)
KIT_STUB_PROCEDURE(TractorMain, "TractorMain")
KIT_STUB_PROCEDURE(TractorBoot, "TractorBoot")
KIT_STUB_NAVIGATOR(Shapes)
KIT_STUB_PROCEDURE(ShapesMain, "ShapesMain")
KIT_STUB_PROCEDURE(ShapesBoot, "ShapesBoot")

namespace orvo::kit {
namespace {

namespace fs = std::filesystem;

// Reads in binary so that record files compare byte for byte. A file that cannot be opened yields
// an empty string, so the comparison fails instead of throwing.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

using OrvoFramework::Testing::TemplateFrom;

// Takes the short page name and adds the "KitStub." prefix itself, so "Page1" becomes the
// component type "KitStub.Page1".
std::string PageJson(const std::string& page) {
  return R"({"name": ")" + page + R"(", "components": [{"type": "RectTransform"}, {"type": "KitStub.)" + page +
         R"("}, {"type": "OrvoFramework.KvTemplate"}]})";
}

// Takes the full registered type name, unlike PageJson. Each variable refers to a child node by
// name, and NextShown and PreShown ask for the same names, so a rename has to be made in all of
// these places.
std::string NavigatorJson(const std::string& type) {
  return R"({"name": "Navigator", "components": [{"type": "RectTransform"}, {"type": ")" + type + R"("},
    {"type": "OrvoFramework.KvTemplate", "Variables": [
      {"Name": "mBtnPre", "Node": {"ref": "mBtnPre"}}, {"Name": "mBtnNext", "Node": {"ref": "mBtnNext"}}]}],
   "children": [
    {"name": "mBtnPre", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "mBtnNext", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]})";
}

// One of the five configurations, with what its record writes for a first completed page.
struct GameCase {
  // Also builds the registered names, as in "KitStub." + "Bus" + "Boot", so it must equal the
  // first argument of KIT_STUB_GAME. It serves as the test suffix too, where only letters, digits
  // and underscores are allowed.
  std::string name;
  std::string model;
  // The tractor starts on 2, which leaves it two pages to complete; the others complete three.
  int firstPage;
  // Begins with a slash because RecordFile appends it to the folder as plain text.
  std::string relativePath;
  // The whole expected file when only firstPage is finished, so key order and spacing count as
  // well.
  std::string firstRecordBytes;
  std::function<void(int page)> complete;      // records the page finished, as a chapter page does
  // A lookup instead of a pointer, because the navigator does not exist before Enter and is
  // replaced when the scene or the navigator is opened again.
  std::function<TaskNavigatorBase*()> navigator;
  std::string firstMusic;                       // empty: the navigator plays none
};

// GoogleTest finds this by argument lookup and prints the case name in failures instead of the raw
// bytes of the struct.
void PrintTo(const GameCase& c, std::ostream* os) { *os << c.name; }

template <class Nav, class Control>
std::function<TaskNavigatorBase*()> NavigatorOf() {
  // Gives null while the UI or the navigator does not exist yet, which lets Enter poll it. The
  // cast to the common base lets one function type serve all five navigators.
  return [] {
    auto* ui = OrvoFramework::GameMain::UI();
    return ui == nullptr ? nullptr : static_cast<TaskNavigatorBase*>(ui->GetUI<Nav>());
  };
}

template <class Control>
Control* ModelOf() {
  // Looks the control up anew on each call, since a restart replaces it. The result is null before
  // the framework runs, and the complete functions use it unchecked, so they may only be called
  // after Enter.
  auto* models = OrvoFramework::GameMain::DataModel();
  return models == nullptr ? nullptr : models->GetGlobalControl<Control>();
}

// Runs while the suite is being set up, before any framework exists; the functions stored here
// therefore capture nothing and look up the running game when called.
std::vector<GameCase> Cases() {
  return {
      {"Bus", "BusMainTaskRecordGlobalControl", 1, "/BusData/BusMainTaskRecord.json", R"([{"SceneID":1,"Finished":true}])",
       [](int page) { ModelOf<bus::BusMainTaskRecordGlobalControl>()->SetBusMainTaskSceneFinished(page, true); },
       NavigatorOf<stub::BusNavigator, bus::BusMainTaskRecordGlobalControl>(),
       "Assets/ProjectSpace/Bus/BundlePacks/Music/BGM/第一幕.mp3"},
      {"Train", "TdMainTaskRecordGlobalControl", 1, "/TdData/TdMainTaskRecord.json", R"([{"SceneID":1,"Finished":true}])",
       [](int page) { ModelOf<train::TdMainTaskRecordGlobalControl>()->SetBusMainTaskSceneFinished(page, true); },
       NavigatorOf<stub::TrainNavigator, train::TdMainTaskRecordGlobalControl>(), ""},
      {"Rubbish", "RubbishMainTaskRecordGlobalControl", 1, "/RubbishData/RubbishMainTaskRecord.json",
       R"([{"SceneName":"start","Finished":true}])",
       [](int page) {
         // Pages count from 1, so index 0 is only a filler: page 1 gives "start" and page 3 gives
         // "rChapter2".
         const char* keys[] = {"", "start", "rChapter1", "rChapter2"};
         ModelOf<rubbish::RubbishMainTaskRecordGlobalControl>()->SetBusMainTaskSceneFinished(keys[page], true);
       },
       NavigatorOf<stub::RubbishNavigator, rubbish::RubbishMainTaskRecordGlobalControl>(), ""},
      {"Tractor", "TractorMainTaskRecordGlobalControl", 2, "/TractorData/TractorMainTaskRecord.json",
       R"([{"SceneID":2,"Finished":true}])",
       [](int page) { ModelOf<tractor::TractorMainTaskRecordGlobalControl>()->SetTractorMainTaskSceneFinished(page, true); },
       NavigatorOf<stub::TractorNavigator, tractor::TractorMainTaskRecordGlobalControl>(),
       "Assets/ProjectSpace/Tractor/BundlePacks/Music/BGM/03.bgm主线故事.mp3"},
      {"Shapes", "GraphMainTaskRecordGlobalControl", 1, "/GraphData/GraphMainTaskRecord.json",
       R"([{"SceneID":1,"Finished":true}])",
       [](int page) { ModelOf<shapes::GraphMainTaskRecordGlobalControl>()->SetGraphMainTaskSceneFinished(page, true); },
       NavigatorOf<stub::ShapesNavigator, shapes::GraphMainTaskRecordGlobalControl>(),
       "Assets/ProjectSpace/Graph/BundlePacks/Audio/BGM/徜徉麦田中欢愉配乐(1).mp3"},
  };
}

// Each test gets a fresh world and fake shell, enters the stub game through a real scene load,
// then presses the navigator's buttons by direct calls and checks pages, button visibility and the
// record file.
class TaskNavigatorTest : public engine::testing::WorldTest, public ::testing::WithParamInterface<GameCase> {
 protected:
  void SetUp() override {
    // Must come before Enter, so that records are read and written in this world's own folder,
    // where RecordFile looks. The setting is static, hence the reset in TearDown.
    engine::storage::DataFolders::SetPersistentData(world.dataDir().path());
    // Clips kept from another test must not answer here: the music test counts on its requests
    // reaching the fake shell.
    OrvoFramework::GameUtility::ClearAudioClips();
    for (const char* page : {"Page1", "Page2", "Page3"}) {
      const std::string address = std::string("Assets/KitStub/") + page + ".template";
      shell->assets[address] = TemplateFrom(address, PageJson(page));
    }
    // All five navigators are registered with this one address; the JSON served for it decides
    // which navigator type is built.
    shell->assets["Assets/KitStub/Navigator.template"] =
        TemplateFrom("Assets/KitStub/Navigator.template", NavigatorJson("KitStub." + GetParam().name + "Navigator"));
  }
  void TearDown() override {
    OrvoFramework::GameUtility::ClearAudioClips();
    engine::storage::DataFolders::Reset();
  }

  // Loads the sub-game's entrance scene (in place of the current one) and waits for its first page.
  void Enter() {
    const GameCase& c = GetParam();
    // The three parts are the procedure list, the entrance procedure and the model list. For Bus
    // the entrance is "KitStub.BusBoot", with "KitStub.BusMain" as the one it switches to.
    const std::string json = tests::KitFrameworkJson(
        {"[\"KitStub." + c.name + "Boot\", \"KitStub." + c.name + "Main\"]", "KitStub." + c.name + "Boot",
         "[\"" + c.model + "\"]"});
    // A new name for each visit, Entrance1 and then Entrance2, keeps a second Enter from
    // registering the same scene again.
    const std::string scene = "Entrance" + std::to_string(++entries_);
    // The builder stays registered after Enter returns, so it holds its own copy of the JSON. A
    // failed assertion inside leaves only this lambda.
    world.runtime().scenes().RegisterBuilder(scene, [json](engine::Scene&) {
      std::string error;
      ASSERT_NE(engine::InstantiateJson(json, nullptr, "<scene>", &error), nullptr) << error;
    });
    world.runtime().scenes().LoadScene(scene);
    // CurrentProcedure changes before the page template arrives, so the number alone does not
    // prove that the page is there; the wait also asks for the open page.
    ASSERT_TRUE(world.RunUntil([&] { return Navigator() != nullptr && IsOpen(Navigator()->CurrentProcedure); }, 5.0));
  }
  // Replaces the game with an empty scene, which shuts the framework down and sets off its save.
  // The data folder stays, so a later Enter finds the records.
  void Leave() {
    world.runtime().scenes().RegisterBuilder("Hub", [](engine::Scene&) {});
    world.runtime().scenes().LoadScene("Hub");
    world.Step(2);
  }

  TaskNavigatorBase* Navigator() const { return GetParam().navigator(); }
  bool IsOpen(int page) const {
    auto* nav = Navigator();
    // An unknown page number counts as closed; without this check the lookup by at() below would
    // throw.
    if (nav == nullptr || nav->MainTaskProcedureDic.count(page) == 0) return false;
    auto* ui = OrvoFramework::GameMain::UI();
    const auto* type = nav->MainTaskProcedureDic.at(page);
    for (const auto& [openType, ref] : ui->Manager()->OpendUIs()) {
      // A matching type is not enough: the entry must also hold a live page.
      if (openType == type && ref) return true;
    }
    return false;
  }
  // Together with IsOpen for the expected page, a count of 1 shows that the page left was closed.
  int OpenChapterCount() const {
    int count = 0;
    for (int page = 1; page <= 3; ++page) count += IsOpen(page) ? 1 : 0;
    return count;
  }
  // Needs an open navigator, as the result of the lookup is not checked for null.
  bool NextShown() const { return Navigator()->GetNodeActive("mBtnNext"); }
  bool PreShown() const { return Navigator()->GetNodeActive("mBtnPre"); }
  // Lets a page template arrive.
  void Settle() { world.Step(3); }
  std::string RecordFile() const {
    // Joined as text on purpose: with the path operator, a right side that starts with a slash
    // would replace the folder before it.
    return ReadFile(fs::path(world.dataDir().path()).string() + "/GameFiles" + GetParam().relativePath);
  }

  // As a member of the derived fixture it is destroyed before the world in the base class, so the
  // fake goes while the world still exists.
  testing::FakeShell shell;
  int entries_ = 0;
};

TEST_P(TaskNavigatorTest, RunsThreeChaptersRecordsThemAndEndsOnce) {
  const GameCase& c = GetParam();
  const int first = c.firstPage;
  Enter();
  auto* nav = Navigator();
  EXPECT_EQ(nav->CurrentProcedure, first);
  EXPECT_EQ(OpenChapterCount(), 1);
  EXPECT_FALSE(IsOpen(1) && first != 1) << "the tractor's page 1 is never opened";
  EXPECT_FALSE(PreShown());
  EXPECT_FALSE(NextShown()) << "an unfinished page hides next";

  // Previous on the first page does nothing.
  nav->BtnPreClicked();
  // Stepping before the check gives a wrongly started move time to show.
  Settle();
  EXPECT_EQ(nav->CurrentProcedure, first);

  // The first chapter completes: it records itself and presses next.
  c.complete(first);
  // Nothing steps the world between completing and reading, so the record must be on disk as soon
  // as the page is marked finished.
  EXPECT_EQ(RecordFile(), c.firstRecordBytes);
  nav->BtnNextClicked();
  Settle();
  EXPECT_EQ(nav->CurrentProcedure, first + 1);
  EXPECT_TRUE(IsOpen(first + 1));
  EXPECT_EQ(OpenChapterCount(), 1);
  EXPECT_FALSE(NextShown());
  EXPECT_TRUE(PreShown());

  // Back to the finished page: next shows at once.
  nav->BtnPreClicked();
  Settle();
  EXPECT_EQ(nav->CurrentProcedure, first);
  EXPECT_TRUE(NextShown());
  // Returns to the second page, where the loop below expects to start.
  nav->BtnNextClicked();
  Settle();

  // Through to the last page; completing it ends the visit once and never shows next.
  for (int page = first + 1; page <= 3; ++page) {
    // Starting at 1, the loop covers pages 2 and 3; the tractor, starting at 2, covers only 3.
    // Stopping on a mismatch keeps a wrong page from being recorded.
    ASSERT_EQ(nav->CurrentProcedure, page);
    c.complete(page);
    nav->BtnNextClicked();
    Settle();
  }
  EXPECT_EQ(nav->CurrentProcedure, 3);
  EXPECT_TRUE(IsOpen(3));
  EXPECT_EQ(shell->subTaskOverCalls, 1);
  // Recomputes the buttons with the last page already finished, the state in which any earlier
  // page would show next.
  nav->RefreshLeftAndRightBtnActive();
  EXPECT_FALSE(NextShown());
  nav->BtnNextClicked();
  EXPECT_EQ(shell->subTaskOverCalls, 1) << "a second press on the last page does not end the visit again";
}

TEST_P(TaskNavigatorTest, ProgressSurvivesARestartAndAReopenStartsAtTheDefaultPage) {
  const GameCase& c = GetParam();
  Enter();
  c.complete(c.firstPage);
  Navigator()->BtnNextClicked();
  Settle();
  Leave();
  // The second page was opened but not completed, so the file still holds a single entry.
  EXPECT_EQ(RecordFile(), c.firstRecordBytes) << "the shutdown save writes the same list";

  Enter();
  // Only the finished flags persist; the position does not, although the first visit ended one
  // page further on.
  EXPECT_EQ(Navigator()->CurrentProcedure, c.firstPage);
  EXPECT_TRUE(NextShown()) << "a page finished in an earlier visit offers next at once";

  // Closing and opening the navigator again starts over and keeps one click action per button.
  auto* ui = OrvoFramework::GameMain::UI();
  auto* nav = Navigator();
  // Moves off the default page first; otherwise finding the default page after the reopen would
  // prove nothing.
  nav->BtnNextClicked();
  Settle();
  ui->CloseUI(engine::TypeCatalogue::Instance().FindByName("KitStub." + c.name + "Navigator"));
  Settle();
  EXPECT_EQ(OpenChapterCount(), 0) << "closing the navigator closes its chapter pages";
  ui->OpenUI(engine::TypeCatalogue::Instance().FindByName("KitStub." + c.name + "Navigator"), {});
  Settle();
  EXPECT_EQ(Navigator()->CurrentProcedure, c.firstPage);
  // One entry for each of the two buttons; entries left over from the first opening must not add
  // up.
  EXPECT_EQ(Navigator()->ListenerMap.size(), 2u);
  EXPECT_FALSE(world.log().Contains(engine::LogLevel::Error, "already"));
}

TEST_P(TaskNavigatorTest, MusicThatArrivesAfterTheChildMovedOnIsNotPlayed) {
  const GameCase& c = GetParam();
  if (c.firstMusic.empty()) GTEST_SKIP() << "this navigator plays no music";
  // Bus has a separate track for its second page. The other navigators with music use one address
  // for both pages, so there only the order of requests tells the two loads apart.
  const std::string nextMusic =
      c.name == "Bus" ? "Assets/ProjectSpace/Bus/BundlePacks/Music/BGM/第二幕.mp3" : c.firstMusic;
  Enter();
  auto* audio = OrvoFramework::GameMain::Audio();
  // The clips are not served yet, so the first page's own request has come back without music and
  // the silence below has a known start.
  ASSERT_FALSE(audio->IsBackgroundPlaying());
  shell->assets[c.firstMusic] = engine::audio::AudioClip::Placeholder("first", 30.0);
  shell->assets[nextMusic] = engine::audio::AudioClip::Placeholder("next", 30.0);
  // Set only after Enter, as held loads would keep the first page from ever opening.
  shell->holdLoads = true;

  // On to the next page; its template arrives, its music does not yet.
  c.complete(c.firstPage);
  Navigator()->BtnNextClicked();
  const std::string nextPage = "Assets/KitStub/Page" + std::to_string(c.firstPage + 1) + ".template";
  // The result tells whether such a request was waiting, so this also proves that the move asked
  // for the page.
  ASSERT_TRUE(shell->ReleaseLoad(nextPage));
  Settle();
  ASSERT_EQ(Navigator()->CurrentProcedure, c.firstPage + 1);
  // Back again before that music arrived.
  Navigator()->BtnPreClicked();
  ASSERT_TRUE(shell->ReleaseLoad("Assets/KitStub/Page" + std::to_string(c.firstPage) + ".template"));
  Settle();
  ASSERT_EQ(Navigator()->CurrentProcedure, c.firstPage);

  // The music of the page left arrives first (the oldest request for that address).
  ASSERT_TRUE(shell->ReleaseLoad(nextMusic));
  Settle();
  EXPECT_FALSE(audio->IsBackgroundPlaying()) << "the music of a page already left must stay silent";
  // Lets the remaining requests through, among them the one made on coming back to the first page.
  shell->ReleaseLoads();
  Settle();
  EXPECT_TRUE(audio->IsBackgroundPlaying()) << "the current page's music plays";
}

TEST_P(TaskNavigatorTest, MovesWaitUntilThePageHasArrived) {
  const GameCase& c = GetParam();
  Enter();
  shell->holdLoads = true;
  c.complete(c.firstPage);
  Navigator()->BtnNextClicked();
  // The next page is still loading: a second "next" must not skip it, nor "previous" leave it.
  c.complete(c.firstPage + 1);
  Navigator()->BtnNextClicked();
  Navigator()->BtnPreClicked();
  // The number moves on as soon as next is accepted, before the page exists. It would be one
  // higher if the second press had counted, and back at the first page if previous had.
  EXPECT_EQ(Navigator()->CurrentProcedure, c.firstPage + 1);
  // Cleared before the release so that loads requested from here on, such as the following page,
  // are not held again.
  shell->holdLoads = false;
  shell->ReleaseLoads();
  Settle();
  EXPECT_TRUE(IsOpen(c.firstPage + 1));
  EXPECT_EQ(OpenChapterCount(), 1);
  Navigator()->BtnNextClicked();
  Settle();
  // Once it is there, "next" works again (on the tractor's last page it ends the visit).
  if (c.firstPage + 2 <= 3) {
    // From page 1 this is 1 + 2 = 3. The tractor would reach 2 + 2 = 4, past its last page, so it
    // takes the other branch, where next ends the visit.
    EXPECT_EQ(Navigator()->CurrentProcedure, c.firstPage + 2);
  } else {
    EXPECT_EQ(shell->subTaskOverCalls, 1);
  }
}

// The case name becomes the suffix of each test, so a single configuration can be picked with a
// filter on "Tractor"; the names must stay unique.
INSTANTIATE_TEST_SUITE_P(FiveConfigurations, TaskNavigatorTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<GameCase>& info) { return info.param.name; });

}  // namespace
}  // namespace orvo::kit
