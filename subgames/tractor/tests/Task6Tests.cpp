// Task 6 on the shipped page, on the test clock (every line 2 s, every control's sound 1 s): the lines
// play in order; each control takes its tap only from its own step on, its prompt repeated 12 s after
// the step opens and then every 12 s + its length + 1 s; a tap ends the wait at once and its sound takes
// the channel; the engine's tap starts the cab; the controls sit on each theme's cab; without a cab the
// task still plays; with no tap it never ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "framework/kernel/GlobalControl.h"
#include "subgames/tractor/task6/Task6CabIntroductionPage.h"
#include "subgames/tractor/tests/TractorWorld.h"

namespace orvo::tractor {
namespace {

// Drives the sixth task's page with taps on simulated time and checks what it shows, plays and
// records. SetUp fixes the clip lengths, and the expected times are sums of them. Open6 stores the
// opening time in `opened`, which NextStart and TapAndAwait subtract from the clock, so it has to
// run before them. The tests follow the page through counts of started clips, the visibility of
// its nodes, its clicked flags and the text of the record file. The last two tests open the page
// with GoTo instead, because they change the cab model first.
class Task6Test : public testing::TractorVisit {
 protected:
  void SetUp() override {
    TractorVisit::SetUp();
    // Lines and control sounds get different lengths, so a measured gap tells which of them the
    // page waited for: 1 s after the engine's tap is its sound, not a line.
    for (const char* line : {Constants::Task6Prologue, Constants::Task6AnQuanDai, Constants::Task6QiDong,
                             Constants::Task6KaiDeng, Constants::Task6LaBa})
      ClipLasts(line, 2.0);
    for (const char* sound : {Constants::CommonEngine, Constants::CommonClickLight, Constants::CommonLaBa})
      ClipLasts(sound, 1.0);
  }
  void Open6() {
    GoTo(6);
    opened = Now();
  }
  Task6CabIntroductionPage* Page6() const { return Page<Task6CabIntroductionPage>(); }
  engine::SceneObject* Node(const char* name) const { return Page6()->GetVariable(name); }
  bool Shown(const char* name) const { return Page6()->GetNodeActive(name); }
  void TapNode(const char* name) { Tap(Node(name)); }
  // Waits for the clip's next start; its time since the open.
  double NextStart(const char* clip, double timeout = 40.0) {
    // The count is taken first, so a start before the call does not satisfy the wait: once the
    // engine prompt has played at 4 s, its next start is the first repeat, near 19 s. On a timeout
    // the failure is recorded and the current time is still returned.
    const size_t before = Started(clip);
    EXPECT_GE(world.SecondsUntil([&] { return Started(clip) > before; }, timeout), 0.0) << clip;
    return Now() - opened;
  }
  // Taps the node and waits for the clip's next start; its time since the open.
  double TapAndAwait(const char* node, const char* clip) {
    // Counted before the tap, so a sound that starts in the tap's own frame is still seen.
    const size_t before = Started(clip);
    TapNode(node);
    EXPECT_TRUE(world.RunUntil([&] { return Started(clip) > before; }, 1.0)) << clip;
    return Now() - opened;
  }
  bool CockpitPlaying() const {
    auto* cab = Page6()->Cab();
    // A missing cab, cockpit or animator counts as not playing, so the tests can ask without null
    // checks of their own.
    if (cab == nullptr || !cab->Cockpit || cab->Cockpit->animator() == nullptr) return false;
    return cab->Cockpit->animator()->GetCurrentAnimatorStateInfo(0).shortNameHash ==
           engine::anim::Animator::StringToHash("Play");
  }
  // Matches exact text: the two keys must stay adjacent, in this order and without spaces, in the
  // saved record.
  bool Recorded() { return RecordFile().find("\"SceneID\":6,\"Finished\":true") != std::string::npos; }

