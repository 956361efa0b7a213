// The download page on the manual clock: the four bands of its bar, the download and scene shares, the
// size in the log, the message boxes in both languages with their retries, going home, and boxes that
// stack and are reused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/scenes/SceneManagerOrvo.h"
#include "services/ui/forms/UIForm.h"
#include "shell/gamebox/GameBox.h"
#include "shell/gamebox/HubActions.h"
#include "shell/language/LanguageastrDataObj.h"
#include "shell/tests/ShellTestSupport.h"
#include "shell/tests/VisitTestSupport.h"

namespace orvo::shell::testing {
namespace {

using UI::Framework::UIManager;
using State = DownloadProgress::LoadState;
using P = PatchEventDefine;

// Gives each test a download page inside a test world, with hub actions that write to a journal
// and a recorder for the requests the page sends. Tests must call Open first, because the reading
// helpers go through the page pointer it sets.
class DownloadPageTest : public ShellContentTest {
 protected:
  // The base set-up comes first because the steps below use its world. The page's file is written
  // before the package that holds it is started, and the recorder is made last, once the event
  // module is running.
  void SetUp() override {
    ShellContentTest::SetUp();
    UI::Framework::ResourceManager::ReleaseAllAssets();
    EventModule::Initialize();
    WritePackageFile("MainPackage", kDownloadPage, DownloadPageJson());
    StartSourcePackage("MainPackage");
    manager = world.CreateWith<UIManager>("UIRoot");
    manager->SetPortrait(DownloadPageTable());
    GameBox::Instance().BoxLevelModel.SetExitSubLevel();
    HubActions actions;
    // Left out of the journal on purpose, so tests can compare the whole journal with just the
    // package and scene steps.
    actions.closeBGM = [] {};
    actions.recordScene = [this](const std::string& path, bool load) {
      journal.push_back(std::string(load ? "load " : "record ") + path);
    };
    actions.makeDefaultPackage = [this](const std::string& name) { journal.push_back("default " + name); };
    HubActions::Install(std::move(actions));
    recorder = std::make_unique<RequestRecorder>();
  }
  // Undoes SetUp: the recorder goes before the event module it was made on, and the hub actions
  // are emptied because their lambdas hold a pointer to this fixture.
  void TearDown() override {
    recorder.reset();
    HubActions::Install({});
    GameBox::Instance().BoxLevelModel.SetExitSubLevel();
    EventModule::Destroy();
    UI::Framework::ResourceManager::ReleaseAllAssets();
    ShellContentTest::TearDown();
  }

  // Opens the page through the form table and runs the world until it appears, for at most 2
  // seconds. On failure it returns null, so callers assert on the result before they touch the
  // page.
  DownloadUI* Open() {
    manager->OpenUIForm(manager->Portrait()->download, std::any{});
    EXPECT_TRUE(world.RunUntil([] { return OpenDownloadPage() != nullptr; }, 2.0));
    page = OpenDownloadPage();
    // Read only once the page is there, so time spent opening it is not counted as page time.
    openedAt = engine::Time::timeAsDouble();
    return page;
  }
  float Bar() const { return page->downloadProgress->Value(); }
  State PageState() const { return page->downloadProgress->CurrentState(); }
  std::string StateText() const { return page->downloadProgress->stateText->text; }
  std::string Percent() const { return page->downloadProgress->progressText->text; }
  bool PageOpen() const { return manager->HasUIForm(kDownloadPage); }
  // Runs until `seconds` after the page opened.
  void RunToPageTime(double seconds) {
    while (engine::Time::timeAsDouble() - openedAt < seconds - 1e-6) world.Step();
  }
  // Keeps the page's own box order, on which the stacking test relies. The shared pointers let a
  // test go on reading a box after it has been hidden.
  std::vector<std::shared_ptr<DownloadUI::MessageBox>> ShownBoxes() const {
    std::vector<std::shared_ptr<DownloadUI::MessageBox>> shown;
    for (const auto& box : page->MessageBoxes())
      if (box->ActiveSelf()) shown.push_back(box);
    return shown;
  }
  static std::string BoxText(const DownloadUI::MessageBox& box) { return box.content->text; }
  // Tests call this with the page already open and then send a message, so the language has to be
  // looked up when a text is made, not when the page opens.
  void UseEnglish() {
    auto* language = world.CreateWith<LanguageastrDataObj>("LanguageManager");
    language->languageType = LanguageType::EN;
  }

