// Chapter 6 on its shipped page: the engine, horn and map buttons come one at a time after their voices,
// the cab shakes from the engine's press until the page goes, and the map, the go sign and the wheel end
// the chapter 5 s after the map's press.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "subgames/rubbish/chapter6/RChapter6MainUI.h"
#include "subgames/rubbish/chapter7/RChapter7MainUI.h"
#include "subgames/rubbish/tests/ChapterWorld.h"

namespace orvo::rubbish {
namespace {

using C = RubbishCarConstants;

// Each test calls Open first. The helpers read through play, so a test that reopens the chapter
// must set page and play again before using them.
class Chapter6Test : public testing::RubbishChapter {
 protected:
  // Returns void because the fatal ASSERT macros can only be used in a function without a return
  // value.
  void Open() {
    page = OpenChapter<RChapter6MainUI>(6, &RubbishCarMainTaskHelperPage::SetHarmfulRubbishRoad);
    ASSERT_NE(page, nullptr);
    play = page->play();
    ASSERT_NE(play, nullptr);
    ASSERT_EQ(play->guideBtns.size(), 3u);
  }
  engine::SceneObject* Button(size_t index) const { return play->guideBtns[index]->sceneObject(); }
  // Which button shows: its index, -1 for none, -2 for more than one.
  int Shown() const {
    int shown = -1;
    for (size_t i = 0; i < play->guideBtns.size(); ++i) {
      if (!Button(i)->activeInHierarchy()) continue;
      shown = shown == -1 ? static_cast<int>(i) : -2;
    }
    return shown;
  }
  // Waits for exactly this button alone: if another shows beside it, Shown gives -2 and the wait
  // goes on.
  bool UntilShown(int index, double timeout) {
    return world.RunUntil([&] { return Shown() == index; }, timeout);
  }
  static bool Playing(const engine::Ref<engine::anim::Animator>& animator, const char* state) {
    return animator && animator->GetCurrentAnimatorStateInfo().IsName(state);
  }
  engine::Vec3 CabAt() const { return play->shakeBg->transform().localPosition(); }
  // Whether the cab leaves its place within a few frames.
  bool CabMoves() {
    const engine::Vec3 start = CabAt();
    // Stops at the first frame that differs from the start, otherwise steps all ten. The call
    // moves the clock on, so timed checks after it run to absolute times.
    for (int f = 0; f < 10; ++f) {
      world.Step(1);
      if (CabAt() != start) return true;
    }
    return false;
  }
  void PressEngine() {
    ASSERT_TRUE(UntilShown(0, 10.0)) << world.log().Joined();
    Tap(Button(0));
  }

  RChapter6MainUI* page = nullptr;
  RChapter6MainPlay* play = nullptr;
};

TEST_F(Chapter6Test, TheEngineButtonComesAfterTheOpeningAndTheGuideVoiceAndStartsTheCab) {
  Open();
  EXPECT_EQ(Shown(), -1) << "every button hidden at the start";
  EXPECT_EQ(play->guideVoices, (std::vector<std::string>{C::Chapter6Guide1, "", C::Chapter6Guide2}));
  ASSERT_TRUE(UntilMaskHidden(page, 5.0));
  EXPECT_EQ(Started(C::Chapter6KCB), 1u);
  EXPECT_EQ(play->state, EProcessState::Guide1);
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chapter6Guide1) == 1; }, 1.0));
  const double voiceStart = engine::Time::time();
  // The two runs bracket the voice's end: nothing may show 1.3 s after its start, and the engine
  // button must be there by 1.7 s.
  RunTo(voiceStart + 1.3);
  EXPECT_EQ(Shown(), -1) << "not while the guide voice speaks";
  EXPECT_FALSE(CabMoves()) << "still before the engine";
  RunTo(voiceStart + 1.7);
  ASSERT_EQ(Shown(), 0);
  Tap(Button(0));
  EXPECT_EQ(Shown(), 1) << "the horn button the moment the engine is pressed";
  EXPECT_EQ(play->state, EProcessState::Guide2);
  EXPECT_EQ(Started(C::Chapter6Start), 1u);
  EXPECT_TRUE(Playing(play->clock1Anim, "clock1_in"));
  EXPECT_TRUE(Playing(play->clock2Anim, "clock2_in"));
  EXPECT_TRUE(CabMoves());
  // Counts errors over the whole log, so one from the opening fails here as well as one from the
  // horn's step.
  const auto entries = world.log().Entries();
  EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                          [](const engine::LogEntry& e) { return e.level == engine::LogLevel::Error; }),
            0)
      << "the horn's step loads no voice: " << world.log().Joined();
}

