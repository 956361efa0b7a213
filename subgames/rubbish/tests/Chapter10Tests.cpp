// Chapter 10, the waste-bulb line: the three step buttons come strictly one after another and hide on
// their press; the furnace, the glass and the result panel follow the chapter's timeline.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "subgames/rubbish/chapter10/RChapter10MainUI.h"
#include "subgames/rubbish/tests/ChapterWorld.h"

namespace orvo::rubbish {
namespace {

using C = RubbishCarConstants;
using Play = RChapter10MainPlay;

class Chapter10Test : public testing::RubbishChapter {
 protected:
  void Open() {
    page = OpenChapter<RChapter10MainUI>(10, &RubbishCarMainTaskHelperPage::SetHarmfulRubbishRoad);
    ASSERT_NE(page, nullptr);
    play = page->play();
    ASSERT_NE(play, nullptr);
  }
  engine::SceneObject* Step(int i) const {
    const engine::Ref<engine::ui::Button>* buttons[] = {&play->GuideStep1, &play->GuideStep2, &play->GuideStep3};
    return (*buttons[i])->sceneObject();
  }
  // Which step button shows: its index, -1 for none, -2 for more than one.
  int Shown() const {
    int shown = -1;
    for (int i = 0; i < 3; ++i) {
      if (!Step(i)->activeInHierarchy()) continue;
      shown = shown == -1 ? i : -2;
    }
    return shown;
  }
  static bool Playing(const engine::Ref<engine::anim::Animator>& animator, const char* state) {
    return animator && animator->GetCurrentAnimatorStateInfo().IsName(state);
  }
  // Presses the buttons up to the furnace's; returns when the third button shows.
  void ToTheFurnace() {
    ASSERT_TRUE(UntilMaskHidden(page, 5.0));
    ASSERT_TRUE(world.RunUntil([&] { return Shown() == 0; }, 2.0));
    Tap(Step(0));
    ASSERT_TRUE(world.RunUntil([&] { return Shown() == 1; }, 3.0));
    Tap(Step(1));
    ASSERT_TRUE(world.RunUntil([&] { return Shown() == 2; }, 8.0));
  }

  RChapter10MainUI* page = nullptr;
  Play* play = nullptr;
};

TEST_F(Chapter10Test, TheStepButtonsComeStrictlyInOrderAndHideOnTheirPress) {
  Open();
  EXPECT_EQ(Shown(), -1);
  EXPECT_FALSE(play->resultPart->activeSelf());
  ASSERT_TRUE(UntilMaskHidden(page, 5.0));
  EXPECT_EQ(Started(C::Chapter10KCB), 1u);
  const double open = engine::Time::time();
  EXPECT_TRUE(Playing(play->dengpaoEnterAnim, "Dengpao1_in1"));
  RunTo(open + 0.9);
  EXPECT_EQ(Shown(), -1);
  RunTo(open + 1.1);
  ASSERT_EQ(Shown(), 0);
  const engine::Vec2 first = ScreenOf(*Step(0));
  Tap(Step(0));
  const double shaken = engine::Time::time();
  EXPECT_EQ(Shown(), -1) << "hidden at its press";
  EXPECT_FALSE(play->dengpao2->activeSelf());
  EXPECT_TRUE(play->dengpao1->activeSelf());
  EXPECT_TRUE(Playing(play->guanzi1YaoHuangAnim, "BulbRoot1"));
  input.Tap(first);
  world.Step(3);
  EXPECT_EQ(world.log().Count("[rubbish] chapter 10 step 0"), 1u) << "a second press is impossible";
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chapter10YaoHuang) == 1; }, 0.5));
  RunTo(shaken + 1.0);
  EXPECT_FALSE(Playing(play->dengpaoEnterAnim, "Dengpao1_in2"));
  RunTo(shaken + 1.2);
  EXPECT_TRUE(Playing(play->dengpaoEnterAnim, "Dengpao1_in2"));
  EXPECT_EQ(Shown(), -1);
  RunTo(shaken + 1.6);
  ASSERT_EQ(Shown(), 1);
  Tap(Step(1));
  const double second = engine::Time::time();
  EXPECT_EQ(Shown(), -1);
  EXPECT_FALSE(play->dengpao1->activeSelf());
  EXPECT_TRUE(Playing(play->guanzi1YaoHuangAnim, "BulbRoot2"));
  EXPECT_FALSE(play->dengpaoMoveAnim->sceneObject()->activeSelf());
  RunTo(second + 1.2);
  EXPECT_TRUE(Playing(play->scrllMoveAnim, "scrollMove1"));
  EXPECT_TRUE(play->dengpaoMoveAnim->sceneObject()->activeSelf()) << "the bulbs travel";
  for (const auto& object : play->moveHideObjs) EXPECT_FALSE(object->activeSelf());
  RunTo(second + 4.0);
  EXPECT_EQ(Started(C::Chapter10DengPaoDrop), 0u);
  RunTo(second + 4.2);
  EXPECT_EQ(Started(C::Chapter10DengPaoDrop), 1u);
  RunTo(second + 4.95);
  EXPECT_EQ(Shown(), -1) << "the furnace's button 1 s after the drop";
  RunTo(second + 5.3);
  EXPECT_EQ(Shown(), 2);
  Tap(Step(2));
  EXPECT_EQ(Shown(), -1);
  EXPECT_EQ(world.log().Count("[rubbish] chapter 10 step"), 3u);
}

