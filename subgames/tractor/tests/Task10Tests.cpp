// Task 10 on the shipped page, on the test clock (ring, opening, navigation and prompt lines 2 s, the right
// answer 2 s, the wrong one 1.5 s): the walkie-talkie rings large, the navigation slot grows to twice its
// size at its place, and the buttons open only after the prompt's flash; a wrong press closes both for
// the 3 s of its flash and restarts the 10-s hint wait, so a hint due in the flash is skipped; the yellow
// button shows the route and ends the task, with or without the route's animation, and with no cab the
// task still plays.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/tests/LayoutCheck.h"
#include "framework/kernel/GlobalControl.h"
#include "shell/tests/InGameOverlay.h"
#include "subgames/tractor/task10/Task10GoUplandPage.h"
#include "subgames/tractor/tests/TractorWorld.h"

namespace orvo::tractor {
namespace {

constexpr double kLine = 2.0;
constexpr double kWrongLine = 1.5;
constexpr double kFlash = 3.0;
// From the page's opening: 1 s, the ring's move and its three shakes, the opening line and 1 s, the
// navigation line and 1 s, the prompt, its flash.
constexpr double kRingEnds = 1.0 + 0.2 + 2.4;
constexpr double kNavigation = kRingEnds + kLine + 1.0;
constexpr double kButtonsOpen = kNavigation + kLine + 1.0 + kLine + kFlash;

class Task10Test : public testing::TractorVisit {
 protected:
  void SetUp() override {
    TractorVisit::SetUp();
    for (const char* clip : {Constants::Task10WalkieTalkieRing, Constants::Task10Opening, Constants::Task10OpenTheNavigation,
                             Constants::Task10Prompt, Constants::Task10RightAnswer})
      ClipLasts(clip, kLine);
    ClipLasts(Constants::Task10WrongAnswer, kWrongLine);
  }
  void Open10() {
    GoTo(10);
    opened = Now();
  }
  void OpenButtons() {
    const size_t before = Opened();
    Open10();
    ASSERT_TRUE(world.RunUntil([&] { return Opened() > before; }, kButtonsOpen + 1.0));
  }
  // The times the buttons opened, the right and the wrong presses taken (a visit's log holds them all).
  size_t Opened() { return Count("注册按钮事件") - Wrong() - Right(); }
  size_t Wrong() { return Count("注册按钮事件1"); }
  size_t Right() { return Count("注册按钮事件2"); }
  Task10GoUplandPage* Page10() const { return Page<Task10GoUplandPage>(); }
  void Press(const char* button) { Tap(Page10()->GetVariable(button)); }
  bool Logged(const char* line) { return world.log().Contains(line); }
  size_t Count(const char* line) { return world.log().Count(line); }
  size_t Prompts() { return Started(Constants::Task10Prompt); }
  double Since(double t) const { return Now() - t; }
  bool Recorded() { return RecordFile().find("\"SceneID\":10,\"Finished\":true") != std::string::npos; }

