// Chapter 15, composting and the incineration blackboard: the guide's buttons one at a time above the
// mask, one animation per tap in the order a, a1, b, b1, c, c1, LV2, LV3, the animations' events sounding
// on their channels only while their animation plays, the blackboard 3 s after the valve's animation and
// the end 5 s after its last clip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/ui/Button.h"
#include "subgames/rubbish/chapter15/RChapter15MainUI.h"
#include "subgames/rubbish/tests/ChapterWorld.h"

namespace orvo::rubbish {
namespace {

using C = RubbishCarConstants;
using Play = RChapter15MainPlay;
using Step = EChapter15Guide;

// Checks the chapter 15 lookup tables directly, then plays the chapter's page on the fixture's
// clock. Open fetches the page and its play object, Tap presses a button, and the tests follow the
// effect through curStep, the one visible button and the animation on track 0. A step moves on
// when its animation ends, so each test must wait for that before it taps again. Sounds are
// counted from what the world records, with Started and Multiple keeping the two channels apart.
// Times are bracketed by one look shortly before the expected moment and one shortly after.
TEST(Chapter15Tables, EachEventNameSoundsItsClipOnItsChannelAndOtherNamesNothing) {
  struct Case {
    const char* name;
    const char* clip;
    // The expected channel: true for single, false for multiple. The clock alone is expected on
    // the multiple channel, because it has to sound over the others.
    bool single;
  };
  const Case cases[] = {{"images/safeng", C::Chapter15Sa, true},           {"images/jiaoban", C::Chapter15JiaoBanEff, true},
                        {"images/shizhong", C::Chapter15Clock, false},     {"images/fajiaozhangmao", C::Chapter15Zhangmao, true},
                        {"images/yeti", C::Chapter15LiuChu, true},         {"images/fajiaoye", C::Chapter15FaJiaoYe, true},
                        {"images/zuizhong", C::Chapter15Get, true},        {"images/laji", C::Chapter15Sa, true}};
  for (const Case& c : cases) {
    // Starts as the opposite of the expected value, so the check below passes only if EventClip
    // really writes the flag.
    bool single = !c.single;
    EXPECT_STREQ(Play::EventClip(c.name, &single), c.clip) << c.name;
    EXPECT_EQ(single, c.single) << c.name;
  }
  // The bare "safeng" must find nothing although "images/safeng" does, so names are matched with
  // their prefix. The null flag requires that an unmatched name is never written through it.
  for (const char* other : {"images/other", "safeng", ""}) EXPECT_EQ(Play::EventClip(other, nullptr), nullptr) << other;
  // Each button plays only at its own steps.
  EXPECT_EQ(Play::AnimationOf(0, Step::step2), "");
  // Both pairs are crossed on purpose: step 2 belongs to button 1 and step 3 to button 0.
  EXPECT_EQ(Play::AnimationOf(1, Step::step3), "");
}

// The two pointers are borrowed from the open page and stay null until Open has run, so the
// helpers work only after it.
class Chapter15Test : public testing::RubbishChapter {
 protected:
  // Passing false returns before the first step, so that the state without any guide button can be
  // examined. A failed ASSERT in here leaves this helper only, not the test that called it.
  void Open(bool waitForGuide = true) {
    page = OpenChapter<RChapter15MainUI>(15, {kHarmfulRoute, kKitchenRoute});
    ASSERT_NE(page, nullptr);
    play = page->play();
    ASSERT_NE(play, nullptr);
    if (waitForGuide) {
      ASSERT_TRUE(world.RunUntil([&] { return play->curStep == Step::step1; }, 5.0));
    }
  }
  // The array order defines the button numbers of all the tests, and type must be 0 to 3. Buttons
  // 0 and 1 alternate through steps 1 to 6, button 2 serves step 7 and button 3 step 8.
  engine::ui::Button* ButtonOf(int type) const {
    const engine::Ref<engine::ui::Button>* buttons[4] = {&play->guideClickRubbishBtn, &play->pingziBtn, &play->tongBtn,
                                                         &play->famenBtn};
    return buttons[type]->get();
  }
  // The shown guide button, -1 for none (and -2 for more than one).
  int Shown() const {
    int shown = -1;
    for (int i = 0; i < 4; ++i) {
      // The first visible button gives its index and a second turns the result into -2. A third
      // leaves it at -2, since only -1 is replaced by an index.
      if (ButtonOf(i)->sceneObject()->activeSelf()) shown = shown == -1 ? i : -2;
    }
    return shown;
  }
  // An empty track gives an empty string, which equals no animation name in these tests.
  std::string Playing() const {
    auto entry = play->skeleton->state()->GetCurrent(0);
    return entry ? entry->animationName() : std::string();
  }
  // Started leaves the multiple channel out, so its sounds are read from the log: the clock later
  // counts 1 here and 0 there.
  size_t Multiple(const std::string& address) { return world.log().Count("[sound] multiple " + testing::ClipName(address)); }

