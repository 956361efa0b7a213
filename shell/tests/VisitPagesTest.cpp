// The pages of a sub-game visit: the in-game overlay, the result page with its cool-down and delayed
// entrances, the task-information carousel, the parental gate and the hold-to-copy text.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "services/scenes/SceneManagerOrvo.h"
#include "shell/config/ConfigObjectManager.h"
#include "shell/gamebox/GameBox.h"
#include "shell/gamebox/HubActions.h"
#include "shell/gamebox/OrvoGameManager.h"
#include "shell/language/MultilingualItem.h"
#include "shell/middleware/MiddleWareShellPort.h"
#include "shell/pages/MathQuiz.h"
#include "shell/pages/SubTaskEndUI.h"
#include "shell/pages/SubTaskUI.h"
#include "shell/pages/TaskDisplay.h"
#include "shell/pages/TextCopyExtend.h"
#include "shell/tests/ShellTestSupport.h"

namespace orvo::shell::testing {
namespace {

using services::SceneManagerOrvo;

// Builds the JSON of one scene object. A RectTransform is put first, and `components` and
// `children` are ready-made JSON fragments joined by commas. Node("Home", "") gives {"name":
// "Home", "components": [{"type": "RectTransform"}]}. Names go in unescaped, so they must not
// contain quotes or backslashes.
std::string Node(const std::string& name, const std::string& components, const std::string& children = "") {
  std::string json = R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform"})" +
                     (components.empty() ? "" : ", " + components) + "]";
  if (!children.empty()) json += R"(, "children": [)" + children + "]";
  return json + "}";
}
std::string ButtonNode(const std::string& name) { return Node(name, R"({"type": "Image"}, {"type": "Button"})"); }
// The text starts as "before", so a test can tell a text that a page filled from one it left
// alone. With `translated`, the object also carries a MultilingualItem for the page to give a key
// to.
std::string TextNode(const std::string& name, bool translated = false) {
  return Node(name, std::string(R"({"type": "Text", "text": "before"})") + (translated ? R"(, {"type": "MultilingualItem"})" : ""));
}
// Makes the JSON for a field that points to a component on another object of the template:
// Ref("Home", "Button") gives {"ref": "Home", "component": "Button"}.
std::string Ref(const std::string& path, const std::string& component) {
  return R"({"ref": ")" + path + R"(", "component": ")" + component + R"("})";
}

// Derives a whole sub-game entry from two names and a picture count. Entry("Bus", ..., 3) gets the
// path Assets/ProjectSpace/Bus/Scenes/BusEntrance.engine, the key SubTaskInfo_Bus and the sprites
// Bus0, Bus1 and Bus2 with the captions "caption 0" to "caption 2".
SubTaskData Entry(const std::string& en, const std::string& name, int pictures) {
  SubTaskData data;
  data.SubTaskName_en = en;
  data.SubTaskName = name;
  data.SubTaskInfo = name + "的介绍";
  data.SubTaskPath = "Assets/ProjectSpace/" + en + "/Scenes/" + en + "Entrance.engine";
  data.SubTaskInfoTranslateID = "SubTaskInfo_" + en;
  for (int i = 0; i < pictures; ++i) {
    // Each picture is a separate sprite object, because the carousel tests find the picture on
    // show by comparing pointers.
    auto sprite = std::make_shared<engine::ui::Sprite>();
    sprite->name = en + std::to_string(i);
    data.Images.push_back({sprite, "caption " + std::to_string(i)});
  }
  return data;
}

// A hub whose actions are written down, with the hub's game manager and its configuration objects.
class VisitPages : public ShellContentTest {
 protected:
  // Every action that HubActions offers here is replaced by one that writes a line to the journal,
  // so a test can compare the exact steps and their order without loading scenes or opening real
  // pages.
  void SetUp() override {
    ShellContentTest::SetUp();
    GameBox::Instance().BoxLevelModel.SetExitSubLevel();
    manager = world.CreateWith<OrvoGameManager>("GameManager");
    config = world.CreateWith<ConfigObjectManager>("ConfigObjectManager");
    manager->configObjectManager = config;
    // The picture counts 3, 2 and 0 matter to the carousel tests: Bus fits three toggles, and the
    // last entry stands for a project with no pictures at all.
    config->subTaskDataList = {Entry("Bus", "校车司机", 3), Entry("Graph", "平面图形", 2),
                               Entry("HarwickGoodStory", "绘本", 0)};
    HubActions actions;
    actions.closeBGM = [this] { journal.push_back("closeBGM"); };
    // Reports every page as closed. The pages in these tests are built straight from JSON and are
    // not opened through a form manager.
    actions.isPageOpen = [](const std::string&) { return false; };
    actions.closePage = [this](const std::string& page) { journal.push_back("close " + page); };
    // The two ways of opening a page leave different lines: "open X(argument)" here and plain
    // "open X" from the action without an argument. The overlay test relies on that difference.
    actions.openPage = [this](const std::string& page, const std::string& argument) {
      journal.push_back("open " + page + "(" + argument + ")");
    };
    actions.openPageWithoutArgument = [this](const std::string& page) { journal.push_back("open " + page); };
    actions.closeAllPages = [this] { journal.push_back("close all"); };
    actions.unloadActiveScene = [this] { journal.push_back("unload active"); };
    actions.openSubTask = [this](const std::string& name, const std::string& path) {
      journal.push_back("openSubTask " + name + " " + path);
      // Read at the time of the call, so a test can set openerAccepts to false after SetUp has
      // installed the actions.
      return openerAccepts;
    };
    actions.recordScene = [this](const std::string& path, bool load) {
      // The flag decides the word: "load" when the scene is also to be loaded, "record" when it is
      // only noted.
      journal.push_back(std::string(load ? "load " : "record ") + path);
    };
    actions.makeDefaultPackage = [this](const std::string& name) { journal.push_back("default " + name); };
    HubActions::Install(std::move(actions));
  }
  // Time scale, actions, visit handlers and the current sub-game are all shared by the process.
  // They are put back here, so that a paused clock or an action pointing to this fixture does not
  // reach the next test.
  void TearDown() override {
    engine::Time::SetTimeScale(1);
    HubActions::Install({});
    Dox44::PMiddleWare::MiddleWareShellPort::SetVisitHandlers({});
    GameBox::Instance().BoxLevelModel.SetExitSubLevel();
    ShellContentTest::TearDown();
  }

