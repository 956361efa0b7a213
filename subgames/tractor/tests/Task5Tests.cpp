// Task 5 on the shipped page, on the test clock (both opening lines 2 s, the hiss 1 s, the count's
// opening 2 s, each number 1.5 s, the closing line 2 s): the valve shows after the first line and takes a
// tap only after the second; the needle turns for the longer of a number's clip and 2 s; a bubble leaves
// the pump every second and runs the hose in 3 s until the last number, when the rest go at once and the
// task records itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "subgames/tractor/task5/Task5TireInflationPage.h"
#include "subgames/tractor/tests/TractorWorld.h"

namespace orvo::tractor {
namespace {

// Runs the tyre page from its opening lines to its record and checks the hose, the gauge and the
// bubbles on the way. The fixture fixes the clip lengths and measures the page: bubbles alive,
// nozzle position, distance from the hose. Tests of the whole count go through OpenAndTapTheValve,
// while the needle test skips that path and starts a number's routine directly. Waits step the
// world until a condition holds, and times are taken from the open, the tap or a bubble's birth.
class Task5Test : public testing::TractorVisit {
 protected:
  void SetUp() override {
    TractorVisit::SetUp();
    ClipLasts(Constants::Task5Prologue, 2.0);
    ClipLasts(Constants::Task5Prologue2, 2.0);
    ClipLasts(Constants::Task5LunTaiChongQi, 1.0);
    ClipLasts(Constants::Task5ReadNumPrologue, 2.0);
    ClipLasts(Constants::Task5End, 2.0);
    NumbersLast(1.5);
  }
  void NumbersLast(double seconds) {
    for (const char* clip : {Constants::Task5ReadNum1, Constants::Task5ReadNum2, Constants::Task5ReadNum3,
                             Constants::Task5ReadNum4, Constants::Task5ReadNum5, Constants::Task5ReadNum6,
                             Constants::Task5ReadNum7, Constants::Task5ReadNum8, Constants::Task5ReadNum9,
                             Constants::Task5ReadNum10})
      ClipLasts(clip, seconds);
  }
  void Open5() {
    GoTo(5);
    opened = Now();
  }
  Task5TireInflationPage* Page5() const { return Page<Task5TireInflationPage>(); }
  engine::SceneObject* Valve() const { return Page5()->GetVariable("mTipsBtn"); }
  bool ValveShown() const { return Page5()->GetNodeActive("mTipsBtn"); }
  engine::Vec2 Nozzle() const { return Page5()->TrieHandEndPos->anchoredPosition(); }
  // Opens the page and taps the valve once it takes taps; the frame time of the tap.
  double OpenAndTapTheValve() {
    Open5();
    // A tap made before CanClick is lost, so the wait comes first. EXPECT is used because a Google
    // Test ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(world.RunUntil([&] { return Page5()->CanClick; }, 10.0));
    Tap(Valve());
    return Now();
  }
  // Counts the bubbles alive now. CricleTemplates differs: it keeps the entries of bubbles already
  // gone, so its size is a running total.
  size_t Bubbles() const { return Page5()->GetVariable("mTrieParet")->transform().childCount(); }
  // Distance from `p` to the hose's polyline.
  float OffTheHose(engine::Vec3 p) const {
    const auto points = Page5()->HosePoints();
    // Starts far above a real distance, so a hose of fewer than two points would fail the callers'
    // limit of 1.
    float best = 1e9f;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      const engine::Vec2 a{points[i].x, points[i].y}, b{points[i + 1].x, points[i + 1].y}, q{p.x, p.y};
      const engine::Vec2 ab = b - a;
      const float len2 = ab.x * ab.x + ab.y * ab.y;
      // Projects q onto the segment and clamps to its ends. With a = (0,0), b = (10,0) and q =
      // (4,3), t is 40/100 = 0.4 and the distance 3; with q = (14,3), t is cut from 1.4 to 1 and
      // the distance is 5. Neighbouring points must differ, since len2 is the divisor.
      const float t = std::clamp(((q - a).x * ab.x + (q - a).y * ab.y) / len2, 0.0f, 1.0f);
      const engine::Vec2 d = q - (a + ab * t);
      best = std::min(best, std::sqrt(d.x * d.x + d.y * d.y));
    }
    return best;
  }
  bool Recorded() { return RecordFile().find("\"SceneID\":5,\"Finished\":true") != std::string::npos; }