  RChapter15MainUI* page = nullptr;
  Play* play = nullptr;
};

TEST_F(Chapter15Test, AlternatingTapsPlayTheEightAnimationsInOrderEachWithOnlyItsOwnButtonShown) {
  Open(false);
  EXPECT_EQ(play->curStep, Step::None);
  EXPECT_EQ(Shown(), -1);
  EXPECT_EQ(Playing(), "empty");
  EXPECT_TRUE(play->isCanClick);
  ASSERT_TRUE(world.RunUntil([&] { return play->curStep == Step::step1; }, 5.0));
  EXPECT_EQ(Started(C::Chapter15KCB), 1u);
  EXPECT_TRUE(world.RunUntil([&] { return Multiple(C::Chapter15SaFen) == 1; }, 0.5)) << "the instruction on the multiple channel";
  struct Press {
    int button;
    const char* animation;
  };
  // Entry k belongs to step k + 1, so the loop can compare curStep with a plain counter.
  const Press taps[] = {{0, "LV1_a"}, {1, "LV1_a1"}, {0, "LV1_b"}, {1, "LV1_b1"},
                      {0, "LV1_c"}, {1, "LV1_c1"}, {2, "LV2"},   {3, "LV3"}};
  int step = 1;
  for (const Press& t : taps) {
    SCOPED_TRACE(t.animation);
    ASSERT_EQ(static_cast<int>(play->curStep), step);
    ASSERT_EQ(Shown(), t.button);
    EXPECT_TRUE(MaskShown(page)) << "the mask stays up; the buttons lie above it";
    Tap(ButtonOf(t.button)->sceneObject());
    EXPECT_EQ(Playing(), t.animation);
    EXPECT_EQ(Shown(), -1) << "hidden until the animation ends";
    // The tap only starts the animation; curStep must hold its value until the animation's end
    // moves it on.
    EXPECT_EQ(static_cast<int>(play->curStep), step);
    // The 8 s are a limit and not a length: the wait ends as soon as the step changes.
    ASSERT_TRUE(world.RunUntil([&] { return static_cast<int>(play->curStep) == step + 1; }, 8.0));
    EXPECT_TRUE(Logged(std::string("[rubbish] chapter 15 plays ") + t.animation));
    // Step 6 is the last of the alternating taps, so the instruction for button 2 is due once it
    // has finished.
    if (step == 6) {
      EXPECT_TRUE(world.RunUntil([&] { return Multiple(C::Chapter15JiaoBan) == 1; }, 0.5)) << "the stirring instruction";
    }
    ++step;
  }
  // After the eighth tap curStep is 9, which has no button of its own.
  EXPECT_EQ(Shown(), -1);
  EXPECT_EQ(Multiple(C::Chapter15SaFen), 1u);
  EXPECT_TRUE(MaskShown(page));
}

TEST_F(Chapter15Test, TheEventsSoundOnTheirChannelsOnlyWhileTheirAnimationPlays) {
  Open();
  Tap(ButtonOf(0)->sceneObject());
  // Zero point for the event's timing: the clip must start between 0.4 s and 0.6 s after it.
  const double tapped = engine::Time::time();
  RunTo(tapped + 0.4);
  EXPECT_EQ(Started(C::Chapter15Sa), 0u);
  RunTo(tapped + 0.6);
  EXPECT_EQ(Started(C::Chapter15Sa), 1u) << "at the event's moment";
  ASSERT_TRUE(world.RunUntil([&] { return play->curStep == Step::step2; }, 2.0));
  // The finished animation played again on its own sounds nothing: its handlers are gone.
  play->skeleton->state()->SetAnimation(0, "LV1_a", false);
  world.RunFor(1.0);
  // A handler left behind from the tap would make this 2, and a leftover end handler would move
  // the step below to 3.
  EXPECT_EQ(Started(C::Chapter15Sa), 1u);
  EXPECT_EQ(play->curStep, Step::step2);
  // The stirring and the clock: the clock on the multiple channel does not cut the single sounds.
  for (int b : {1, 0, 1, 0, 1}) {
    // Five taps take steps 2 to 6, which brings the guide to step 7.
    Tap(ButtonOf(b)->sceneObject());
    ASSERT_TRUE(world.RunUntil([&] { return Shown() != -1; }, 3.0));
  }
  ASSERT_EQ(play->curStep, Step::step7);
  Tap(ButtonOf(2)->sceneObject());
  ASSERT_TRUE(world.RunUntil([&] { return Multiple(C::Chapter15Clock) == 1; }, 2.0));
  EXPECT_EQ(Started(C::Chapter15Clock), 0u);
  EXPECT_EQ(Started(C::Chapter15JiaoBanEff), 1u);
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chapter15Zhangmao) == 1; }, 2.0));
  ASSERT_TRUE(world.RunUntil([&] { return play->curStep == Step::step8; }, 4.0));
  Tap(ButtonOf(3)->sceneObject());
  // This clip is the last of the valve animation's three, so the other two must have sounded by
  // the time it starts.
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chapter15Get) == 1; }, 5.0));
  EXPECT_EQ(Started(C::Chapter15LiuChu), 1u);
  EXPECT_EQ(Started(C::Chapter15FaJiaoYe), 1u);
}