  // Builds the page from JSON and then calls OnInit and OnOpen itself, in that order, in place of
  // the form manager. The argument is what the opener of the page would pass.
  template <class Page>
  Page* Open(const std::string& json, const std::any& argument) {
    auto* page = world.FromJson(json)->GetComponent<Page>();
    page->OnInit(std::any{});
    page->OnOpen(argument);
    return page;
  }
  SubTaskUI* Overlay(const std::any& argument) {
    return Open<SubTaskUI>(Node("subTaskMain",
                                R"({"type": "SubTaskUI", "BackHomeBtn": )" + Ref("Home", "Button") +
                                    R"(, "TaskInfoBtn": )" + Ref("Info", "Button") + "}",
                                ButtonNode("Home") + "," + ButtonNode("Info")),
                           argument);
  }
  // The three entrances are three different cases: Graph has a button and a project, Nope has a
  // button but no project of that name, and Label has no button. Name and Info carry a
  // MultilingualItem, so the translation keys can be checked.
  SubTaskEndUI* Result(const std::any& argument) {
    return Open<SubTaskEndUI>(
        Node("result",
             R"({"type": "SubTaskEndUI", "BackHomeBtn": )" + Ref("Home", "Button") + R"(, "PlayAgainBtn": )" +
                 Ref("Again", "Button") + R"(, "m_TaskNameText": )" + Ref("Name", "Text") + R"(, "m_TaskInfoText": )" +
                 Ref("Info", "Text") +
                 R"(, "subLevelEntrance": [{"ref": "Entrances/Graph"}, {"ref": "Entrances/Nope"}, {"ref": "Entrances/Label"}]})",
             ButtonNode("Home") + "," + ButtonNode("Again") + "," + TextNode("Name", true) + "," + TextNode("Info", true) +
                 "," + Node("Entrances", "", ButtonNode("Graph") + "," + ButtonNode("Nope") + "," + TextNode("Label"))),
        argument);
  }
  // Returns null for an entrance without a button, such as Label.
  static engine::ui::Button* Entrance(SubTaskEndUI* page, const std::string& name) {
    return page->transform().Find("Entrances/" + name)->object().GetComponent<engine::ui::Button>();
  }
  // The journal from the first time the opener was asked.
  std::vector<std::string> FromOpen() const {
    auto it = std::find_if(journal.begin(), journal.end(), [](const std::string& line) { return line.rfind("unload", 0) == 0; });
    return {it, journal.end()};
  }