  UIManager* manager = nullptr;
  DownloadUI* page = nullptr;
  double openedAt = 0;
  std::vector<std::string> journal;
  std::unique_ptr<RequestRecorder> recorder;
};

// Walks one page through a whole update. The first two bands are driven by time alone, the later
// ones by time and by messages, and each message sets the bar from its own share.
TEST_F(DownloadPageTest, BandsFollowTheStatesThenTheSharesAndTheFullBarClosesThePage) {
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(PageState(), State::Initializing);
  EXPECT_EQ(StateText(), "初始化中...");
  // Initialising: 0 to 0.2 over 2 s; checking: 0.2 to 0.4 over 2 s.
  struct Sample {
    double at;
    float value;
    State state;
  };
  // Both bands move 0.1 a second. At 2.5 s the page is 0.5 s into checking, a quarter of that
  // band, so the bar is 0.2 + 0.25 * 0.2 = 0.25.
  const Sample samples[] = {{1.0, 0.1f, State::Initializing}, {2.5, 0.25f, State::Checking},
                            {3.0, 0.3f, State::Checking}};
  for (const auto& s : samples) {
    RunToPageTime(s.at);
    // The clock stops on the first step at or after the wanted time. At 0.1 a second, the
    // tolerance of 0.006 allows for 0.06 s of overshoot.
    EXPECT_NEAR(Bar(), s.value, 0.006) << "at " << s.at;
    EXPECT_EQ(PageState(), s.state) << "at " << s.at;
  }
  EXPECT_EQ(StateText(), "检查更新中...");
  // Checking ends in Downloading, whose band routine ends at once at the band's end.
  RunToPageTime(4.2);
  EXPECT_EQ(PageState(), State::Downloading);
  EXPECT_EQ(StateText(), "下载中...");
  // With no file reported yet the bar already stands at the end of the 0.4 to 0.8 band; the first
  // progress message below pulls it back.
  EXPECT_FLOAT_EQ(Bar(), 0.8f);

  // The download share: a total of 0 counts as 1; then one file of four.
  P::DownloadProgressUpdate::SendEventMessage(0, 0, 0, 0);
  // The share is 0 / 1 = 0, so the bar drops to the start of the band instead of dividing by zero.
  EXPECT_FLOAT_EQ(Bar(), 0.4f);
  EXPECT_EQ(Percent(), "40%");
  // The arguments are total count, current count, total bytes, current bytes. One file of four
  // gives 0.4 + 0.25 * 0.4 = 0.5, and 524288 bytes are shown as 0.5MB.
  P::DownloadProgressUpdate::SendEventMessage(4, 1, 2097152, 524288);
  EXPECT_FLOAT_EQ(Bar(), 0.5f);
  EXPECT_EQ(Percent(), "50%");
  EXPECT_EQ(StateText(), "文件 0.5MB / 2.0MB");

  // The update is over: the bar catches up to 0.8 in 0.5 s, then moves on towards 1.0 over 2 s.
  P::FoundUpdateFilesOver::SendEventMessage("下载完成啦，开始游戏");
  EXPECT_TRUE(world.log().Contains("FoundUpdateFilesOver:下载完成啦，开始游戏"));
  EXPECT_EQ(PageState(), State::LoadingScene);
  // Page time at which loading began; RunToPageTime counts from the opening, so later waits are
  // added to this value.
  const double over = engine::Time::timeAsDouble() - openedAt;
  RunToPageTime(over + 0.5);
  EXPECT_NEAR(Bar(), 0.8f, 0.01);
  RunToPageTime(over + 1.5);
  // After the 0.5 s catch-up, one second of the 2 s band has passed: 0.8 + 0.5 * 0.2 = 0.9.
  EXPECT_NEAR(Bar(), 0.9f, 0.01);
  P::OpenSceneProgressUpdate::SendEventMessage(0.5f);
  // Half the scene progress is also 0.8 + 0.5 * 0.2 = 0.9, the value the timed movement had just
  // reached, so the text and the log line are what show that the message arrived.
  EXPECT_FLOAT_EQ(Bar(), 0.9f);
  EXPECT_EQ(StateText(), "加载场景中... ");
  EXPECT_TRUE(world.log().Contains("OpenSubTaskProgressUpdate:0.5"));

  // Full scene progress: Completed holds 1.0 for 1 s, then the page closes itself.
  P::OpenSceneProgressUpdate::SendEventMessage(1.0f);
  EXPECT_EQ(PageState(), State::Completed);
  EXPECT_EQ(StateText(), "完成");
  EXPECT_FLOAT_EQ(Bar(), 1.0f);
  EXPECT_EQ(Percent(), "100%");
  const double full = engine::Time::timeAsDouble() - openedAt;
  // The two waits lie on either side of the 1 s hold: still open at 0.9 s, closed by 1.2 s.
  RunToPageTime(full + 0.9);
  EXPECT_TRUE(PageOpen());
  EXPECT_FLOAT_EQ(Bar(), 1.0f);
  RunToPageTime(full + 1.2);
  EXPECT_FALSE(PageOpen());
}

// Completed can be reached straight from an earlier state. Checking would have run until 4.0 s,
// but the page is gone by 3.7 s, so the close follows the new band's timer and not the one that
// was interrupted.
TEST_F(DownloadPageTest, FullSceneProgressWhileCheckingJumpsToCompletedAndClosesAfterItsBand) {
  ASSERT_NE(Open(), nullptr);
  RunToPageTime(2.5);
  ASSERT_EQ(PageState(), State::Checking);
  P::OpenSceneProgressUpdate::SendEventMessage(1.0f);
  EXPECT_EQ(PageState(), State::Completed);
  EXPECT_FLOAT_EQ(Bar(), 1.0f);
  RunToPageTime(2.5 + 0.9);
  EXPECT_TRUE(PageOpen());
  RunToPageTime(2.5 + 1.2);
  EXPECT_FALSE(PageOpen());
}

// The event is sent while the page is still initialising, and the state must change without
// waiting for the timed bands to finish.
TEST_F(DownloadPageTest, FoundFilesStartTheDownloadAtOnceAndLogTheSizeAtLeastOneTenthMegabyte) {
  ASSERT_NE(Open(), nullptr);
  struct Case {
    int count;
    int64_t bytes;
    const char* line;
  };
  // Sizes are divided by 1048576 and shown with one decimal, but never below 0.1: 10000 bytes
  // would be about 0.01 and 0 bytes 0.0, while 1572864 bytes give 1.5.
  const Case cases[] = {
      {3, 10'000, "Found update patch files, Total count 3 Total szie 0.1MB"},
      {1, 0, "Found update patch files, Total count 1 Total szie 0.1MB"},
      {2, 1'572'864, "Found update patch files, Total count 2 Total szie 1.5MB"},
      {7, 3 * 1'048'576, "Found update patch files, Total count 7 Total szie 3.0MB"},
  };
  // Grows by one per case and the recorder is not cleared, so an event that sent no request, or
  // two, would fail the size check.
  size_t requests = 0;
  for (const auto& c : cases) {
    P::FoundUpdateFiles::SendEventMessage(c.count, c.bytes);
    EXPECT_TRUE(world.log().Contains(c.line)) << c.line << "\n" << world.log().Joined();
    ASSERT_EQ(recorder->requests.size(), ++requests);
    EXPECT_EQ(recorder->requests.back(), "UserBeginDownloadWebFiles");
    EXPECT_EQ(PageState(), State::Downloading);
  }
}

TEST_F(DownloadPageTest, DownloadMessagesSetTheirShareOfTheBand) {
  ASSERT_NE(Open(), nullptr);
  struct Case {
    int current;
    int total;
    int64_t currentBytes;
    int64_t totalBytes;
    float bar;
    const char* percent;
    const char* line;
  };
  // The share comes from the file counts, not the bytes: 3 of 4 files gives 0.4 + 0.75 * 0.4 =
  // 0.7, though only a fifth of the bytes is done. Counts outside the range are clamped, so 5 of 4
  // stays at 0.8 and -1 of 4 at 0.4.
  const Case cases[] = {
      {0, 0, 0, 0, 0.4f, "40%", "文件 0.0MB / 0.0MB"},
      {1, 4, 1'048'576, 4'194'304, 0.5f, "50%", "文件 1.0MB / 4.0MB"},
      {3, 4, 209'715, 1'048'576, 0.7f, "70%", "文件 0.2MB / 1.0MB"},
      {5, 4, 0, 0, 0.8f, "80%", "文件 0.0MB / 0.0MB"},  // more than the total is the whole band
      {-1, 4, 0, 0, 0.4f, "40%", "文件 0.0MB / 0.0MB"},
  };
  for (const auto& c : cases) {
    // The event takes each total before its current value, the reverse of the order in the table.
    P::DownloadProgressUpdate::SendEventMessage(c.total, c.current, c.totalBytes, c.currentBytes);
    EXPECT_EQ(PageState(), State::Downloading);
    EXPECT_NEAR(Bar(), c.bar, 1e-6) << c.current << "/" << c.total;
    EXPECT_EQ(Percent(), c.percent) << c.current << "/" << c.total;
    EXPECT_EQ(StateText(), c.line);
  }
  UseEnglish();
  P::DownloadProgressUpdate::SendEventMessage(2, 1, 2'097'152, 1'048'576);
  EXPECT_EQ(StateText(), "File 1.0MB / 2.0MB");
  // Negative scene progress is clamped to 0, which puts the bar at the start of the last band. The
  // message also moves the page on to LoadingScene without the event that ends the update.
  P::OpenSceneProgressUpdate::SendEventMessage(-0.5f);
  EXPECT_EQ(PageState(), State::LoadingScene);
  EXPECT_FLOAT_EQ(Bar(), 0.8f);
  EXPECT_EQ(StateText(), "Loading scene... ");
}

// One way an update can fail: the event to send, the box text in each language, the request that
// OK must send, and the error line logged when No leads home.
struct FailureCase {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*send)();
  const char* zh;
  const char* en;
  const char* retry;
  const char* homeLine;
};

// The initialise text is the same in both languages. The file failure names the file in its box,
// but its error line goes home without the name.
const FailureCase kFailures[] = {
    {"initialise", [] { P::InitializeFailed::SendEventMessage(); }, "Failed to initialize package !",
     "Failed to initialize package !", "UserTryInitialize", "初始化包失败！ back home!"},
    {"version", [] { P::PackageVersionUpdateFailed::SendEventMessage(); }, "无法更新静态版本，请检查网络状态。",
     "Failed to update static version, please check the network status.", "UserTryUpdatePackageVersion",
     "无法更新静态版本，请检查网络状态。!back Home"},
    {"manifest", [] { P::PatchManifestUpdateFailed::SendEventMessage(); }, "无法更新补丁清单，请检查网络状态。",
     "Failed to update patch manifest, please check the network status.", "UserTryUpdatePatchManifest",
     "无法更新补丁清单，请检查网络状态。!back Home"},
    {"file", [] { P::WebFileDownloadFailed::SendEventMessage("ui.bundle", "HTTP 500"); }, "下载文件失败 : ui.bundle",
     "Failed to download file : ui.bundle", "UserTryDownloadWebFiles", "下载文件失败 :!back Home"},
};

TEST_F(DownloadPageTest, EachFailureShowsItsBoxInBothLanguagesAndOkSendsTheMatchingRetry) {
  ASSERT_NE(Open(), nullptr);
  for (const auto& failure : kFailures) {
    SCOPED_TRACE(failure.name);
    // Emptied for each failure so that the comparison below proves OK sent exactly one request.
    recorder->requests.clear();
    failure.send();
    auto shown = ShownBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(BoxText(*shown[0]), failure.zh);
    // The hidden box of the last failure is the one shown again.
    EXPECT_EQ(page->MessageBoxes().size(), 1u);
    shown[0]->btnOK->onClick.Invoke();
    EXPECT_EQ(recorder->requests, std::vector<std::string>{failure.retry});
    EXPECT_TRUE(ShownBoxes().empty());
    // Hiding a box also clears its text, so a reused box starts empty.
    EXPECT_EQ(BoxText(*shown[0]), "");
  }
  UseEnglish();
  for (const auto& failure : kFailures) {
    SCOPED_TRACE(failure.name);
    failure.send();
    auto shown = ShownBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(BoxText(*shown[0]), failure.en);
    shown[0]->btnOK->onClick.Invoke();
  }
  EXPECT_TRUE(PageOpen());
  // OK only retries; it neither changes the default package nor loads a scene.
  EXPECT_TRUE(journal.empty());
}

TEST_F(DownloadPageTest, NoInsideASubGameClosesEveryPageAndGoesHomeWithTheMainPackage) {
  for (const auto& failure : kFailures) {
    SCOPED_TRACE(failure.name);
    journal.clear();
    // Entered again on each round, because No has left the sub-game and closed the page the round
    // before.
    GameBox::Instance().BoxLevelModel.SetEnterSubLevel({"图形", "Graph", "Assets/ProjectSpace/Graph/Scenes/GraphEntrance.engine"});
    ASSERT_NE(Open(), nullptr);
    failure.send();
    auto shown = ShownBoxes();
    ASSERT_EQ(shown.size(), 1u);
    shown[0]->btnNO->onClick.Invoke();
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, failure.homeLine));
    EXPECT_TRUE(recorder->requests.empty());
    EXPECT_FALSE(GameBox::Instance().BoxLevelModel.IsInSubLevel());
    // The order matters here: the main package is the default again before the hub scene is
    // loaded.
    EXPECT_EQ(journal, (std::vector<std::string>{"default MainPackage",
                                                 std::string("load ") + services::SceneManagerOrvo::HomeScene}));
    // Closing is checked after two steps, not straight after the click.
    world.Step(2);
    EXPECT_FALSE(PageOpen());
  }
  // Outside a sub-game No only hides the box.
  journal.clear();
  ASSERT_NE(Open(), nullptr);
  P::InitializeFailed::SendEventMessage();
  ShownBoxes().at(0)->btnNO->onClick.Invoke();
  world.Step(2);
  EXPECT_TRUE(PageOpen());
  EXPECT_TRUE(journal.empty());
}

TEST_F(DownloadPageTest, TwoFailuresStackTheLaterOnTopAndAHiddenBoxIsReused) {
  ASSERT_NE(Open(), nullptr);
  P::WebFileDownloadFailed::SendEventMessage("a.bundle", "HTTP 500");
  P::WebFileDownloadFailed::SendEventMessage("b.bundle", "HTTP 500");
  auto shown = ShownBoxes();
  ASSERT_EQ(shown.size(), 2u);
  const auto sibling = [](const DownloadUI::MessageBox& box) { return box.cloneObject->transform().GetSiblingIndex(); };
  // References into boxes owned by the shown list, so they stay valid for the rest of the test,
  // hidden or not.
  const auto& earlier = *shown[0];
  const auto& later = *shown[1];
  EXPECT_EQ(BoxText(earlier), "下载文件失败 : a.bundle");
  EXPECT_EQ(BoxText(later), "下载文件失败 : b.bundle");
  EXPECT_GT(sibling(later), sibling(earlier));
  // Each box answers for its own failure, and the template itself stays hidden.
  EXPECT_FALSE(page->messageBoxObj->activeSelf());
  shown[0]->btnOK->onClick.Invoke();
  EXPECT_EQ(recorder->requests, std::vector<std::string>{"UserTryDownloadWebFiles"});
  ASSERT_EQ(ShownBoxes().size(), 1u);
  EXPECT_EQ(BoxText(*ShownBoxes()[0]), "下载文件失败 : b.bundle");
  // The next failure reuses the hidden box and is drawn on top of the one still shown.
  P::PackageVersionUpdateFailed::SendEventMessage();
  // Still two boxes: the one hidden by OK was taken again and no third was cloned.
  EXPECT_EQ(page->MessageBoxes().size(), 2u);
  ASSERT_EQ(ShownBoxes().size(), 2u);
  EXPECT_EQ(BoxText(*shown[0]), "无法更新静态版本，请检查网络状态。");
  // The reused box was created first and used to lie below the other, so showing it again must
  // also move it up among its siblings.
  EXPECT_GT(sibling(*shown[0]), sibling(*shown[1]));
}

}  // namespace
}  // namespace orvo::shell::testing
