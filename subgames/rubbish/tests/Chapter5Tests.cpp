// The route hub on its shipped page: the opening voice by the routes done, refusing taken trucks,
// choosing, changing and dropping a choice, and go, which appends the route and moves on after "go".
#include <gtest/gtest.h>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/ui/Button.h"
#include "subgames/rubbish/chapter5/RChapter5MainUI.h"
#include "subgames/rubbish/tests/ChapterWorld.h"

namespace orvo::rubbish {
namespace {

using C = RubbishCarConstants;

// The fixture for the route hub. Open takes the routes done so far, and tests then tap trucks by
// index and the go button. Truck 0 is the harmful rubbish route, 1 kitchen rubbish and 3
// recyclables, while truck 2 has no route. A curSelect of -1 means that nothing is chosen.
class Chapter5Test : public testing::RubbishChapter {
 protected:
  // Opens the hub (page 6) with `done` chosen before.
  void Open(std::vector<RubbishType> done = {}) {
    Enter();
    // Set after Enter and before the page opens, because the opening voice depends on how many
    // routes are in the list.
    Nav()->selectedRubbishList = std::move(done);
    Nav()->CloseCurPage();
    Nav()->CurrentProcedure = 6;
    Nav()->OpenCurPage();
    ASSERT_TRUE(world.RunUntil([&] { return Page<RChapter5MainUI>() != nullptr; }, 3.0));
    page = Page<RChapter5MainUI>();
    play = page->play();
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(UntilMaskHidden(page));
  }
  RChapter5ResponseItem* Truck(int i) const { return play->responseItems.at(static_cast<size_t>(i)).get(); }
  void TapTruck(int i) { Tap(Truck(i)->sceneObject()); }
  void TapGo() { Tap(play->goBtn->sceneObject()); }
  // Reads track 0. With nothing playing there the result is an empty name, which equals none of
  // the names the tests expect.
  std::string Animation(int i) const {
    auto current = Truck(i)->skeleAnim->state()->GetCurrent(0);
    return current ? current->animationName() : std::string();
  }
  // A refusal blocks taps through isCanClick, while a choice puts up the mask. Waiting for both
  // makes this usable after either.
  void Settle() { ASSERT_TRUE(world.RunUntil([&] { return play->isCanClick && !MaskShown(page); }, 8.0)); }

  RChapter5MainUI* page = nullptr;
  RChapter5MainPlay* play = nullptr;
};

TEST_F(Chapter5Test, TheOpeningVoiceSaysHowManyRoutesAreDone) {
  struct Case {
    std::vector<RubbishType> done;
    const char* voice;
  };
  const std::vector<Case> cases = {{{}, C::Chapter5KCB},
                                   {{RubbishType::HarmfulRubbish}, C::Chapter11KCB},
                                   {{RubbishType::HarmfulRubbish, RubbishType::KitchenRubbish}, C::Chapter16KCB}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.done.size());
    // Counted before the page opens, so the check is on the increase alone.
    const size_t before = Started(c.voice);
    Open(c.done);
    EXPECT_EQ(Started(c.voice), before + 1);
  }
}

TEST_F(Chapter5Test, ATakenTruckIsRefusedAndTheChoiceStays) {
  Open({RubbishType::HarmfulRubbish});
  TapTruck(0);
  EXPECT_FALSE(play->isCanClick) << "taps wait for the refusal";
  EXPECT_FALSE(Truck(0)->isSelected);
  EXPECT_EQ(play->curSelect, -1);
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chaper5SelectedVoice) == 1; }, 1.0));
  // Truck 1 is free, so only the running refusal can be why this tap is ignored. The same tap
  // after Settle is accepted.
  TapTruck(1);
  EXPECT_FALSE(Truck(1)->isSelected) << "ignored during the refusal";
  Settle();
  EXPECT_TRUE(play->grayGo->activeSelf());
  TapTruck(1);
  EXPECT_TRUE(Truck(1)->isSelected);
}

TEST_F(Chapter5Test, TapsSelectMoveAndDropTheChoice) {
  Open();
  EXPECT_EQ(Animation(1), "out");
  TapTruck(1);
  EXPECT_TRUE(Truck(1)->isSelected);
  EXPECT_TRUE(MaskShown(page));
  EXPECT_EQ(play->curSelect, 1);
  EXPECT_TRUE(play->go->activeSelf());
  EXPECT_FALSE(play->grayGo->activeSelf());
  EXPECT_EQ(Animation(1), "in");
  // The window opens with "in" and goes over to "loop" when that has played out; 0.6 s is enough
  // for the change.
  world.RunFor(0.6);
  EXPECT_EQ(Animation(1), "loop");
  Settle();
  EXPECT_EQ(Started(C::Chapter5ClickVoice), 1u);
  EXPECT_EQ(Started(RChapter5ResponseItem::MottoOf(1)), 1u);

  // Choosing another truck closes the old one in the same step: truck 1 goes back to "out" and
  // curSelect moves straight from 1 to 3.
  TapTruck(3);
  EXPECT_TRUE(Truck(3)->isSelected);
  EXPECT_FALSE(Truck(1)->isSelected) << "one truck at a time";
  EXPECT_EQ(Animation(1), "out");
  EXPECT_EQ(play->curSelect, 3);
  Settle();
  EXPECT_EQ(Started(RChapter5ResponseItem::MottoOf(3)), 1u);

  // A second tap on the chosen truck drops the choice, which brings the gray go back.
  TapTruck(3);
  EXPECT_FALSE(Truck(3)->isSelected);
  EXPECT_EQ(play->curSelect, -1);
  EXPECT_TRUE(play->grayGo->activeSelf());
  EXPECT_FALSE(play->go->activeSelf());
  Settle();
  EXPECT_EQ(Started(C::Chapter5CloseWindowVoice), 1u);
  EXPECT_EQ(Started(RChapter5ResponseItem::MottoOf(3)), 1u) << "deselecting says no motto";
}