  OrvoGameManager* manager = nullptr;
  ConfigObjectManager* config = nullptr;
  bool openerAccepts = true;
  std::vector<std::string> journal;
};

// The journal of a complete way home, compared as a whole: pages closed, the main package made the
// default again, and the home scene loaded, not just recorded.
const std::vector<std::string> kHomeSteps{"close all", "default MainPackage",
                                          std::string("load ") + SceneManagerOrvo::HomeScene};

TEST_F(VisitPages, TheOverlayKeepsATextArgumentForItsInfoButtonAndWarnsOfAnyOther) {
  struct Case {
    std::any argument;
    std::string opens;
    bool warns;
  };
  // The argument is wrapped as std::string on purpose, since a std::any made from a bare literal
  // would hold a const char* and not a string. The number 7 and the empty value stand for
  // arguments of the wrong type and for no argument.
  const Case cases[] = {
      {std::string("Graph"), "open subTaskMain_TaskInfo(Graph)", false},
      {7, "open subTaskMain_TaskInfo", true},
      {std::any{}, "open subTaskMain_TaskInfo", true},
  };
  // A single overlay is used for all cases. If it kept its old name, the second case would journal
  // "open subTaskMain_TaskInfo(Graph)" instead of the line without an argument.
  SubTaskUI* overlay = Overlay(std::string("Bus"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opens);
    // Log and journal are cleared for each case, since a warning left from the case before would
    // hide a missing or an extra one.
    world.log().Clear();
    journal.clear();
    overlay->OnOpen(c.argument);  // a reopened page forgets the earlier sub-game
    overlay->TaskInfoBtn->Press();
    EXPECT_EQ(journal, std::vector<std::string>{c.opens});
    EXPECT_EQ(world.log().Contains("SubTaskUI.OnOpen: userData 不是 string 类型"), c.warns);
  }
}

TEST_F(VisitPages, BackButtonsGoHomeOnlyInsideASubGame) {
  SubTaskUI* overlay = Overlay(std::string("Bus"));
  SubTaskEndUI* result = Result(std::string("Bus"));
  Dox44::PMiddleWare::MiddleWareShellPort port;
  manager->HandleAwake();  // installs the sub-games' home button
  struct Way {
    const char* name;
    std::function<void()> tap;
  };
  // Three different buttons have to lead to the same steps: the two pages' own buttons and the one
  // that a sub-game reaches through the port.
  const Way ways[] = {{"overlay", [&] { overlay->BackHomeBtn->Press(); }},
                      {"result", [&] { result->BackHomeBtn->Press(); }},
                      {"sub-game's home button", [&] { port.ClickBackHomeEntry(); }}};
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    journal.clear();
    // Each way is tried twice. Outside a sub-game the tap must do nothing; after SetEnterSubLevel
    // the same tap must take all the home steps and also leave the sub-game.
    GameBox::Instance().BoxLevelModel.SetExitSubLevel();
    way.tap();
    EXPECT_TRUE(journal.empty());
    GameBox::Instance().BoxLevelModel.SetEnterSubLevel({"校车司机", "Bus", "path"});
    way.tap();
    EXPECT_EQ(journal, kHomeSteps);
    EXPECT_FALSE(GameBox::Instance().BoxLevelModel.IsInSubLevel());
  }
}

TEST_F(VisitPages, TheResultShowsTheFinishedSubGameWithItsTranslationKeys) {
  SubTaskEndUI* result = Result(std::string("Graph"));
  // The texts follow the language; with no translation table loaded each shows its key.
  EXPECT_EQ(result->m_TaskNameText->text, "平面图形");
  // The entry's own introduction is "平面图形的介绍", so seeing the key here shows that the text went
  // through the translation item. For the name, the key is the displayed name itself.
  EXPECT_EQ(result->m_TaskInfoText->text, "SubTaskInfo_Graph");
  EXPECT_EQ(result->m_TaskNameText->object().GetComponent<MultilingualItem>()->TranslateID, "平面图形");
  EXPECT_EQ(result->m_TaskInfoText->object().GetComponent<MultilingualItem>()->TranslateID, "SubTaskInfo_Graph");
  EXPECT_TRUE(world.log().Contains("[page] result open: Graph"));
  // The entrance without a button is skipped with a warning.
  EXPECT_TRUE(world.log().Contains("入口 Label 上未找到 Button 组件！"));
}

TEST_F(VisitPages, ContentThatCannotBeFoundLeavesTheTextsAsTheyWere) {
  struct Case {
    const char* name;
    std::function<void()> breakIt;
    std::string error;
  };
  // The damage adds up, since nothing is restored between cases: in the third the list is still
  // empty and the manager has lost its configuration object too. The expected message then names
  // the missing object, not the empty list.
  const Case cases[] = {
      {"Unknown", [] {}, "找不到子任务：Unknown"},
      {"Bus", [this] { config->subTaskDataList.clear(); }, "SubTaskData 列表为空！"},
      {"Bus", [this] { manager->configObjectManager = nullptr; }, "ConfigObjectManager.Instance 未初始化！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    c.breakIt();
    world.log().Clear();
    SubTaskEndUI* result = Result(std::string(c.name));
    TaskDisplay* info = Open<TaskDisplay>(Node("info", R"({"type": "TaskDisplay", "m_TaskNameText": )" +
                                                           Ref("Name", "Text") + "}",
                                              TextNode("Name")),
                                          std::string(c.name));
    EXPECT_EQ(result->m_TaskNameText->text, "before");
    EXPECT_EQ(result->m_TaskInfoText->text, "before");
    EXPECT_EQ(info->m_TaskNameText->text, "before");
    // Two, because the result page and the information page each look up the sub-game and each log
    // the error once.
    EXPECT_EQ(world.log().Count(c.error), 2u);
  }
}

// Taps on the result's entrances are counted in real time, so the cool-down runs while the game is paused.
TEST_F(VisitPages, EntranceTapsPassTheCoolDownInRealTimeAndAnUnknownNameRestartsIt) {
  SubTaskEndUI* result = Result(std::string("Bus"));
  engine::Time::SetTimeScale(0);
  // RunFor still moves real time while the time scale is 0, so this wait gets past the start-up
  // cool-down although game time stands still.
  world.RunFor(6);  // past the cool-down that counts from start-up
  struct Tap {
    double after;  // seconds after the previous tap
    const char* entrance;
    bool accepted;
  };
  // The taps fall at 0, 4.9, 5.1, 10.0 and 10.2 seconds. The refused tap at 4.9 does not restart
  // the cool-down, or the one at 5.1 would be refused too. The tap at 10.0 is refused because
  // Nope, although it has no project, restarted the count at 5.1; at 10.2 another 5.1 seconds have
  // passed.
  const Tap taps[] = {{0, "Graph", true}, {4.9, "Graph", false}, {0.2, "Nope", true},  // 5.1 s after the first
                      {4.9, "Graph", false}, {0.2, "Graph", true}};
  for (const Tap& tap : taps) {
    SCOPED_TRACE(std::string(tap.entrance) + " after " + std::to_string(tap.after));
    world.RunFor(tap.after);
    world.log().Clear();
    Entrance(result, tap.entrance)->Press();
    // A tap leads to one of two log lines, so both are checked: the cool-down line for a refused
    // tap and the entrance line for an accepted one.
    EXPECT_EQ(world.log().Contains("点击过快，冷却中"), !tap.accepted);
    EXPECT_EQ(world.log().Contains(std::string("点击了入口按钮：") + tap.entrance), tap.accepted);
  }
  // The enter steps wait 1.5 s of game time: nothing while paused.
  world.RunFor(3);
  // Graph was accepted twice by now, yet neither entry has gone through, because the delay counts
  // game time and the cool-down real time.
  EXPECT_TRUE(journal.empty());
}

TEST_F(VisitPages, AnAcceptedEntranceOpensItsProject1Point5SecondsLaterAsTheHubDoes) {
  SubTaskEndUI* result = Result(std::string("Bus"));
  world.RunFor(6);
  Entrance(result, "Graph")->Press();
  // 1.4 seconds is just short of the delay, and the 0.2 seconds below bring the total to 1.6, just
  // past it. Together they pin the delay from both sides.
  world.RunFor(1.4);
  EXPECT_TRUE(journal.empty());
  world.RunFor(0.2);
  const std::string path = "Assets/ProjectSpace/Graph/Scenes/GraphEntrance.engine";
  // The old scene and the pages go before the opener is asked. Music, overlay and scene record
  // follow only once it has accepted; the test with a refusing opener shows the list ending after
  // the third step.
  EXPECT_EQ(journal, (std::vector<std::string>{"unload active", "close all", "openSubTask Graph " + path, "closeBGM",
                                               "open subTaskMain(Graph)", "record " + path}));
  EXPECT_EQ(manager->curSubTaskName, "平面图形");
  EXPECT_TRUE(world.log().Contains("Click entrance : Graph --frame: "));
  EXPECT_EQ(GameBox::Instance().BoxLevelModel.CurrentSubLevel, (OrvolandMergeSubLevelData{"平面图形", "Graph", path}));
}

TEST_F(VisitPages, ARefusedOpenerKeepsTheHubFromEnteringTheProject) {
  openerAccepts = false;
  // Play again takes the name and the path from the manager, not from the page's argument, so both
  // have to be set before the press.
  manager->curSubTaskEnName = "Bus";
  manager->curSubTaskEntranceScenePath = "bus/path";
  Result(std::string("Bus"))->PlayAgainBtn->Press();
  // A refusal comes after the old scene was unloaded and the pages were closed. Those steps are
  // not undone, but no overlay opens, nothing is recorded and the hub does not count as being
  // inside a sub-game.
  EXPECT_EQ(journal, (std::vector<std::string>{"unload active", "close all", "openSubTask Bus bus/path"}));
  EXPECT_FALSE(GameBox::Instance().BoxLevelModel.IsInSubLevel());
}

TEST_F(VisitPages, WithoutASubGameOpenerNothingIsEntered) {
  HubActions::Install({});  // the defaults, with no opener in the process
  // With the default actions and no opener, OpenProject reports false and logs an error naming the
  // project, and the hub's state stays outside a sub-game.
  EXPECT_FALSE(OpenProject({"平面图形", "Graph", "path"}));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "No sub-game opener is installed; Graph is not opened"));
  EXPECT_FALSE(GameBox::Instance().BoxLevelModel.IsInSubLevel());
}

