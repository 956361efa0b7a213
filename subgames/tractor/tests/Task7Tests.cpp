// Task 7 on the shipped page, on the test clock (opening 2 s, prompt 3 s, bucket arm 1 s, chime 1 s,
// praise 2 s; the hay animations 1.2 s, their end after 1.2 / 0.3 = 4 s): taps count only after the
// prompt, once per stack and never during an animation; the idle hint comes 10 s after the prompt or an
// animation ends, then 10 s after each replayed prompt; stack 3 ends the task.
#include <gtest/gtest.h>

#include <string>

#include "subgames/tractor/task7/Task7AddFoodPage.h"
#include "subgames/tractor/tests/TractorWorld.h"

namespace orvo::tractor {
namespace {

// Plays the hay task on simulated time and checks when taps are accepted and when the prompt
// returns. CanClicked is the gate the tests follow: it opens as the prompt ends, closes for an
// animation and opens again after it, while Click1 to Click3 mark the stacks already used. Tests
// that need the gate open start through OpenReady, which waits for it. Results are read from clip
// start counts, the sound log and the record file.
class Task7Test : public testing::TractorVisit {
 protected:
  void SetUp() override {
    TractorVisit::SetUp();
    ClipLasts(Constants::Task7Opening, 2.0);
    ClipLasts(Constants::Task7Prompt, 3.0);
    ClipLasts(Constants::Task7BucketArm, 1.0);
    ClipLasts(Constants::CommonBuLing, 1.0);
    ClipLasts(Constants::Task7Praise, 2.0);
  }
  void Open7() {
    GoTo(7);
    opened = Now();
  }
  void OpenReady() {
    Open7();
    // Waits on the gate itself, due near 5 s (opening 2 s, prompt 3 s), so callers can tap at
    // once. ASSERT_TRUE requires the helper to return void.
    ASSERT_TRUE(world.RunUntil([&] { return Page7()->CanClicked; }, 10.0));
  }
  Task7AddFoodPage* Page7() const { return Page<Task7AddFoodPage>(); }
  void TapStack(int n) { Tap(Page7()->GetVariable("mBtnHay" + std::to_string(n))); }
  size_t Arms() { return Started(Constants::Task7BucketArm); }
  size_t Prompts() { return Started(Constants::Task7Prompt); }
  bool Recorded() { return RecordFile().find("\"SceneID\":7,\"Finished\":true") != std::string::npos; }