// From the furnace's press (L = the ignition's 1 s): fire and flames at L, the line's second state at
// L + 3, the melt's shaking at L + 4, the third state at L + 6, the glass clips at L + 7.5 and L + 8.5,
// the result panel 4 s after the second (2 s) clip, its narrations of 2 s each, the success picture and
// the end 3 s after it.
TEST_F(Chapter10Test, TheFurnaceGlassAndResultFollowTheTimelineAndTheChapterEndsThreeSecondsAfterSuccess) {
  Open();
  ToTheFurnace();
  // The melt's "摇晃" is also the start of the bulbs' shaking sound's name: count from here.
  const size_t shakes = Started(C::Chapter10GuanziYaoHuang);
  Tap(Step(2));
  const double pressed = engine::Time::time(), L = 1.0;
  EXPECT_FALSE(play->fireLightAnim->sceneObject()->activeSelf());
  RunTo(pressed + L + 0.2);
  EXPECT_TRUE(play->fireLightAnim->sceneObject()->activeSelf());
  EXPECT_FALSE(play->guanzi4->activeSelf());
  EXPECT_EQ(Started(C::Chapter10FireVoice), 1u);
  RunTo(pressed + L + 2.9);
  EXPECT_FALSE(Playing(play->scrllMoveAnim, "scrollMove2"));
  RunTo(pressed + L + 3.2);
  EXPECT_TRUE(Playing(play->scrllMoveAnim, "scrollMove2"));
  RunTo(pressed + L + 3.9);
  EXPECT_EQ(Started(C::Chapter10GuanziYaoHuang), shakes);
  RunTo(pressed + L + 4.2);
  EXPECT_EQ(Started(C::Chapter10GuanziYaoHuang), shakes + 1);
  RunTo(pressed + L + 6.2);
  EXPECT_TRUE(Playing(play->scrllMoveAnim, "scrollMove3"));
  RunTo(pressed + L + 7.4);
  EXPECT_EQ(Started(C::Chapter10GlassComplete), 0u);
  RunTo(pressed + L + 7.7);
  EXPECT_EQ(Started(C::Chapter10GlassComplete), 1u);
  RunTo(pressed + L + 8.7);
  EXPECT_EQ(Started(C::Chapter10Complete), 1u);
  RunTo(pressed + L + 14.3);
  EXPECT_FALSE(play->resultPart->activeSelf());
  RunTo(pressed + L + 14.7);
  EXPECT_TRUE(play->resultPart->activeSelf());
  EXPECT_EQ(Started(C::Chapter10Step1), 1u);
  RunTo(pressed + L + 16.7);
  EXPECT_EQ(Started(C::Chapter10Step2), 1u);
  EXPECT_FALSE(play->succImg->activeSelf());
  RunTo(pressed + L + 18.7);
  EXPECT_TRUE(play->succImg->activeSelf());
  RunTo(pressed + L + 21.3);
  ASSERT_EQ(Nav()->CurrentProcedure, 11);
  RunTo(pressed + L + 21.8);
  EXPECT_EQ(Nav()->CurrentProcedure, 12) << "on to the hub";
  EXPECT_NE(RecordFile().find(R"({"SceneName":"rChapter10","Finished":true})"), std::string::npos);
}

// Without the ignition and glass clips the story still reaches its end.
TEST_F(Chapter10Test, MissingClipsAreLoggedAndTheStoryStillEnds) {
  for (const char* clip : {C::Chapter10OpenFire, C::Chapter10GlassComplete, C::Chapter10Complete, C::Chapter10Step1})
    RemoveAsset(clip);
  Open();
  ToTheFurnace();
  Tap(Step(2));
  EXPECT_TRUE(world.RunUntil([&] { return Nav()->CurrentProcedure == 12; }, 30.0)) << world.log().Joined();
  EXPECT_TRUE(Logged("打火声"));
}

TEST_F(Chapter10Test, ClosingTheChapterStopsItsSound) {
  Open();
  ToTheFurnace();
  Tap(Step(2));
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chapter10OpenFire) == 1; }, 1.0));
  Nav()->BtnPreClicked();
  world.Step(3);
  EXPECT_TRUE(Logged("[sound] single stopped " + testing::ClipName(C::Chapter10OpenFire)));
}

}  // namespace
}  // namespace orvo::rubbish