TEST_F(VisitPages, PlayAgainReentersTheCurrentSubTaskAtOnceUnderItsEnglishName) {
  manager->curSubTaskName = "校车司机";
  manager->curSubTaskEnName = "Bus";
  manager->curSubTaskEntranceScenePath = "bus/path";
  Result(std::string("Bus"))->PlayAgainBtn->Press();
  // No time is run between the press and this check, so the whole sequence has to happen inside
  // Press, unlike an entrance tap with its 1.5 second delay.
  EXPECT_EQ(journal, (std::vector<std::string>{"unload active", "close all", "openSubTask Bus bus/path", "closeBGM",
                                               "open subTaskMain(Bus)", "record bus/path"}));
  // The display name set above is overwritten with the English one. After an entrance tap the same
  // field holds the display name instead, so code that reads it has to expect either.
  EXPECT_EQ(manager->curSubTaskName, "Bus");
}

TEST_F(VisitPages, AnEntranceTapIsDroppedWhenThePageClosesDuringItsDelay) {
  SubTaskEndUI* result = Result(std::string("Bus"));
  world.RunFor(6);
  Entrance(result, "Graph")->Press();
  // Half a second is well inside the 1.5 second delay, so the entry is still pending when the page
  // closes.
  world.RunFor(0.5);
  result->OnClose(false, std::any{});  // home or play again closed every page meanwhile
  // Altogether 2.5 seconds since the tap, long enough for the entry to have happened had it not
  // been dropped.
  world.RunFor(2);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(world.log().Contains("Entrance Graph dropped"));
}