  double opened = 0;
};

TEST_F(Task7Test, TheHintComesTenSecondsAfterThePromptEndsThenThirteenSecondsLater) {
  Open7();
  ASSERT_GE(world.SecondsUntil([&] { return Prompts() == 1; }, 5.0), 0.0);
  EXPECT_TRUE(Page7()->GetNodeActive("mShining")) << "the highlight flashes with the prompt";
  ASSERT_GE(world.SecondsUntil([&] { return Page7()->CanClicked; }, 5.0), 0.0);
  // Timed from the gate, so the prompt's own 3 s stay out of this first gap; the second gap runs
  // from start to start and includes them.
  const double ready = Now();
  ASSERT_GE(world.SecondsUntil([&] { return Prompts() == 2; }, 15.0), 0.0);
  EXPECT_NEAR(Now() - ready, 10.0, 0.1);
  EXPECT_TRUE(Page7()->GetNodeActive("mShining"));
  const double first = Now();
  ASSERT_GE(world.SecondsUntil([&] { return Prompts() == 3; }, 20.0), 0.0);
  EXPECT_NEAR(Now() - first, 13.0, 0.1) << "the prompt's 3 s and 10 s";
}

TEST_F(Task7Test, TapsBeforeThePromptEndsOnAUsedStackOrDuringAnAnimationAreIgnored) {
  Open7();
  // The opening ends at 2 s and the prompt runs to about 5 s, so the tap falls inside it.
  world.RunFor(3.0);  // the prompt plays
  TapStack(1);
  world.RunFor(0.5);
  EXPECT_EQ(Arms(), 0u) << "before the prompt ends";
  EXPECT_FALSE(Page7()->Click1);
  ASSERT_TRUE(world.RunUntil([&] { return Page7()->CanClicked; }, 5.0));
  TapStack(1);
  // A few frames let the arm's clip arrive: on its first use the gate closes with the clip, not in
  // the tap's frame.
  world.Step(3);
  EXPECT_EQ(Arms(), 1u);
  EXPECT_TRUE(Page7()->Click1);
  EXPECT_FALSE(Page7()->CanClicked) << "the gate closes while the arm moves";
  TapStack(2);
  TapStack(3);
  world.Step(3);
  EXPECT_FALSE(Page7()->Click2) << "during an animation";
  EXPECT_FALSE(Page7()->Click3);
  // The animation takes 4 s, so 6 s is enough. With the gate open again, the next tap can be
  // refused just because stack 1 is used.
  ASSERT_TRUE(world.RunUntil([&] { return Page7()->CanClicked; }, 6.0));
  TapStack(1);
  world.Step(3);
  EXPECT_EQ(Arms(), 1u) << "a used stack";
  EXPECT_TRUE(Page7()->CanClicked);
}

TEST_F(Task7Test, AnAnimationEndsAfterItsLengthOverPointThreeAndRestartsTheHintAtTenSeconds) {
  OpenReady();
  TapStack(2);
  ASSERT_TRUE(world.RunUntil([&] { return !Page7()->CanClicked; }, 1.0)) << "closed when the arm's clip arrives";
  // Timed from the gate's closing, because the first tap still has to wait for its clip.
  const double started = Now();
  ASSERT_GE(world.SecondsUntil([&] { return Page7()->CanClicked; }, 6.0), 0.0);
  EXPECT_NEAR(Now() - started, 1.2 / 0.3, 0.1);
  EXPECT_EQ(world.log().Count("[sound] single stopped " + testing::ClipName(Constants::Task7BucketArm)), 1u);
  EXPECT_TRUE(Page7()->NotOp);
  // The opening prompt is already counted. A hint timer still running from it would fire about 6 s
  // after the animation (10 s less its 4 s), so the 10 s below shows a restart.
  const size_t prompts = Prompts();
  const double ended = Now();
  ASSERT_GE(world.SecondsUntil([&] { return Prompts() > prompts; }, 12.0), 0.0);
  EXPECT_NEAR(Now() - ended, 10.0, 0.1);
  // The clip is cached now: stack 1 closes the gate in its tap's frame.
  TapStack(1);
  EXPECT_FALSE(Page7()->CanClicked);
  // Stops are logged as "single stopped", so this text counts starts alone: one for stack 2 and
  // one for stack 1.
  EXPECT_EQ(world.log().Count("[sound] single " + testing::ClipName(Constants::Task7BucketArm)), 2u)
      << "the arm replaces the prompt";
}

TEST_F(Task7Test, StackThreeFirstEndsTheTaskAndASecondTapOnItIsIgnored) {
  OpenReady();
  TapStack(3);
  EXPECT_TRUE(Page7()->Click3);
  // Unlike stack 2 above, stack 3 may not wait for the clip: the gate has to close in the tap
  // itself.
  EXPECT_FALSE(Page7()->CanClicked) << "closed at the tap";
  const double tapped = Now();
  ASSERT_GE(world.SecondsUntil([&] { return Page7()->GetNodeActive("mParSys"); }, 6.0), 0.0);
  EXPECT_NEAR(Now() - tapped, 4.0, 0.15);
  EXPECT_TRUE(Page7()->CanClicked) << "open again during the end";
  // The gate is open here, so the refusal has to come from stack 3 being used already; otherwise
  // the arm would sound twice.
  TapStack(3);
  world.RunFor(0.5);
  EXPECT_EQ(Arms(), 1u) << "a second tap on stack 3";
  ASSERT_GE(world.SecondsUntil([&] { return Started(Constants::Task7Praise) > 0; }, 5.0), 0.0);
  EXPECT_FALSE(Page7()->GetNodeActive("mParSys"));
  ASSERT_GE(world.SecondsUntil([&] { return Recorded(); }, 5.0), 0.0);
  // Checked after the record is written, so a second chime during the ending would be caught.
  EXPECT_EQ(Started(Constants::CommonBuLing), 1u);
}

}  // namespace
}  // namespace orvo::tractor