  // Clock time of the latest Open6; it stays 0 in tests that go to the page directly.
  double opened = 0;
};

TEST_F(Task6Test, TheLinesPlayInOrderAndEachControlTakesItsTapOnlyFromItsStep) {
  Open6();
  struct Step {
    const char* clip;
    double at;  // seconds after the open
  };
  EXPECT_NEAR(NextStart(Constants::Task6Prologue, 1.0), 0.0, 0.1);
  // One second in, the 2 s prologue is still playing, so the three taps below come before the
  // engine's step has opened.
  world.RunFor(1.0);
  TapNode("mBtnQianDeng");  // too early: nothing
  TapNode("mBtnLaBa");
  TapNode("mBtnYinQing");
  // The wait for the second line begins once the first has started. A line played too early would
  // already be counted, and the wait would miss it.
  for (const Step& s : {Step{Constants::Task6AnQuanDai, 2.0}, Step{Constants::Task6QiDong, 4.0}}) {
    SCOPED_TRACE(s.clip);
    EXPECT_NEAR(NextStart(s.clip, 5.0), s.at, 0.2);
  }
  EXPECT_FALSE(Page6()->ClickedYinQing) << "the engine before its step";
  ASSERT_GE(world.SecondsUntil([&] { return Shown("mYinQing"); }, 5.0), 0.0);
  // The start prompt begins at 4 s, lasts 2 s, and the pointer follows 1 s later.
  EXPECT_NEAR(Now() - opened, 7.0, 0.25);
  EXPECT_EQ(world.log().Count("注册引擎时间"), 1u);
  TapNode("mBtnQianDeng");
  TapNode("mBtnLaBa");
  world.RunFor(1.0);
  EXPECT_FALSE(Page6()->ClickedQianDeng);
  EXPECT_FALSE(Page6()->ClickedLaBa);
  // The counts are unsigned, so a zero sum means that neither sound started.
  EXPECT_EQ(Started(Constants::CommonClickLight) + Started(Constants::CommonLaBa), 0u);
  EXPECT_FALSE(CockpitPlaying()) << "the cab waits for the engine";
  const double engineAt = TapAndAwait("mBtnYinQing", Constants::CommonEngine);
  EXPECT_TRUE(Page6()->ClickedYinQing);
  EXPECT_FALSE(Shown("mYinQing"));
  // Both helpers measure from the opening, so their difference is the gap between the tap and the
  // light prompt: the engine sound's 1 s.
  EXPECT_NEAR(NextStart(Constants::Task6KaiDeng, 2.0) - engineAt, 1.0, 0.15);
  EXPECT_TRUE(CockpitPlaying()) << "the engine starts the cab";
  ASSERT_GE(world.SecondsUntil([&] { return Shown("mCheDengHand"); }, 5.0), 0.0);
  // The horn's flag is read after the light's tap has taken effect, so a delayed answer to this
  // tap would show as well.
  TapNode("mBtnLaBa");  // still too early for the horn
  TapAndAwait("mBtnQianDeng", Constants::CommonClickLight);
  EXPECT_FALSE(Page6()->ClickedLaBa);
  EXPECT_FALSE(Shown("mCheDengHand"));
  ASSERT_GE(world.SecondsUntil([&] { return Shown("mLight"); }, 2.0), 0.0);
  const double hornPrompt = NextStart(Constants::Task6LaBa, 3.0);
  ASSERT_GE(world.SecondsUntil([&] { return Shown("mLaBa"); }, 5.0), 0.0);
  EXPECT_NEAR(Now() - opened - hornPrompt, 3.0, 0.15) << "the pointer after the prompt and 1 s";
  world.RunFor(2.2);
  const double hornAt = TapAndAwait("mBtnLaBa", Constants::CommonLaBa);
  EXPECT_TRUE(Page6()->ClickedLaBa);
  ASSERT_GE(world.SecondsUntil([&] { return Recorded(); }, 6.0), 0.0);
  EXPECT_NEAR(Now() - opened - hornAt, 4.0, 0.15) << "the horn's sound and 3 s";
}

TEST_F(Task6Test, WithNoTapThePromptRepeatsEveryTwelveSecondsPlusItsLengthAndASecondAndTheTaskWaits) {
  Open6();
  ASSERT_GE(world.SecondsUntil([&] { return Shown("mYinQing"); }, 10.0), 0.0);
  const double step = Now() - opened;
  std::vector<double> prompts;
  // The prompt that introduced the step is already counted, so these are repeats: with the step
  // open at 7 s they fall near 19, 34 and 49 s.
  for (int i = 0; i < 3; ++i) prompts.push_back(NextStart(Constants::Task6QiDong, 20.0));
  EXPECT_NEAR(prompts[0] - step, 12.0, 0.15) << "12 s after the step opens";
  EXPECT_NEAR(prompts[1] - prompts[0], 15.0, 0.15) << "12 s + its 2 s + 1 s";
  EXPECT_NEAR(prompts[2] - prompts[1], 15.0, 0.15);
  // Longer than the 15 s cycle, so another repeat goes unanswered before the page is checked to be
  // still open and unrecorded.
  world.RunFor(20.0);
  EXPECT_EQ(OpenTask(), 6);
  EXPECT_EQ(Started(Constants::CommonEngine), 0u);
  EXPECT_FALSE(Recorded());
}

TEST_F(Task6Test, ATapEndsTheWaitAtOnceAndNoPromptFollowsIt) {
  struct Case {
    const char* what;
    bool duringPrompt;  // else during the 12 s before the next prompt
  };
  for (const Case& c : {Case{"between prompts", false}, Case{"during a repeated prompt", true}}) {
    SCOPED_TRACE(c.what);
    Open6();
    ASSERT_GE(world.SecondsUntil([&] { return Shown("mYinQing"); }, 10.0), 0.0);
    if (c.duringPrompt) {
      // The first repeat is due 12 s after the step opens, so 14 s is enough; half a second later
      // its 2 s are still running.
      NextStart(Constants::Task6QiDong, 14.0);
      world.RunFor(0.5);
    } else {
      world.RunFor(6.0);
    }
    // Baselines taken right before the tap keep the checks independent of starts from the previous
    // pass of the loop.
    const size_t prompts = Started(Constants::Task6QiDong);
    const size_t engines = Started(Constants::CommonEngine);
    const double tapped = Now();
    TapNode("mBtnYinQing");
    ASSERT_TRUE(world.RunUntil([&] { return Started(Constants::CommonEngine) > engines; }, 1.0));
    EXPECT_LT(Now() - tapped, 0.1) << "at once";
    // Twice the 15 s cycle: a repeat loop that survived the tap would have prompted again within
    // this time.
    world.RunFor(30.0);
    EXPECT_EQ(Started(Constants::Task6QiDong), prompts) << "no prompt after the tap";
    Leave();
  }
}

TEST_F(Task6Test, TheControlsSitAtLocalZeroOnEveryThemesCab) {
  for (int theme = 0; theme < static_cast<int>(TractorCabCreateDataModel::kThemes.size()); ++theme) {
    SCOPED_TRACE(TractorCabCreateDataModel::kThemes[static_cast<size_t>(theme)]);
    Enter();
    // The theme is set after Enter and before GoTo, so the index is in place when the page opens
    // and takes its cab.
    OrvoFramework::GlobalControl::GetGlobalControl<TractorCabCreateDataModel>()->CabIndex = theme;
    GoTo(6);
    Settle();
    auto* cab = Page6()->Cab();
    ASSERT_NE(cab, nullptr);
    ASSERT_TRUE(cab->CabObj);
    struct Case {
      engine::SceneObject* control;
      const char* node;
      engine::SceneObject* parent;
    };
    // The node is checked by name and against the cab's own reference, so a same-named node
    // elsewhere does not pass. For the engine the expected chain is CabObj, Ops, Op2, YinQing.
    for (const Case& c : {Case{cab->YinQing.get(), "Op2", cab->yinQingParent.get()},
                          Case{cab->CheDeng.get(), "Op4", cab->cheDengParent.get()},
                          Case{cab->LaBa.get(), "Op3", cab->laBaParent.get()}}) {
      SCOPED_TRACE(c.node);
      ASSERT_NE(c.control, nullptr);
      auto* parent = c.control->transform().parent();
      ASSERT_NE(parent, nullptr);
      EXPECT_EQ(parent->sceneObject()->name(), c.node);
      EXPECT_EQ(parent->sceneObject(), c.parent);
      EXPECT_EQ(parent->parent()->sceneObject()->name(), "Ops");
      EXPECT_EQ(parent->parent()->parent()->sceneObject(), cab->CabObj.get());
      // A zero offset means the control takes its place from the theme's node: moving that node
      // moves the control.
      EXPECT_EQ(c.control->transform().localPosition(), engine::Vec3(0, 0, 0));
    }
    EXPECT_FALSE(CockpitPlaying()) << "the template clears AutoPlay";
    Leave();
  }
}

TEST_F(Task6Test, WithoutACabTheControlsStayWhereTheTemplatePutThemAndTheTaskPlays) {
  Enter();
  auto* model = OrvoFramework::GlobalControl::GetGlobalControl<TractorCabCreateDataModel>();
  // Cleared before the page opens, and just for the selected theme, so there is no template to
  // build a cab from.
  model->CabTemplates[static_cast<size_t>(model->CabIndex)].Template = nullptr;
  GoTo(6);
  Settle();
  auto* cab = Page6()->Cab();
  ASSERT_NE(cab, nullptr);
  EXPECT_FALSE(cab->CabObj);
  EXPECT_EQ(cab->YinQing->transform().parent()->sceneObject(), cab->sceneObject()) << "left where it was";
  for (const char* button : {"mBtnYinQing", "mBtnQianDeng", "mBtnLaBa"}) {
    SCOPED_TRACE(button);
    // Index 4 is the first letter after "mBtn": Y waits for the engine's pointer, Q for the
    // light's. The horn's branch also needs its prompt to have started, since && binds tighter
    // than the conditional operator.
    ASSERT_TRUE(world.RunUntil([&] { return button[4] == 'Y'   ? Shown("mYinQing")
                                            : button[4] == 'Q' ? Shown("mCheDengHand")
                                                               : Shown("mLaBa") && Started(Constants::Task6LaBa) > 0; },
                               20.0));
    world.RunFor(2.2);
    TapNode(button);
  }
  ASSERT_TRUE(world.RunUntil([&] { return Recorded(); }, 10.0));
  EXPECT_EQ(Started(Constants::CommonLaBa), 1u);
}

}  // namespace
}  // namespace orvo::tractor