class Carousel : public VisitPages {
 protected:
  // Short frames keep each step within a few hundredths of its second.
  void SetUp() override {
    VisitPages::SetUp();
    // The checks lie 0.1 seconds before and after each step, for example at 2.9 and 3.1, so a
    // frame has to be much shorter than that.
    world.SetDt(0.01);
  }
  // Builds an information page with the given number of toggles, named T0, T1 and so on,
  // independent of how many pictures the sub-game has. That lets a test set up a mismatch.
  TaskDisplay* OpenInfo(int toggleCount, const std::string& name = "Bus") {
    std::string refs, nodes;
    for (int i = 0; i < toggleCount; ++i) {
      refs += (i ? ", " : "") + Ref("T" + std::to_string(i), "Toggle");
      // Every toggle node starts with a comma, since the list is appended after the four fixed
      // children. With no toggles it stays empty and the JSON is still valid.
      nodes += "," + Node("T" + std::to_string(i), R"({"type": "Image"}, {"type": "Toggle"})");
    }
    return Open<TaskDisplay>(Node("info",
                                  R"({"type": "TaskDisplay", "toggles": [)" + refs + R"(], "displayImage": )" +
                                      Ref("Picture", "Image") + R"(, "m_ImageInfoText": )" + Ref("Caption", "Text") +
                                      R"(, "m_TaskNameText": )" + Ref("Name", "Text") + R"(, "m_TaskInfoText": )" +
                                      Ref("Info", "Text") + "}",
                                  Node("Picture", R"({"type": "Image"})") + "," + TextNode("Caption") + "," +
                                      TextNode("Name") + "," + TextNode("Info") + nodes),
                             std::string(name));
  }
  // The picture on show: its index, checked against the sprite, the caption and the toggles.
  int Shown(TaskDisplay* page) {
    // Finds the picture by its sprite pointer and requires the caption to match and exactly the
    // toggle of the same index to be on. Returns -1 when the image shows none of the page's
    // pictures.
    const auto& sprite = page->displayImage->sprite;
    for (size_t i = 0; i < page->imageInfos.size(); ++i) {
      if (page->imageInfos[i].image != sprite) continue;
      EXPECT_EQ(page->m_ImageInfoText->text, page->imageInfos[i].content);
      for (size_t k = 0; k < page->toggles.size(); ++k) EXPECT_EQ(page->toggles[k]->isOn(), k == i) << k;
      return static_cast<int>(i);
    }
    return -1;
  }
  // Runs to `seconds` after the page opened.
  void RunTo(double seconds) { world.RunFor(seconds - (engine::Time::timeAsDouble() - opened)); }