TEST_F(Chapter6Test, TheMapButtonComesOnlyAfterTheHornAndTheRouteVoice) {
  Open();
  PressEngine();
  Tap(Button(1));
  EXPECT_EQ(Shown(), -1) << "none while the horn sounds";
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chapter6Laba) == 1; }, 1.0));
  const double hornStart = engine::Time::time();
  // The route voice must start after 0.9 s and within the next 0.3 s, which ties it to the horn's
  // end rather than to the press.
  RunTo(hornStart + 0.9);
  EXPECT_EQ(Started(C::Chapter6Guide2), 0u) << "the route voice waits for the horn's end";
  EXPECT_EQ(Shown(), -1);
  ASSERT_TRUE(world.RunUntil([&] { return Started(C::Chapter6Guide2) == 1; }, 0.3));
  EXPECT_EQ(play->state, EProcessState::Guide3);
  const double voiceStart = engine::Time::time();
  RunTo(voiceStart + 1.3);
  EXPECT_EQ(Shown(), -1) << "not while the route voice speaks";
  RunTo(voiceStart + 1.7);
  EXPECT_EQ(Shown(), 2);
}

TEST_F(Chapter6Test, TheMapThenTheGoSignAndWheelEndTheChapterFiveSecondsAfterThePress) {
  Open();
  PressEngine();
  Tap(Button(1));
  ASSERT_TRUE(UntilShown(2, 5.0));
  // The map and the go sign are hidden by a zero scale, so their scale is read here instead of
  // their active state.
  auto scaleOf = [](const engine::Ref<engine::anim::Animator>& a) { return a->sceneObject()->transform().localScale().x; };
  EXPECT_EQ(scaleOf(play->mapAnim), 0.0f) << "the map is not seen before its press";
  EXPECT_EQ(scaleOf(play->goAnim), 0.0f);
  Tap(Button(2));
  const double pressed = engine::Time::time();
  EXPECT_EQ(Shown(), -1);
  EXPECT_TRUE(Playing(play->mapAnim, "Map_in"));
  // At 1.9 s the map has nearly its full size while the sign and the wheel have not begun. Both
  // must play by 2.1 s, so they start about 2 s after the press.
  RunTo(pressed + 1.9);
  EXPECT_GT(scaleOf(play->mapAnim), 0.9f);
  EXPECT_EQ(scaleOf(play->goAnim), 0.0f);
  EXPECT_FALSE(Playing(play->goAnim, "go_in"));
  EXPECT_FALSE(Playing(play->fAnim, "fangxiangpan_in"));
  RunTo(pressed + 2.1);
  EXPECT_TRUE(Playing(play->goAnim, "go_in"));
  EXPECT_TRUE(Playing(play->fAnim, "fangxiangpan_in"));
  RunTo(pressed + 4.9);
  // The page number is one above the chapter's: chapter 6 is page 7, and 8 is the drive that
  // follows.
  ASSERT_EQ(Nav()->CurrentProcedure, 7) << "still on the chapter";
  RunTo(pressed + 5.2);
  EXPECT_EQ(Nav()->CurrentProcedure, 8);
  EXPECT_EQ(RecordFile(), R"([{"SceneName":"rChapter6","Finished":true}])");
}

TEST_F(Chapter6Test, APressedButtonIsGoneSoASecondPressDoesNothing) {
  Open();
  PressEngine();
  // The place is read after the button has gone, and the tap is sent to that point on the screen.
  const engine::Vec2 engineAt = ScreenOf(*Button(0));
  input.Tap(engineAt);
  world.Step(3);
  EXPECT_EQ(Started(C::Chapter6Start), 1u) << "one engine start";
  EXPECT_EQ(play->state, EProcessState::Guide2);
  Tap(Button(1));
  Tap(Button(1));
  // Long enough for the horn to end and the route voice to begin, so a second horn or voice would
  // be counted.
  world.RunFor(3.0);
  EXPECT_EQ(Started(C::Chapter6Laba), 1u) << "one horn";
  EXPECT_EQ(Started(C::Chapter6Guide2), 1u);
}

TEST_F(Chapter6Test, TheCabShakesWithoutEndAndReopeningStartsAgainStill) {
  Open();
  const engine::Vec3 rest = CabAt();
  PressEngine();
  // Two and a half cycles end in the middle of the third, where a shake that ran only once or
  // twice would be still.
  world.RunFor(2.5 * RChapter6MainPlay::kShakeSeconds);
  EXPECT_TRUE(CabMoves()) << "still shaking after two cycles";
  // On to the drive and back again reopens the chapter.
  Nav()->BtnNextClicked();
  ASSERT_TRUE(world.RunUntil([&] { return Page<RChapter7MainUI>() != nullptr; }, 2.0));
  ASSERT_EQ(Nav()->CurrentProcedure, 8);
  Nav()->BtnPreClicked();
  ASSERT_TRUE(world.RunUntil([&] { return Page<RChapter6MainUI>() != nullptr; }, 3.0));
  // The reopened page is looked up anew, while rest was saved by value from the first opening and
  // can still be compared.
  page = Page<RChapter6MainUI>();
  play = page->play();
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->state, EProcessState::Guide1);
  EXPECT_EQ(Shown(), -1);
  EXPECT_EQ(CabAt(), rest);
  EXPECT_FALSE(CabMoves());
  EXPECT_TRUE(UntilShown(0, 10.0)) << "the engine button again";
}

}  // namespace
}  // namespace orvo::rubbish