  double opened = 0;
};

TEST_F(Task10Test, TheRadioRingsTheNavigationGrowsAndTheButtonsOpenOnlyAfterThePromptsFlash) {
  Open10();
  auto* article = Page10()->mArticle;
  ASSERT_NE(article, nullptr);
  world.RunFor(0.9);
  EXPECT_FLOAT_EQ(article->localScale().x, 1.0f) << "a second's pause first";
  EXPECT_FALSE(Page10()->GetNodeActive("mMask"));
  world.RunFor(0.4);
  EXPECT_EQ(article->localScale(), engine::Vec3(7, 7, 7));
  EXPECT_EQ(article->localPosition(), Task10GoUplandPage::kRingAt);
  EXPECT_TRUE(Page10()->GetNodeActive("mMask"));
  EXPECT_EQ(Count(("[sound] multiple " + testing::ClipName(Constants::Task10WalkieTalkieRing)).c_str()), 1u);
  world.RunFor(0.3);
  EXPECT_GT(article->localEulerAngles().z, 1.0f) << "shaking";
  EXPECT_LT(Page10()->mArticleAlpha->color.a, 1.0f) << "blinking";

  ASSERT_GE(world.SecondsUntil([&] { return Started(Constants::Task10Opening) == 1; }, 4.0), 0.0);
  EXPECT_NEAR(Since(opened), kRingEnds, 0.15);
  EXPECT_EQ(Count(("[audio] stopped " + testing::ClipName(Constants::Task10WalkieTalkieRing)).c_str()), 1u);
  EXPECT_EQ(Page10()->mArticleAlpha->color.a, 0.0f);
  EXPECT_NEAR(article->localEulerAngles().z, 0.0f, 0.01f);

  // Presses before the buttons open, one of each during the navigation line and the prompt's flash.
  auto* slot = engine::SceneObject::Find("Op10");
  ASSERT_NE(slot, nullptr);
  engine::Transform* navigation = Page10()->GetVariable("mRightBtn")->transform().parent();
  EXPECT_EQ(navigation->parent(), &slot->transform()) << "the cab took its navigation";
  EXPECT_EQ(navigation->localPosition(), engine::Vec3(0, 0, 0));
  ASSERT_GE(world.SecondsUntil([&] { return Started(Constants::Task10OpenTheNavigation) == 1; }, 4.0), 0.0);
  EXPECT_NEAR(Since(opened), kNavigation, 0.2);
  world.RunFor(0.25);
  EXPECT_EQ(slot->transform().localScale(), engine::Vec3(2, 2, 2));
  EXPECT_EQ(slot->GetComponent<engine::ui::RectTransform>()->anchoredPosition(), Task10GoUplandPage::kNavigationAt);
  Press("mRightBtn");
  ASSERT_GE(world.SecondsUntil([&] { return Started(Constants::Task10Prompt) == 1; }, 4.0), 0.0);
  world.RunFor(kLine + 1.0);
  Press("mBtnError");
  Press("mRightBtn");
  ASSERT_GE(world.SecondsUntil([&] { return Logged("注册按钮事件"); }, kFlash), 0.0);
  EXPECT_NEAR(Since(opened), kButtonsOpen, 0.25);
  EXPECT_FALSE(Logged("注册按钮事件1") || Logged("注册按钮事件2")) << "no press counted before";
  EXPECT_EQ(Started(Constants::Task10RightAnswer) + Started(Constants::Task10WrongAnswer), 0u);
  EXPECT_TRUE(Page10()->CanClick);

  // What the child sees now keeps the layout rules under the hub's overlay.
  ASSERT_NE(shell::testing::ShowInGameOverlay(world, *engine::SceneObject::Find("GameFramework/UIRoot")), nullptr);
  for (const std::string& finding : engine::ui::testing::CheckLayout(*engine::SceneObject::Find("GameFramework/UIRoot")))
    ADD_FAILURE() << finding;

  // Unanswered, the prompt comes back 10 s after the buttons opened, then every 10 s and its length.
  const double open = Now();
  ASSERT_GE(world.SecondsUntil([&] { return Prompts() == 2; }, 11.0), 0.0);
  EXPECT_NEAR(Since(open), Task10GoUplandPage::kHintWait, 0.15);
  EXPECT_TRUE(Page10()->ShinBtn->sceneObject()->activeSelf()) << "the highlight flashes with it";
  ASSERT_GE(world.SecondsUntil([&] { return Prompts() == 3; }, 13.0), 0.0);
  EXPECT_NEAR(Since(open), 2 * Task10GoUplandPage::kHintWait + kLine, 0.2);
}

TEST_F(Task10Test, AWrongPressClosesBothButtonsForItsFlashAndStartsTheHintWaitAgain) {
  OpenButtons();
  world.RunFor(8.0);  // the first hint is due 2 s on, inside the flash
  Press("mBtnError");
  const double pressed = Now();
  EXPECT_TRUE(Logged("注册按钮事件1"));
  ASSERT_TRUE(world.RunUntil([&] { return Page10()->GetNodeActive("mError"); }, 0.3));
  EXPECT_EQ(Started(Constants::Task10WrongAnswer), 1u);
  world.RunFor(0.5);
  Press("mRightBtn");
  Press("mBtnError");
  EXPECT_EQ(Wrong(), 1u);
  EXPECT_FALSE(Logged("注册按钮事件2")) << "both are closed";
  EXPECT_FALSE(Page10()->CanClick);
  world.RunFor(kWrongLine);
  EXPECT_TRUE(Page10()->GetNodeActive("mError")) << "the flash outlasts the line";
  ASSERT_GE(world.SecondsUntil([&] { return !Page10()->GetNodeActive("mError"); }, 1.5), 0.0);
  EXPECT_NEAR(Since(pressed), kFlash, 0.15);
  EXPECT_TRUE(Page10()->CanClick);
  EXPECT_FALSE(Page10()->IsClicked);
  EXPECT_EQ(Prompts(), 1u) << "the hint due in the flash was skipped";
  // A second wrong press early in the new wait: the wait starts over after its flash, so no hint comes
  // 10 s after the first reopening.
  world.RunFor(2.0);
  Press("mBtnError");
  EXPECT_EQ(Wrong(), 2u);
  ASSERT_GE(world.SecondsUntil([&] { return Page10()->CanClick; }, kFlash + 0.5), 0.0);
  const double reopened = Now();
  ASSERT_GE(world.SecondsUntil([&] { return Prompts() == 2; }, 11.0), 0.0);
  EXPECT_NEAR(Since(reopened), Task10GoUplandPage::kHintWait, 0.15);
  Press("mRightBtn");
  EXPECT_TRUE(Logged("注册按钮事件2"));
  ASSERT_TRUE(world.RunUntil([&] { return Recorded(); }, kLine + 1.0));
}

TEST_F(Task10Test, TheYellowButtonShowsTheRouteAndEndsTheTaskWithOrWithoutItsAnimation) {
  // The visit ends with this task, so the page stays while the result page comes and the route is seen.
  auto table = MainTaskHelperPage::Tasks();
  table.erase(table.upper_bound(10), table.end());
  MainTaskHelperPage::UseTasks(table);
  for (bool animated : {true, false}) {
    SCOPED_TRACE(animated);
    OpenButtons();
    auto* route = Page10()->Ani.get();
    ASSERT_NE(route, nullptr);
    // Held weakly: the page goes in the frame that moves on.
    engine::Ref<engine::anim::Animation> clip(route->GetComponent<engine::anim::Animation>());
    if (!animated) Page10()->Ani = engine::Ref<kit::KvAnimation>();
    auto* arrow = Page10()->mArrow;
    const size_t right = Right(), wrong = Wrong(), lines = Started(Constants::Task10RightAnswer);
    Press("mRightBtn");
    const double pressed = Now();
    EXPECT_EQ(Right(), right + 1);
    Press("mBtnError");
    EXPECT_EQ(Wrong(), wrong) << "closed once answered";
    ASSERT_TRUE(world.RunUntil([&] { return arrow->activeSelf(); }, 0.3));
    EXPECT_EQ(Started(Constants::Task10RightAnswer), lines + 1);
    world.RunFor(0.5);
    EXPECT_LT(arrow->transform().localScale().x, 0.95f) << "the route arrow flashes";
    bool played = false, arrowShown = true;
    const size_t saves = Saves();
    engine::Ref<engine::SceneObject> arrowRef(arrow);
    ASSERT_TRUE(world.RunUntil([&] { return Saves() > saves; }, kLine + 0.5, [&] {
      played |= clip && clip->isPlaying();
      if (arrowRef) arrowShown = arrowRef->activeSelf();
    }));
    EXPECT_NEAR(Since(pressed), kLine, 0.15);
    EXPECT_FALSE(arrowShown) << "hidden after the line";
    EXPECT_EQ(played, animated);
    EXPECT_TRUE(Recorded());
    Leave();
  }
}

TEST_F(Task10Test, WithoutACabTheNavigationStaysSmallItIsLoggedAndTheTaskPlays) {
  Enter();
  auto* model = OrvoFramework::GlobalControl::GetGlobalControl<TractorCabCreateDataModel>();
  model->CabTemplates[static_cast<size_t>(model->CabIndex)].Template = nullptr;
  GoTo(10);
  opened = Now();
  ASSERT_TRUE(world.RunUntil([&] { return Logged("注册按钮事件"); }, kButtonsOpen + 1.0));
  EXPECT_TRUE(Logged("finds no active \"Op10\""));
  EXPECT_NEAR(Since(opened), kButtonsOpen, 0.25) << "no step is lost";
  auto* navigation = Page10()->GetVariable("mRightBtn")->transform().parent();
  EXPECT_EQ(navigation->localScale(), engine::Vec3(1, 1, 1));
  Press("mRightBtn");
  ASSERT_TRUE(world.RunUntil([&] { return Recorded(); }, kLine + 1.0));
}

}  // namespace
}  // namespace orvo::tractor