  double opened = 0;
};

TEST_F(Carousel, StepsAtThreeNineAndFifteenSecondsAndATapPostponesTheNext) {
  struct Check {
    double at;
    int shown;
  };
  struct Case {
    const char* name;
    double tapAt;  // 0: no tap
    std::vector<Check> checks;
  };
  // The first picture stays for 3 seconds and each later one for 6, so the steps come at 3, 9 and
  // 15, where picture 2 wraps round to 0. A tap starts the 6 seconds afresh: picture 2 chosen at 4
  // seconds stays until 10, so it is still there at 9.9 and has wrapped to 0 at 10.1.
  const Case cases[] = {
      {"untouched", 0, {{0, 0}, {2.9, 0}, {3.1, 1}, {8.9, 1}, {9.1, 2}, {14.9, 2}, {15.1, 0}}},
      {"toggle 2 at 4 s", 4, {{3.1, 1}, {4.0, 2}, {9.9, 2}, {10.1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken just before the page is made, because all times of the case are counted from here.
    opened = engine::Time::timeAsDouble();
    TaskDisplay* page = OpenInfo(3);
    EXPECT_EQ(page->m_TaskNameText->text, "校车司机");
    for (const Check& check : c.checks) {
      SCOPED_TRACE(check.at);
      // Picks the one check that falls on the tap itself. With a tap at 4, the check at 4.0
      // qualifies, while 3.1 is too early and 9.9 is more than 0.05 seconds later. The picture is
      // then checked with no frame in between, so the tap has to take effect at once.
      if (c.tapAt > 0 && check.at >= c.tapAt && check.at - c.tapAt < 0.05) {
        RunTo(c.tapAt);
        page->toggles[2]->SetIsOn(true);
      } else {
        RunTo(check.at);
      }
      EXPECT_EQ(Shown(page), check.shown);
    }
    // A hidden page stops its carousel.
    page->OnClose(false, std::any{});
    const int last = page->currentIndex;
    // Seven seconds are longer than the 6 between two steps, so a carousel still running would
    // have moved on.
    world.RunFor(7);
    EXPECT_EQ(page->currentIndex, last);
  }
}

TEST_F(Carousel, AMismatchOfTogglesAndPicturesFillsTheTextsButStartsNoCarousel) {
  struct Case {
    const char* name;
    int toggles;
    std::vector<std::string> warnings;
  };
  // Bus has three pictures, so two toggles or none is a mismatch and gives two warnings; with no
  // toggles the message leaves their number out. A project without pictures gets a different,
  // single warning even though its counts agree at 0.
  const Case cases[] = {
      {"Bus", 2, {"Toggle 数量和图片数量不一致，Toggle:2 图片:3", "Toggle 数量应与图片数量一致！"}},
      {"Bus", 0, {"Toggle 数量和图片数量不一致，Toggle: 图片:3", "Toggle 数量应与图片数量一致！"}},
      {"HarwickGoodStory", 0, {"没有任务图片数据！"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.toggles));
    world.log().Clear();
    TaskDisplay* page = OpenInfo(c.toggles, c.name);
    // Name and introduction are filled in spite of the mismatch; it is only the carousel that has
    // to stay off.
    EXPECT_NE(page->m_TaskNameText->text, "before");
    EXPECT_NE(page->m_TaskInfoText->text, "before");
    for (const std::string& warning : c.warnings) EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, warning)) << warning;
    // Four seconds go past the first step at 3, so an index still at 0 means that no carousel was
    // started, and the empty sprite that not even the first picture was set.
    world.RunFor(4);
    EXPECT_EQ(page->displayImage->sprite, nullptr);
    EXPECT_EQ(page->currentIndex, 0);
  }
}

class Gate : public engine::testing::WorldTest {
 protected:
  // Builds a gate with a question text and the given number of buttons, each with its number in a
  // child text. The first question is already there when this returns, since the tests check it
  // without asking for one.
  MathQuiz* Make(int buttons) {
    std::string refs, nodes;
    for (int i = 0; i < buttons; ++i) {
      refs += (i ? ", " : "") + Ref("B" + std::to_string(i), "Button");
      nodes += "," + Node("B" + std::to_string(i), R"({"type": "Image"}, {"type": "Button"})", TextNode("Label"));
    }
    auto* quiz = world
                     .FromJson(Node("Gate", R"({"type": "MathQuiz", "questionText": )" + Ref("Question", "Text") +
                                                R"(, "answerButtons": [)" + refs + "]}",
                                    TextNode("Question") + nodes))
                     ->GetComponent<MathQuiz>();
    return quiz;
  }
  // Reads the numbers from the visible buttons and passes over hidden ones, which carry no answer.
  // A label that is not a number makes std::stoi throw, which also fails the test.
  static std::vector<int> Numbers(MathQuiz* quiz) {
    std::vector<int> numbers;
    for (const auto& button : quiz->answerButtons)
      if (button->object().activeSelf())
        numbers.push_back(std::stoi(button->object().GetComponentInChildren<engine::ui::Text>()->text));
    return numbers;
  }
  // Distinct numbers in 0..20, exactly one of them the sum, which the question names.
  static void ExpectSound(MathQuiz* quiz, size_t count) {
    const std::vector<int> numbers = Numbers(quiz);
    ASSERT_EQ(numbers.size(), count);
    EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), count);
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), quiz->correctAnswer), 1);
    for (int n : numbers) EXPECT_TRUE(n >= 0 && n <= 20) << n;
    const std::string& question = quiz->questionText->text;
    const auto plus = question.find('+');
    ASSERT_NE(plus, std::string::npos) << question;
    EXPECT_EQ(question.substr(question.size() - 2), "=?");
    // For "3+4=?" the plus is at index 1, so the first part is "3" and the second "4=?". std::stoi
    // stops at the first character that is no digit and gives 4.
    const int a = std::stoi(question.substr(0, plus));
    const int b = std::stoi(question.substr(plus + 1));
    EXPECT_TRUE(a >= 0 && a <= 9) << question;
    EXPECT_EQ(a + b, quiz->correctAnswer);
    // The sum stays within 10, although the wrong numbers on the buttons may go up to 20.
    EXPECT_LE(quiz->correctAnswer, 10);
  }
  // Presses the first button whose being right or wrong matches `right`. It returns straight after
  // the press, because a wrong answer brings a new question and the remaining labels would then
  // belong to that one.
  static void Tap(MathQuiz* quiz, bool right) {
    for (const auto& button : quiz->answerButtons) {
      const int n = std::stoi(button->object().GetComponentInChildren<engine::ui::Text>()->text);
      if ((n == quiz->correctAnswer) == right) {
        button->Press();
        return;
      }
    }
    FAIL() << "no such answer";
  }
};