TEST_F(Chapter5Test, GoAppendsTheRouteAtOnceAndMovesOnWhenTheTruckHasDrivenOff) {
  Open();
  TapGo();
  EXPECT_FALSE(play->isEnd) << "go without a choice does nothing";
  EXPECT_TRUE(play->grayGo->activeSelf());
  TapTruck(1);
  Settle();
  TapGo();
  // The zero point for the drive-off. The star goes out between 1.2 and 1.45 s, and the page
  // changes between 2.7 and 3.1 s.
  const double pressed = engine::Time::time();
  EXPECT_TRUE(play->isEnd);
  // The route is in the list at once, not after the drive, so leaving early with the navigator's
  // next still leads to it.
  EXPECT_EQ(Nav()->SelectedRubbishList(), std::vector<RubbishType>{RubbishType::KitchenRubbish});
  EXPECT_TRUE(NextShown()) << "the navigator's next leads to the route during the drive-off";
  EXPECT_TRUE(Truck(1)->star->activeSelf());
  for (int i : {0, 2, 3}) EXPECT_FALSE(Truck(i)->sceneObject()->activeSelf()) << i;
  EXPECT_FALSE(play->grayGo->activeSelf());
  EXPECT_FALSE(play->go->activeSelf());
  TapGo();
  EXPECT_EQ(world.log().Count("[rubbish] chapter 5 chose truck 1"), 1u) << "a second go does nothing";
  RunTo(pressed + 1.2);
  EXPECT_TRUE(Truck(1)->star->activeSelf());
  RunTo(pressed + 1.45);
  EXPECT_FALSE(Truck(1)->star->activeSelf());
  EXPECT_EQ(Started(C::Chapter5LabaVoice), 1u);
  EXPECT_EQ(Animation(1), "go");
  // The remaining truck's route is taken now: its refusal replaces the horn.
  TapTruck(1);
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chaper5SelectedVoice) == 1; }, 1.0));
  RunTo(pressed + 2.7);
  ASSERT_EQ(Nav()->CurrentProcedure, 6) << "still driving off";
  RunTo(pressed + 3.1);
  EXPECT_EQ(Nav()->CurrentProcedure, 7);
  EXPECT_EQ(Nav()->KeyOf(7), "rChapter7KitchenRubbish");
  EXPECT_EQ(RecordFile().find("rChapter5"), std::string::npos) << "the hub records nothing";
}

TEST_F(Chapter5Test, ATruckWithoutItsAnimationNeverDrivesOffAndTheNavigatorLeadsOn) {
  Open();
  TapTruck(3);
  Settle();
  // Taken away only after the choice has settled, so the choice itself still ran with its
  // animation and just the drive-off lacks one.
  Truck(3)->skeleAnim = nullptr;
  TapGo();
  // 4 s is longer than a normal drive-off, which moves on by 3.1 s, so staying on page 6 shows
  // that no drive took place.
  world.RunFor(4.0);
  EXPECT_TRUE(Logged("[rubbish] chapter 5: truck 3 has no \"go\" animation"));
  ASSERT_EQ(Nav()->CurrentProcedure, 6);
  ASSERT_TRUE(NextShown());
  // The route was added when go was pressed, so next opens the recyclables page even though the
  // truck never left.
  Tap(Nav()->GetVariable("mBtnNext"));
  EXPECT_EQ(Nav()->CurrentProcedure, 7);
  EXPECT_EQ(Nav()->KeyOf(7), "rChapter7Recyclables");
}

TEST_F(Chapter5Test, ATruckOfNoRouteIsNeverRefusedAppendsNothingAndItsDriveEndsTheVisit) {
  Open({RubbishType::HarmfulRubbish});
  // Taken before go, to show that a truck without a route adds no page. The list likewise keeps
  // its single entry from the start.
  const size_t pages = Nav()->MainTaskProcedureDic.size();
  TapTruck(2);
  EXPECT_TRUE(Truck(2)->isSelected);
  Settle();
  TapGo();
  EXPECT_EQ(Nav()->MainTaskProcedureDic.size(), pages);
  EXPECT_EQ(Nav()->SelectedRubbishList().size(), 1u);
  // With no route page to follow, the end of the drive reports the visit as over to the shell.
  ASSERT_TRUE(world.RunUntil([&] { return shell->subTaskOverCalls > 0; }, 5.0));
  EXPECT_EQ(shell->subTaskOverCalls, 1);
}

}  // namespace
}  // namespace orvo::rubbish
