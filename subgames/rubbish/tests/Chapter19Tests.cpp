// Chapter 19, the recycling centre: the guide button first after the opening clip and above the mask,
// one truck stage per press ("up1" to "up3"), other animations' ends ignored, and the end 3 s after the
// success picture.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/ui/Button.h"
#include "subgames/rubbish/chapter19/RChapter19MainUI.h"
#include "subgames/rubbish/tests/ChapterWorld.h"

namespace orvo::rubbish {
namespace {

using C = RubbishCarConstants;

// Plays the truck page through its three presses, then disturbs it with another animation and with
// no animation at all. A press hides the button and starts stage "up" plus guideStep; the end of
// that stage raises guideStep and shows the button again, or after the third shows the success
// picture. The tests therefore wait for the button before each tap. Open does not wait for the
// opening clip, so the state before the first press can be checked.
class Chapter19Test : public testing::RubbishChapter {
 protected:
  void Open() {
    page = OpenChapter<RChapter19MainUI>(19, {kHarmfulRoute, kKitchenRoute, kRecyclablesRoute});
    ASSERT_NE(page, nullptr);
    play = page->play();
    ASSERT_NE(play, nullptr);
  }
  bool ButtonShown() const { return play->guideBtn->sceneObject()->activeSelf(); }
  // Track 0 keeps naming a stage after it has finished, as the check 5 s later relies on, so the
  // name alone does not show that it is still moving.
  std::string Playing() const {
    auto entry = play->CarSkeleton->state()->GetCurrent(0);
    return entry ? entry->animationName() : std::string();
  }

  RChapter19MainUI* page = nullptr;
  RChapter19MainPlay* play = nullptr;
};

TEST_F(Chapter19Test, ThreePressesPlayTheThreeStagesAndTheChapterEndsThreeSecondsAfterTheSuccessPicture) {
  Open();
  EXPECT_EQ(play->guideStep, 0);
  EXPECT_FALSE(ButtonShown());
  EXPECT_TRUE(MaskShown(page));
  world.RunFor(2.4);
  EXPECT_FALSE(ButtonShown()) << "not during the 2.5-s opening clip";
  ASSERT_TRUE(world.RunUntil([&] { return ButtonShown(); }, 0.5));
  EXPECT_EQ(play->guideStep, 1);
  EXPECT_EQ(Started(C::Chapter19KCB), 1u);
  for (int step = 1; step <= 3; ++step) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(ButtonShown());
    EXPECT_TRUE(MaskShown(page)) << "the button lies above the mask";
    Tap(play->guideBtn->sceneObject());
    EXPECT_FALSE(ButtonShown());
    ASSERT_TRUE(world.RunUntil([&] { return Playing() == "up" + std::to_string(step); }, 0.5));
    // The count runs over the whole test, so it equals the number of presses so far.
    EXPECT_EQ(Started(C::Chapter19Voice), static_cast<size_t>(step));
    // A stage lasts between 1.3 s and 1.8 s: the button is still hidden here and must be back
    // within the next 0.5 s.
    world.RunFor(1.3);
    EXPECT_FALSE(ButtonShown()) << "until the stage has finished";
    EXPECT_EQ(play->guideStep, step);
    // The third stage brings no further button, so its end is checked after the loop by the
    // picture.
    if (step < 3) {
      ASSERT_TRUE(world.RunUntil([&] { return ButtonShown(); }, 0.5));
      EXPECT_EQ(play->guideStep, step + 1);
      // Nothing happens on its own.
      world.RunFor(5.0);
      EXPECT_EQ(play->guideStep, step + 1);
      EXPECT_EQ(Playing(), "up" + std::to_string(step));
    }
  }
  ASSERT_TRUE(world.RunUntil([&] { return play->succImg->activeSelf(); }, 0.5));
  const double shown = engine::Time::time();
  EXPECT_FALSE(ButtonShown());
  RunTo(shown + 2.9);
  EXPECT_EQ(Nav()->CurrentProcedure, 20);
  RunTo(shown + 3.2);
  EXPECT_EQ(Nav()->CurrentProcedure, 21);
  EXPECT_NE(RecordFile().find(R"({"SceneName":"rChapter19","Finished":true})"), std::string::npos) << RecordFile();
}

TEST_F(Chapter19Test, TheEndOfAnotherAnimationOfTheTruckIsIgnored) {
  Open();
  ASSERT_TRUE(world.RunUntil([&] { return ButtonShown(); }, 3.0));
  Tap(play->guideBtn->sceneObject());
  ASSERT_TRUE(world.RunUntil([&] { return Playing() == "up1"; }, 0.5));
  // The idle loop replaces the stage before it ends: its ends move nothing on.
  play->CarSkeleton->state()->SetAnimation(0, "idle", false);
  // Long enough for "up1" to have ended too, had it not been replaced, so a step forward would
  // show by now.
  world.RunFor(3.0);
  EXPECT_EQ(play->guideStep, 1);
  EXPECT_FALSE(ButtonShown());
  play->CarSkeleton->state()->SetAnimation(0, "up1", false);
  // No press comes before this: the end of an animation with the awaited name is enough to
  // complete the step.
  ASSERT_TRUE(world.RunUntil([&] { return ButtonShown(); }, 2.0));
  EXPECT_EQ(play->guideStep, 2);
}

TEST_F(Chapter19Test, WithoutTheTruckAnimationThePressesStillEndTheChapter) {
  RemoveAsset(C::Chapter19Voice);
  Open();
  play->CarSkeleton = nullptr;
  for (int step = 1; step <= 3; ++step) {
    // Only the first wait has to sit through the opening clip of 2.5 s; the limit of 3 s covers
    // it.
    ASSERT_TRUE(world.RunUntil([&] { return ButtonShown(); }, 3.0)) << step;
    Tap(play->guideBtn->sceneObject());
  }
  EXPECT_TRUE(Logged("[rubbish] chapter 19: the truck cannot play up3"));
  // Covers the 3 s for which the success picture stands before the chapter ends.
  ASSERT_TRUE(world.RunUntil([&] { return Nav()->CurrentProcedure == 21; }, 4.0));
}

}  // namespace
}  // namespace orvo::rubbish