TEST_F(Chapter15Test, TheBlackboardComesThreeSecondsAfterTheValveAndTheChapterEndsFiveSecondsAfterItsLastClip) {
  Open();
  // Seven taps leave only the valve, button 3 at step 8.
  for (int b : {0, 1, 0, 1, 0, 1, 2}) {
    Tap(ButtonOf(b)->sceneObject());
    ASSERT_TRUE(world.RunUntil([&] { return Shown() != -1; }, 8.0));
  }
  Tap(ButtonOf(3)->sceneObject());
  ASSERT_TRUE(world.RunUntil([&] { return static_cast<int>(play->curStep) == 9; }, 8.0));
  const double valveDone = engine::Time::time();
  RunTo(valveDone + 2.9);
  EXPECT_FALSE(play->blackBoard->activeSelf());
  RunTo(valveDone + 3.1);
  EXPECT_TRUE(play->blackBoard->activeSelf());
  EXPECT_EQ(Started(C::Chapter15BlackBoard1), 1u);
  // The first blackboard clip has no arrow, so clips[k] goes with RedArrowAnim[k]: BlackBoard2
  // with arrow 0 and BlackBoard6 with arrow 4.
  const std::vector<const char*> clips = {C::Chapter15BlackBoard2, C::Chapter15BlackBoard3, C::Chapter15BlackBoard4,
                                          C::Chapter15BlackBoard5, C::Chapter15BlackBoard6};
  // Each arrow with its clip, one after the other at the 2-s length of the clip before.
  double before = valveDone + 3.0;
  for (size_t k = 0; k < clips.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_FALSE(play->RedArrowAnim[k]->GetCurrentAnimatorStateInfo(0).IsName(Play::kArrowState));
    ASSERT_TRUE(world.RunUntil([&] { return Started(clips[k]) == 1; }, 2.5));
    const double started = engine::Time::time();
    // The tolerance allows for the clock moving in steps. Measuring from the actual start of the
    // clip before keeps small delays from adding up over five clips.
    EXPECT_NEAR(started - before, 2.0, 0.12);
    EXPECT_TRUE(play->RedArrowAnim[k]->GetCurrentAnimatorStateInfo(0).IsName(Play::kArrowState));
    before = started;
  }
  // The six clips start at about 3, 5, 7, 9, 11 and 13 s after the valve, so the last ends at
  // about 15 s. The success picture follows 2 s later and the chapter's end 5 s later.
  const double lastEnds = before + 2.0;
  RunTo(lastEnds + 1.9);
  EXPECT_FALSE(play->succImg->activeSelf());
  RunTo(lastEnds + 2.1);
  EXPECT_TRUE(play->succImg->activeSelf());
  RunTo(lastEnds + 4.9);
  // The procedure number is one above the chapter number: 16 while chapter 15 is open, 17 for the
  // next page.
  EXPECT_EQ(Nav()->CurrentProcedure, 16);
  RunTo(lastEnds + 5.2);
  EXPECT_EQ(Nav()->CurrentProcedure, 17);
  EXPECT_NE(RecordFile().find(R"({"SceneName":"rChapter15","Finished":true})"), std::string::npos) << RecordFile();
}

TEST_F(Chapter15Test, AnUnknownEventIsLoggedAndAMissingAnimationStillLetsTheGuideGoOn) {
  Open();
  engine::anim::SkeletonEvent unknown;
  unknown.name = "images/nothing";
  auto entry = play->skeleton->state()->GetCurrent(0);
  ASSERT_NE(entry, nullptr);
  // The instruction must have started before the sounds are counted, or it would be taken for a
  // sound of the unknown event.
  ASSERT_TRUE(world.RunUntil([&] { return Multiple(C::Chapter15SaFen) == 1; }, 0.5));
  const size_t sounds = world.log().Count("[sound] ");
  play->HandleSkeletonEvent(*entry, unknown);
  // Lets a sound that was wrongly requested reach the log before the count is compared.
  world.Step(2);
  EXPECT_TRUE(Logged("[rubbish] chapter 15: no sound for the event images/nothing"));
  EXPECT_EQ(world.log().Count("[sound] "), sounds);
  // Without the composting scene every tap moves the guide on at once.
  play->skeleton = nullptr;
  // Playing reads through the skeleton and cannot be used from here on, so only the log, the step
  // and the buttons are checked.
  Tap(ButtonOf(0)->sceneObject());
  EXPECT_TRUE(Logged("[rubbish] chapter 15: the composting scene cannot play LV1_a"));
  EXPECT_EQ(play->curStep, Step::step2);
  EXPECT_EQ(Shown(), 1);
}

TEST_F(Chapter15Test, ClosingTheChapterStopsItsSound) {
  Open();
  Tap(ButtonOf(0)->sceneObject());
  // The sound has to be running when the page closes, otherwise there would be nothing to stop.
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chapter15Sa) == 1; }, 1.0));
  Nav()->BtnPreClicked();
  world.Step(3);
  EXPECT_TRUE(Logged("[sound] single stopped"));
}

}  // namespace
}  // namespace orvo::rubbish
