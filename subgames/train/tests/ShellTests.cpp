// The sub-game's shell on its shipped content: the entrance opens the start page with both navigator
// buttons hidden; the start button arms only after the intro and 0.3 s; page 1 is then recorded and
// page 2 opens; the record is read back after a restart; the navigator's close stops everything.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "framework/sound/SoundComponent.h"
#include "subgames/kit/glue/TimeToolkit.h"
#include "subgames/train/chapter1/Chapter1MainUI.h"
#include "subgames/train/tests/TrainWorld.h"

namespace orvo::train {
namespace {

using C = TdConstants;
// The tests compare the whole file with this text, so key order and the lack of spaces matter. It
// also serves as the record that an earlier run left behind.
constexpr const char* kPageOne = R"([{"SceneID":1,"Finished":true}])";

class TrainShellTest : public testing::TrainVisit {
 protected:
  // With a 2.0 s intro and the 0.3 s after it, the start button arms at about 2.3 s. The waits in
  // the tests are chosen around that moment, so change them together with this length.
  void SetUp() override {
    TrainVisit::SetUp();
    Clip(C::NpcStart, 2.0);
  }
  // Looked up afresh on each call, because going back to page 1 opens the start page again.
  engine::SceneObject* StartButton() const { return Node(Page<TdMainTaskStart>(), "mStartGameBtn"); }
};

TEST_F(TrainShellTest, TheStartButtonArmsAfterTheIntroAndRecordsPageOneOnce) {
  Enter();
  EXPECT_FALSE(NavShown("mBtnPre"));
  EXPECT_FALSE(NavShown("mBtnNext"));
  engine::Ref<TdMainTaskStart> start(Page<TdMainTaskStart>());
  // 2.1 s lies after the intro's end but before 2.3 s, so this tap falls into the extra 0.3 s. The
  // further 0.3 s below brings the clock to at least 2.4 s, when the button is armed.
  world.RunFor(2.1);
  Tap(StartButton());
  EXPECT_EQ(OpenPageNumber(), 1) << "dead until the intro's length and 0.3 s more";
  // Had the early tap counted, this page would have been left for page 2, so the reference is
  // tested before it is used.
  ASSERT_TRUE(start);
  EXPECT_FALSE(start->_isPlaySoundEnd);
  EXPECT_FALSE(testing::fs::exists(RecordPath()));
  world.RunFor(0.3);
  ASSERT_TRUE(start->_isPlaySoundEnd);
  EXPECT_TRUE(start->animator->GetCurrentAnimatorStateInfo().IsName("StartBtnAnim"));
  Tap(StartButton());
  ASSERT_TRUE(world.RunUntil([&] { return OpenPageNumber() == 2; }, 3.0));
  EXPECT_EQ(RecordFile(), kPageOne);
  EXPECT_TRUE(world.log().Contains(std::string("成功存储对象 ") + RecordPath().string() + " " + kPageOne));
  EXPECT_TRUE(NavShown("mBtnPre"));
  EXPECT_FALSE(NavShown("mBtnNext")) << "page 2 is not finished";

  // Previous replays the music from its start and the intro; a second start keeps one entry.
  Nav()->BtnPreClicked();
  ASSERT_TRUE(world.RunUntil([&] { return OpenPageNumber() == 1; }, 3.0));
  world.Step(3);
  // One start came with the entrance and one with the return to page 1; the intro below is counted
  // the same way.
  EXPECT_EQ(world.log().Count("[sound] background " + testing::ClipName(C::BGMVoice)), 2u);
  EXPECT_EQ(Single(C::NpcStart), 2u);
  EXPECT_FALSE(NavShown("mBtnPre"));
  EXPECT_TRUE(NavShown("mBtnNext")) << "page 1 is recorded";
  // The reopened page waits for its intro again, so the button needs its 2.3 s once more.
  world.RunFor(2.5);
  Tap(StartButton());
  ASSERT_TRUE(world.RunUntil([&] { return OpenPageNumber() == 2; }, 3.0));
  EXPECT_EQ(RecordFile(), kPageOne);
}

TEST_F(TrainShellTest, AfterARestartTheRecordShowsNextAtOnce) {
  // Written before the scene loads, so the navigator finds it as it would after a restart.
  testing::WriteFile(RecordPath(), kPageOne);
  Enter();
  EXPECT_TRUE(world.log().Contains("成功读取对象 " + RecordPath().string()));
  EXPECT_TRUE(NavShown("mBtnNext"));
  EXPECT_FALSE(NavShown("mBtnPre"));
  Tap(Nav()->GetVariable("mBtnNext"));
  ASSERT_TRUE(world.RunUntil([&] { return OpenPageNumber() == 2; }, 3.0)) << "without waiting for the intro";
}

TEST_F(TrainShellTest, PressesWhileTheNextPageLoadsAreIgnored) {
  testing::WriteFile(RecordPath(), kPageOne);
  Enter();
  // Held loads stay in `pending`, which freezes the visit between leaving page 1 and showing page
  // 2.
  shell->holdLoads = true;
  Nav()->BtnNextClicked();
  world.Step(2);
  ASSERT_FALSE(shell->pending.empty()) << "chapter 1's template is on its way";
  Nav()->BtnNextClicked();
  Nav()->BtnPreClicked();
  // The number is already 2 although the page is not there yet.
  EXPECT_EQ(Nav()->CurrentProcedure, 2);
  // Cleared first, so that loads asked for from now on are not held; ReleaseLoads then delivers
  // those already waiting.
  shell->holdLoads = false;
  shell->ReleaseLoads();
  ASSERT_TRUE(world.RunUntil([&] { return OpenPageNumber() == 2; }, 3.0));
  world.Step(5);
  EXPECT_EQ(OpenPageNumber(), 2);
  EXPECT_EQ(Nav()->CurrentProcedure, 2);
}

TEST_F(TrainShellTest, ADamagedRecordIsSetAsideAndThePageStillWorks) {
  // The text breaks off inside the first entry, so it is not valid JSON.
  testing::WriteFile(RecordPath(), "[{\"SceneID\":1,");
  Enter();
  EXPECT_FALSE(NavShown("mBtnNext"));
  EXPECT_TRUE(testing::fs::exists(RecordPath().string() + ".corrupt"));
  EXPECT_EQ(testing::ReadFile(RecordPath().string() + ".corrupt"), "[{\"SceneID\":1,");
  world.RunFor(2.5);
  Tap(StartButton());
  ASSERT_TRUE(world.RunUntil([&] { return OpenPageNumber() == 2; }, 3.0));
  // The new record starts empty and holds page 1 alone, while the damaged text stays unchanged in
  // the ".corrupt" file.
  EXPECT_EQ(RecordFile(), kPageOne);
}

TEST_F(TrainShellTest, AMissingIntroArmsTheStartButtonAtOnce) {
  RemoveClip(C::NpcStart);
  RemoveClip(C::BGMVoice);
  Enter();
  // 0.5 s covers the fixed 0.3 s but not the 2.3 s needed with the intro, so a tap that works
  // shows that a missing clip adds no waiting time.
  world.RunFor(0.5);
  EXPECT_TRUE(world.log().Contains(std::string("未找到音频 ") + C::NpcStart));
  Tap(StartButton());
  ASSERT_TRUE(world.RunUntil([&] { return OpenPageNumber() == 2; }, 3.0));
  EXPECT_EQ(RecordFile(), kPageOne);
}

TEST_F(TrainShellTest, LeavingStopsTheChannelsAndTheTimersAndTheNextVisitStartsOnPageOne) {
  testing::WriteFile(RecordPath(), kPageOne);
  // Long enough to be still playing when the navigator is closed, so the silence checked
  // afterwards comes from the close and not from the clip's end.
  Clip(C::Chapter1KCB, 5.0);
  Enter();
  world.RunFor(0.5);
  Goto(2);
  world.RunFor(1.0);
  ASSERT_TRUE(OrvoFramework::GameMain::Audio()->IsBackgroundPlaying());
  ASSERT_TRUE(OrvoFramework::GameMain::Audio()->IsSinglePlaying());
  OrvoFramework::GameMain::Audio()->PlayMultipleSound(engine::audio::AudioClip::Placeholder("horn", 30.0), true, 1.0f);
  bool fired = false;
  // Due after 1 s; the 2 s run after the close passes that moment, so an uncancelled timer would
  // set `fired`.
  kit::TimeToolkit::SetTimeout(1.0f, [&fired] { fired = true; });
  OrvoFramework::GameMain::UI()->DestroyUI<TdMainTaskHelperPage>();
  world.Step(2);
  EXPECT_FALSE(OrvoFramework::GameMain::Audio()->IsBackgroundPlaying());
  EXPECT_FALSE(OrvoFramework::GameMain::Audio()->IsSinglePlaying());
  for (auto* source : OrvoFramework::GameMain::Audio()->Manager()->MultipleSources())
    EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(Page<Chapter1MainUI>(), nullptr) << "the chapter page goes with the navigator";
  world.RunFor(2.0);
  EXPECT_FALSE(fired) << "the kit's timers are cancelled";
  EXPECT_EQ(RecordFile(), kPageOne) << "a page left before its end records nothing";

  // The navigator is opened again in the same scene, without loading the entrance anew, and must
  // not carry on from page 2.
  OrvoFramework::GameMain::UI()->OpenUI<TdMainTaskHelperPage>({});
  ASSERT_TRUE(world.RunUntil([&] { return OpenPageNumber() == 1; }, 3.0));
  EXPECT_EQ(Nav()->CurrentProcedure, 1);
}

}  // namespace
}  // namespace orvo::train