TEST_F(Gate, EveryQuestionShowsDistinctNumbersWithOneRightAnswerForOneToTwentyOneButtons) {
  // 1 and 21 are the limits: a single button has to carry the right answer, and 21 buttons use up
  // every number from 0 to 20.
  for (int buttons : {1, 4, 21}) {
    SCOPED_TRACE(buttons);
    // A fixed seed for each button count makes a failing question come up again in the next run.
    engine::Random::InitState(static_cast<uint64_t>(buttons));
    MathQuiz* quiz = Make(buttons);
    for (int question = 0; question < 40; ++question) {
      ExpectSound(quiz, static_cast<size_t>(buttons));
      quiz->GenerateNewQuestion();
    }
  }
}

TEST_F(Gate, MoreButtonsThanNumbersIsATemplateErrorAndTheExtraOnesStayHidden) {
  MathQuiz* quiz = Make(23);
  // 21 distinct numbers exist, so of 23 buttons the last two, at index 21 and 22, get none and are
  // hidden.
  ExpectSound(quiz, 21);
  EXPECT_FALSE(quiz->answerButtons[21]->object().activeSelf());
  EXPECT_FALSE(quiz->answerButtons[22]->object().activeSelf());
  EXPECT_EQ(world.log().Count("MathQuiz: the template has 23 answer buttons"), 1u);
}

