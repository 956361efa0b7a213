// The loading view and its bars: dots and percentage, forward-only bar motion and its two notices, the
// intro video (ended, failing or missing), and the yes/no panel.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/tests/Files.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "shell/loading/LoadingHelpers.h"
#include "shell/tests/LoadingTestSupport.h"

namespace orvo::shell {
namespace {

// Shares one rig that a test fills with Build(world). Scene elements register in a singleton that
// outlives the test, hence the clearing on the way out.
class LoadingViewTest : public engine::testing::WorldTest {
 protected:
  void TearDown() override { Dox44::SElement::SceneElementManager::Instance().ClearElements(); }
  testing::LoadingRig rig;
};

TEST_F(LoadingViewTest, DotsStepOnEveryThirtiethFrameAndWrapAfterThree) {
  rig.Build(world);
  std::vector<size_t> counts;  // dots shown, each time the count changes
  // Frame count at each entry of counts. Entry 0 is just the first frame looked at, not a step, so
  // the spacing is compared from index 2 on.
  std::vector<int64_t> changedAt;
  // Enough for five entries wherever the frame count starts: the first step comes within 30 frames
  // and three more take 90, 120 in all.
  for (int i = 0; i < 160; ++i) {
    world.Step();
    // The dots stand before the percentage's bracket, so the index of '(' is their number: "..("
    // gives 2. A text without a bracket gives npos and fails the comparison below.
    const size_t dots = rig.dots->text.find('(');
    if (counts.empty() || counts.back() != dots) {
      counts.push_back(dots);
      changedAt.push_back(engine::Time::frameCount());
    }
  }
  ASSERT_GE(counts.size(), 5u) << ::testing::PrintToString(counts);
  EXPECT_EQ(std::vector<size_t>(counts.begin(), counts.begin() + 5), (std::vector<size_t>{0, 1, 2, 3, 0}));
  // The step falls on a frame whose count is a multiple of 30; the text shows it from then on.
  for (size_t i = 2; i < changedAt.size(); ++i) EXPECT_EQ(changedAt[i] - changedAt[i - 1], 30);
}

TEST_F(LoadingViewTest, PercentageTruncates) {
  rig.Build(world);
  rig.process->Model->SetLoadProgress(0.0f, ProgressSpeed::Middle);
  // Switched off so that the bar cannot move the slider away from the value set by hand.
  rig.bar->SetEnabled(false);
  // 0.999 is 99.9 percent: cutting gives 99, rounding would give 100.
  rig.slider->SetValue(0.999f);
  rig.view->HandleUpdate();
  EXPECT_NE(rig.dots->text.find("(99)%"), std::string::npos) << rig.dots->text;
}

TEST_F(LoadingViewTest, ALowerProgressLeavesTheBarWhereItIs) {
  rig.Build(world);
  rig.view->isVideoPlayEnd = true;  // the flow does not start: the test drives the model
  rig.process->Model->SetLoadProgress(0.5f, ProgressSpeed::Fast);
  world.RunFor(2.0);
  EXPECT_NEAR(rig.slider->value(), 0.5f, 1e-5f);
  rig.process->Model->SetLoadProgress(0.4f, ProgressSpeed::Fast);
  // Checked frame by frame, so a bar that dips and comes back is caught too.
  for (int i = 0; i < 30; ++i) {
    world.Step();
    // The target itself must stay at 0.5: the lower request is dropped, not stored for later.
    EXPECT_NEAR(rig.bar->currentTargetPercentage, 0.5f, 1e-5f);
    EXPECT_NEAR(rig.slider->value(), 0.5f, 1e-5f);
  }
}

// One run of a bar from one value to another, with the number of OnProgressStop (stops) and
// OnProgressOver (overs) calls expected in total.
struct BarCase {
  const char* what;
  float from;
  float to;
  int stops;
  int overs;
};

TEST_F(LoadingViewTest, BarNoticesSwitchTheBarOff) {
  // Arriving at a target gives a stop and filling the bar gives an over, so 1.0 gives both. A
  // target of 1.5 is not arrived at: the slider ends at 1.0 with an over alone.
  const std::vector<BarCase> cases = {
      {"reaches a target below the end", 0.2f, 0.5f, 1, 0},
      {"reaches the end", 0.6f, 1.0f, 1, 1},
      {"heads past the end", 0.9f, 1.5f, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* object = world.Create("Bar");
    auto* slider = object->AddComponent<engine::ui::Slider>();
    auto* bar = object->AddComponent<LoadingMProgressBar>();
    bar->progressBar = slider;
    int stops = 0, overs = 0;
    // Attached before Reset, so a notice raised by Reset would be counted as well.
    bar->OnProgressStop = [&] { ++stops; };
    bar->OnProgressOver = [&] { ++overs; };
    bar->Reset(c.from);
    bar->UpdateProgress(c.to, ProgressSpeed::Middle);
    ASSERT_TRUE(world.RunUntil([&] { return !bar->enabled(); }, 5.0));
    EXPECT_NEAR(slider->value(), std::min(c.to, 1.0f), 1e-6f);
    // Further frames after the bar went off, to catch a notice sent twice.
    world.Step(3);
    EXPECT_EQ(stops, c.stops);
    EXPECT_EQ(overs, c.overs);
    // A higher target wakes it again.
    if (c.to < 1.0f) {
      bar->UpdateProgress(c.to + 0.1f, ProgressSpeed::Slow);
      EXPECT_TRUE(bar->enabled());
    }
    engine::Object::Destroy(object);
    world.Step();
  }
}

// Reads the speed table from a bar that belongs to no scene object. StepToward adds the step but
// does not pass the target: 0.45 + 0.1 would be 0.55 and is held at 0.5.
TEST_F(LoadingViewTest, SpeedsByClass) {
  LoadingMProgressBar bar;
  EXPECT_FLOAT_EQ(bar.GetCurrentSpeed(ProgressSpeed::Slow), 0.01f);
  EXPECT_FLOAT_EQ(bar.GetCurrentSpeed(ProgressSpeed::Middle), 0.5f);
  EXPECT_FLOAT_EQ(bar.GetCurrentSpeed(ProgressSpeed::Fast), 0.5f);
  EXPECT_FLOAT_EQ(StepToward(0.2f, 0.5f, 0.1f), 0.3f);
  EXPECT_FLOAT_EQ(StepToward(0.45f, 0.5f, 0.1f), 0.5f);
}

// The same contract for a bar that draws through an image's fill amount instead of a slider, and
// whose UpdateProgress is called without a speed.
TEST_F(LoadingViewTest, AnImageBarFillsAndStops) {
  auto* object = world.Create("Fill");
  auto* image = object->AddComponent<engine::ui::Image>();
  auto* bar = object->AddComponent<HotfixProgressBar>();
  bar->rectBar = image;
  int stops = 0;
  bar->OnProgressStop = [&] { ++stops; };
  bar->Reset(0.0f);
  bar->UpdateProgress(0.5f);
  ASSERT_TRUE(world.RunUntil([&] { return !bar->enabled(); }, 2.0));
  EXPECT_NEAR(image->fillAmount(), 0.5f, 1e-6f);
  EXPECT_EQ(stops, 1);
}

// The flow starts only when the intro video has ended; a video that cannot play, or none, counts as ended.
TEST_F(LoadingViewTest, TheIntroVideoStartsTheLoadingWhenItEnds) {
  const auto folder = world.dataDir().path();
  // No intro.mp4 is written, just this description beside its path. With a length of 2.0 the video
  // is still running after one second and ends inside the three-second wait.
  engine::assets::testing::WriteFile(folder / "intro.mp4.video", R"({ "length": 2.0 })");
  rig.Build(world, true, (folder / "intro.mp4").string());
  world.RunFor(1.0);
  EXPECT_EQ(rig.State(), GameLoadingProcessState::Null);
  EXPECT_TRUE(rig.view->videoPlayer->object().parent()->activeSelf());
  ASSERT_TRUE(world.RunUntil([&] { return rig.view->isVideoPlayEnd; }, 3.0));
  EXPECT_TRUE(world.log().Contains("视频播放完成"));
  EXPECT_FALSE(rig.view->videoPlayer->object().parent()->activeSelf());
  // The flag alone does not move the flow; the state is looked at after one more frame.
  world.Step();
  EXPECT_NE(rig.State(), GameLoadingProcessState::Null);
}

TEST_F(LoadingViewTest, AFailingOrMissingVideoCountsAsEnded) {
  for (bool withVideo : {true, false}) {
    SCOPED_TRACE(withVideo ? "failing video" : "no video");
    // Both rounds build a rig in the same world, so the first round's elements must go before the
    // second registers its own.
    Dox44::SElement::SceneElementManager::Instance().ClearElements();
    world.log().Clear();
    testing::LoadingRig local;
    local.Build(world, withVideo, (world.dataDir().path() / "missing.mp4").string());
    ASSERT_TRUE(world.RunUntil([&] { return local.view->isVideoPlayEnd; }, 1.0));
    // The log was cleared for this round, so a failure that is reported twice shows as 2.
    EXPECT_EQ(world.log().Count("视频播放完成"), 1u);
    world.Step(2);
    EXPECT_NE(local.State(), GameLoadingProcessState::Null);
  }
}

TEST_F(LoadingViewTest, TheInfoLineFollowsTheModel) {
  rig.Build(world);
  rig.process->DebugLog("正在初始化，请耐心等待", true);
  EXPECT_EQ(rig.info->text, "正在初始化，请耐心等待");
  // Without the second argument the text does not reach the info line.
  rig.process->DebugLog("plain line");
  EXPECT_EQ(rig.info->text, "正在初始化，请耐心等待");
  EXPECT_TRUE(world.log().Contains("[loading] 正在初始化，请耐心等待"));
  // Hidden, the view no longer listens.
  rig.view->object().SetActive(false);
  rig.process->DebugLog("another", true);
  EXPECT_EQ(rig.info->text, "正在初始化，请耐心等待");
}

TEST_F(LoadingViewTest, AYesNoPanelWithoutCancelHasNoNoButton) {
  auto* panel = world.Create("YesNo");
  auto* ok = world.Create("Ok", panel)->AddComponent<engine::ui::Button>();
  auto* no = world.Create("No", panel)->AddComponent<engine::ui::Button>();
  auto* text = world.Create("Des", panel)->AddComponent<engine::ui::Text>();
  auto* page = panel->AddComponent<LoadingYesNoPage>();
  page->btnOk = ok;
  page->btnNo = no;
  page->textDes = text;
  panel->SetActive(false);
  int oks = 0, cancels = 0;
  page->Show("没有网络", [&] { ++oks; }, nullptr);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(no->object().activeSelf());
  EXPECT_EQ(text->text, "没有网络");
  ok->onClick.Invoke();
  EXPECT_EQ(oks, 1);
  EXPECT_FALSE(panel->activeSelf());  // no animator: hidden at once
  // The same page opened again, now with a cancel callback: the button hidden by the first showing
  // has to come back. Pressing it leaves oks at 1, the count from that first showing.
  page->Show("T", "再试一次？", [&] { ++oks; }, "好", [&] { ++cancels; }, "不");
  EXPECT_TRUE(no->object().activeSelf());
  no->onClick.Invoke();
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(oks, 1);
}

}  // namespace
}  // namespace orvo::shell