  double opened = 0;
};

TEST_F(Task5Test, TheValveShowsAfterTheFirstLineAndTakesATapOnlyAfterTheSecond) {
  Open5();
  EXPECT_FALSE(ValveShown());
  EXPECT_FALSE(Page5()->GetNodeActive("mNumList"));
  ASSERT_GE(world.SecondsUntil([&] { return Started(Constants::Task5Prologue) > 0; }, 5.0), 0.0);
  EXPECT_NEAR(Now() - opened, 3.0, 0.1);
  ASSERT_GE(world.SecondsUntil([&] { return ValveShown(); }, 5.0), 0.0);
  EXPECT_NEAR(Now() - opened, 5.0, 0.15);
  // A tap while the second line plays is lost.
  world.RunFor(0.5);
  const engine::Vec2 nozzle = Nozzle();
  Tap(Valve());
  // An accepted tap brings the hiss after 1 s, so 1.5 s is enough to see that this one did not.
  world.RunFor(1.5);
  EXPECT_TRUE(ValveShown());
  EXPECT_EQ(Nozzle(), nozzle);
  EXPECT_EQ(Started(Constants::Task5LunTaiChongQi), 0u);
  ASSERT_TRUE(world.RunUntil([&] { return Page5()->CanClick; }, 3.0));
  Tap(Valve());
  const double tapped = Now();
  EXPECT_FALSE(ValveShown());
  EXPECT_EQ(Nozzle(), Page5()->EndPos) << "the hose snaps onto the valve";
  ASSERT_GE(world.SecondsUntil([&] { return Started(Constants::Task5LunTaiChongQi) > 0; }, 3.0), 0.0);
  EXPECT_NEAR(Now() - tapped, 1.0, 0.1);
  // The hiss starts 1 s after the tap and is kept up for 2 s although its clip lasts 1 s, which
  // puts the gauge at 3 s and ends in a logged stop.
  ASSERT_GE(world.SecondsUntil([&] { return Page5()->GetNodeActive("mNumList"); }, 4.0), 0.0);
  EXPECT_NEAR(Now() - tapped, 3.0, 0.15) << "the gauge after 2 s of hiss";
  EXPECT_EQ(world.log().Count("[sound] single stopped " + testing::ClipName(Constants::Task5LunTaiChongQi)), 1u);
}

TEST_F(Task5Test, TheNeedleTurnsForTheLongerOfTheClipAndTwoSeconds) {
  struct Case {
    double clip;
    double turn;
  };
  for (const Case& c : {Case{1.5, 2.0}, Case{2.8, 2.8}}) {
    SCOPED_TRACE(c.clip);
    NumbersLast(c.clip);
    // The second round gives the same clips a new length, so clips kept from the first are dropped
    // before the page opens.
    OrvoFramework::GameUtility::ClearAudioClips();
    Open5();
    // The gauge stays hidden until the valve has been tapped; showing it by hand lets one number
    // run without the count.
    Page5()->SetNodeActive("mNumList", true);
    world.Step();
    for (size_t i : {size_t{0}, size_t{6}}) {
      SCOPED_TRACE(i);
      auto* number = Page5()->ReadNums[i].get();
      auto* needle = number->ZhiZhen.get();
      // Both numbers share the check on the final angle, so the needle starts from zero and cannot
      // pass on a position left by an earlier turn.
      needle->transform().SetLocalEulerAngles(engine::Vec3(0, 0, 0));
      number->StartRoutine(number->IEReadNum());
      const double start = Now();
      world.RunFor(0.55);
      EXPECT_EQ(number->_rectTransform->anchoredPosition(), engine::Vec2(0, 0)) << "at the centre";
      EXPECT_NEAR(number->transform().localScale().x, 6.0f, 1e-3f);
      EXPECT_EQ(number->ShuZi->text, number->Num);
      ASSERT_GE(world.SecondsUntil([&] { return !number->sceneObject()->activeSelf(); }, 5.0), 0.0);
      EXPECT_NEAR(Now() - start, c.turn, 0.12);
      float z = needle->transform().localEulerAngles().z;
      // Brings an angle above 180 into the signed range, so that 300 compares as -60 with a
      // negative AngleZ.
      if (z > 180) z -= 360;
      EXPECT_NEAR(z, number->AngleZ, 0.5f) << "its mark reached";
    }
    Leave();
  }
}

TEST_F(Task5Test, BubblesRunTheHoseEverySecondUntilTheLastNumberThenTheTaskEnds) {
  const double tapped = OpenAndTapTheValve();
  ASSERT_GE(world.SecondsUntil([&] { return !Page5()->CricleTemplates.empty(); }, 3.0), 0.0);
  EXPECT_NEAR(Now() - tapped, 1.0, 0.15) << "the first bubble with the hiss";
  // Follow the first bubble from the pump along the hose to its end.
  engine::Ref<engine::SceneObject> first = Page5()->CricleTemplates.front();
  const auto hose = Page5()->HosePoints();
  const double born = Now();
  float worst = 0;
  engine::Vec3 last = first->transform().position();
  EXPECT_LT(OffTheHose(last), 1.0f);
  world.Step();
  // The reference turns false once the bubble is destroyed, which ends the loop. The position is
  // saved before the step because it cannot be read afterwards, so last holds the final point for
  // the comparison with the hose's end.
  while (first) {
    last = first->transform().position();
    worst = std::max(worst, OffTheHose(last));
    world.Step();
    ASSERT_LT(Now() - born, 4.0);
  }
  EXPECT_NEAR(Now() - born, 3.0, 0.05) << "3 s along the hose";
  EXPECT_LT(worst, 1.0f) << "on the hose all the way";
  EXPECT_NEAR(last.x, hose.back().x, 1.0f);
  EXPECT_NEAR(last.y, hose.back().y, 1.0f);
  // One new bubble a second through the count.
  const size_t made = Page5()->CricleTemplates.size();
  world.RunFor(5.0);
  // Five seconds at one bubble a second give 5, with one more or less at the edges. As a run lasts
  // 3 s, about 3 are on the hose together.
  EXPECT_NEAR(static_cast<double>(Page5()->CricleTemplates.size() - made), 5.0, 1.0);
  EXPECT_LE(Bubbles(), 3u) << "each goes at the hose's end";
  ASSERT_TRUE(world.RunUntil([&] { return Page5()->IsEnd; }, 40.0));
  world.Step();
  EXPECT_EQ(Bubbles(), 0u) << "the rest go at once";
  EXPECT_EQ(Nozzle(), Page5()->StartPos) << "the hose comes off";
  for (const auto& number : Page5()->ReadNums) EXPECT_FALSE(number->sceneObject()->activeSelf());
  const size_t after = Page5()->CricleTemplates.size();
  // This is longer than the 1 s between bubbles, so a pump still running would add at least one.
  world.RunFor(1.5);
  EXPECT_EQ(Page5()->CricleTemplates.size(), after) << "no bubble after the last number";
  ASSERT_GE(world.SecondsUntil([&] { return Recorded(); }, 4.0), 0.0);
  EXPECT_EQ(Started(Constants::Task5End), 1u);
}

TEST_F(Task5Test, ABubbleTemplateThatDoesNotLoadIsLoggedOnceAndTheCountGoesOn) {
  shell->assets[Task5TireInflationPage::BubbleTemplate()] = nullptr;
  OpenAndTapTheValve();
  ASSERT_TRUE(world.RunUntil([&] { return Page5()->IsEnd; }, 40.0));
  EXPECT_TRUE(Page5()->CricleTemplates.empty());
  ASSERT_TRUE(world.RunUntil([&] { return Recorded(); }, 10.0));
  // Bubbles fall due every second through ten numbers of 2 s, so a single entry shows that the
  // failure is not logged again for later ones.
  EXPECT_EQ(world.log().Count("cannot make its bubbles"), 1u);
  EXPECT_EQ(Started(Constants::Task5End), 1u);
}

}  // namespace
}  // namespace orvo::tractor