TEST_F(Gate, AWrongTapAsksAgainAndARightOneHidesTheGateAndShowsTheTarget) {
  MathQuiz* quiz = Make(4);
  engine::SceneObject* panel = world.Create("UserCenter");
  panel->SetActive(false);
  std::vector<std::string> shown;
  quiz->SetTarget(panel);
  // The gate hands the object given to SetTarget to this callback. Recording its name shows when
  // the callback ran and for which object.
  quiz->onCorrectAnswered = [&](engine::SceneObject* target) {
    shown.push_back(target->name());
    target->SetActive(true);
  };
  for (int attempt = 0; attempt < 5; ++attempt) {
    const std::string before = quiz->questionText->text;
    // A wrong tap has to keep the gate open and leave a question that is still valid, which is why
    // the full check is repeated after each of the five attempts.
    Tap(quiz, false);
    EXPECT_FALSE(quiz->IsCorrect());
    EXPECT_TRUE(quiz->object().activeSelf());
    ExpectSound(quiz, 4);
  }
  EXPECT_EQ(world.log().Count("❌ 答错了！"), 5u);
  EXPECT_TRUE(shown.empty());
  Tap(quiz, true);
  EXPECT_TRUE(quiz->IsCorrect());
  EXPECT_FALSE(quiz->object().activeSelf());
  EXPECT_EQ(shown, std::vector<std::string>{"UserCenter"});
  EXPECT_TRUE(panel->activeSelf());
  // Shown again: unanswered, with a fresh question.
  quiz->object().SetActive(true);
  EXPECT_FALSE(quiz->IsCorrect());
  ExpectSound(quiz, 4);
  // Closing hides the gate without an answer. The list still has its one entry from before, so the
  // callback did not run again and the target cannot be reached by closing.
  quiz->OnCloseButtonClicked();
  EXPECT_FALSE(quiz->object().activeSelf());
  EXPECT_EQ(shown.size(), 1u);
}

class HoldToCopy : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    // The clipboard belongs to the platform and not to the world, so a text copied by an earlier
    // test is cleared first.
    engine::platform::Platform::SetClipboardText("");
    text = world.CreateWith<TextCopyExtend>("Code");
    text->copyString = "ORVO-1234";
  }
  // One complete press: pointer down, the given time of running frames, pointer up.
  void Hold(double seconds) {
    engine::ui::PointerEventData data;
    text->OnPointerDown(data);
    world.RunFor(seconds);
    text->OnPointerUp(data);
  }
  TextCopyExtend* text = nullptr;
};

TEST_F(HoldToCopy, OneSecondCopiesOnceAndShorterHoldsCopyNothing) {
  // Two holds of 0.9 seconds add up to 1.8, so a timer that was not reset on release would copy
  // during the second one.
  Hold(0.9);
  world.Step();
  Hold(0.9);
  EXPECT_EQ(engine::platform::Platform::ClipboardText(), "");
  EXPECT_EQ(world.log().Count("[ui] copied"), 0u);
  // Exactly one second is already enough, so together with the 0.9 second holds this fixes where
  // the limit lies.
  Hold(1.0);
  EXPECT_EQ(engine::platform::Platform::ClipboardText(), "ORVO-1234");
  EXPECT_EQ(world.log().Count("[ui] copied"), 1u);
  EXPECT_EQ(world.log().Count("复制成功，快去粘贴吧！"), 1u);  // the toast, or its line without a toast page
  EXPECT_FALSE(world.log().Contains("ORVO-1234")) << "the copied text is never logged";
  Hold(3.0);  // one copy per hold, however long
  // Two in all: one from the hold before and one from this hold, though it lasted three times the
  // needed second.
  EXPECT_EQ(world.log().Count("[ui] copied"), 2u);
}

}  // namespace
}  // namespace orvo::shell::testing
