// Chapter 6 on its shipped page: three ended overlaps clean a spot, a clean spot earns nothing, the
// exit of the brush's snap-back counts, the ending waits for the last corner voice, and a spot that
// names no corner still lets the chapter end.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "subgames/train/chapter6/Chapter6.h"
#include "subgames/train/tests/TrainWorld.h"

namespace orvo::train {
namespace {

using C = TdConstants;

class Chapter6Test : public testing::TrainVisit {
 protected:
  void SetUp() override {
    TrainVisit::SetUp();
    Clip(C::Chapter6KCB, 1.0);
    for (auto* corner : {C::Chapter6Corner0, C::Chapter6Corner1, C::Chapter6Corner2, C::Chapter6Corner3}) Clip(corner, 1.0);
    Clip(C::Chapter6AllClean, 1.0);
  }
  void Open() {
    page = OpenChapter<Chapter6MainUI>(7, 5.0);
    ASSERT_NE(page, nullptr);
    play = page->Play();
    ASSERT_NE(play, nullptr);
  }
  engine::SceneObject* At(const std::string& path) const { return Node(page, "mMainPlay/" + path); }
  Chapter6ResponseItem* Spot(int i) const { return play->items[i].get(); }
  float Alpha(int i) const { return Spot(i)->sceneObject()->GetComponent<engine::ui::CanvasGroup>()->alpha; }
  // Above the train's right end: clear of every spot, and the ways from there to each spot cross no other.
  engine::Vec2 Clear() const { return ScreenOf(page->sceneObject()) + engine::Vec2{800, 450}; }
  // Presses on the brush, goes clear of the spots, passes through the points (resting a few frames on
  // each), releases at the last one.
  void Brush(const std::vector<engine::Vec2>& points) {
    engine::Vec2 at = ScreenOf(At("Brush"));
    input.Press(at);
    std::vector<engine::Vec2> way = {Clear()};
    way.insert(way.end(), points.begin(), points.end());
    for (const engine::Vec2& to : way) {
      for (int f = 1; f <= 16; ++f) input.Move(at + (to - at) * (static_cast<float>(f) / 16));
      for (int f = 0; f < 4; ++f) input.Move(to);
      at = to;
    }
    input.Release(at);
    world.RunUntil([&] { return input.Idle(); }, 10.0);
    world.Step(3);
  }
  // `n` wipes of spot i: onto it and off again, released clear of every spot.
  void Wipe(int i, int n) {
    std::vector<engine::Vec2> points;
    for (int k = 0; k < n; ++k) {
      points.push_back(ScreenOf(Spot(i)->sceneObject()));
      points.push_back(Clear());
    }
    Brush(points);
  }

  Chapter6MainUI* page = nullptr;
  Chapter6LevelPlay* play = nullptr;
};

TEST_F(Chapter6Test, ThreeEndedOverlapsCleanASpotAndTheThirdHidesItAtOnceWithItsCornerVoice) {
  Clip(C::Chapter6Corner0, 6.0);  // long enough to pass over the clean spot while it plays
  Open();
  Wipe(0, 2);
  EXPECT_EQ(Spot(0)->completeCounts, 2);
  EXPECT_FLOAT_EQ(Alpha(0), 1.0f) << "two wipes show nothing";
  EXPECT_EQ(Single(C::Chapter6Corner0), 0u);
  Wipe(0, 1);
  EXPECT_TRUE(Spot(0)->isComplete);
  EXPECT_FLOAT_EQ(Alpha(0), 0.0f);
  EXPECT_EQ(Single(C::Chapter6Corner0), 1u) << "top left";
  for (int e = 0; e < 4; ++e) EXPECT_EQ(play->effNodes[e]->activeSelf(), e == 0) << e;
  // Passing over the clean spot while its voice plays earns nothing.
  Wipe(0, 2);
  ASSERT_TRUE(Spot(0)->sceneObject()->activeSelf()) << "still playing its voice";
  EXPECT_EQ(Spot(0)->completeCounts, 3);
  EXPECT_EQ(Single(C::Chapter6Corner0), 1u);
  ASSERT_TRUE(world.RunUntil([&] { return !Spot(0)->sceneObject()->activeSelf(); }, 6.0)) << "gone after its voice";
  EXPECT_FALSE(play->effNodes[0]->activeSelf());
  // Each corner by its own voice.
  const char* corners[] = {C::Chapter6Corner0, C::Chapter6Corner1, C::Chapter6Corner2, C::Chapter6Corner3};
  for (int i = 1; i < 4; ++i) {
    Wipe(i, 3);
    EXPECT_EQ(Single(corners[i]), 1u) << i;
    world.RunFor(1.1);
  }
}

TEST_F(Chapter6Test, TheBrushReleasedOnASpotSnapsBackAndThatExitCountsAsAWipe) {
  Open();
  const auto rest = At("Brush")->GetComponent<engine::ui::RectTransform>()->anchoredPosition();
  Brush({ScreenOf(Spot(3)->sceneObject())});
  EXPECT_EQ(At("Brush")->GetComponent<engine::ui::RectTransform>()->anchoredPosition(), rest);
  EXPECT_EQ(Spot(3)->completeCounts, 1);
}

TEST_F(Chapter6Test, TheEndingWaitsForTheLastCornerVoiceThenRunsItsTimesAndRecordsPageSeven) {
  Open();
  for (int i = 0; i < 3; ++i) Wipe(i, 3);
  world.RunFor(1.1);
  Wipe(3, 2);
  Brush({ScreenOf(Spot(3)->sceneObject())});  // the third wipe is the snap-back's exit
  ASSERT_TRUE(Spot(3)->isComplete);
  EXPECT_TRUE(play->shuaziGo->activeSelf());
  world.RunFor(0.9);
  EXPECT_TRUE(play->shuaziGo->activeSelf()) << "the brush stays until the last voice ends";
  EXPECT_EQ(Single(C::Chapter6AllClean), 0u);
  world.RunFor(0.15);
  EXPECT_FALSE(play->shuaziGo->activeSelf());
  EXPECT_EQ(Single(C::Chapter6AllClean), 1u);
  EXPECT_FALSE(play->succImg->activeSelf());
  world.RunFor(0.25);
  EXPECT_TRUE(play->succImg->activeSelf()) << "0.2 s";
  EXPECT_TRUE(play->endEffNode->activeSelf());
  EXPECT_FALSE(play->trainMoveAnim->GetCurrentAnimatorStateInfo().IsName("Chapter6_che_out"));
  world.RunFor(1.0);
  EXPECT_TRUE(play->trainMoveAnim->GetCurrentAnimatorStateInfo().IsName("Chapter6_che_out")) << "1 s";
  world.RunFor(1.8);
  EXPECT_TRUE(play->succImg->activeSelf());
  world.RunFor(0.3);
  EXPECT_FALSE(play->succImg->activeSelf()) << "2 s";
  EXPECT_FALSE(play->endEffNode->activeSelf());
  EXPECT_EQ(RecordFile(), "");
  world.RunFor(0.4);
  EXPECT_EQ(RecordFile(), R"([{"SceneID":7,"Finished":true}])") << "0.5 s";
}

TEST_F(Chapter6Test, ASpotThatNamesNoCornerIsLoggedAndTheChapterStillEnds) {
  Open();
  Spot(2)->index = 7;
  for (int i = 0; i < 4; ++i) {
    Wipe(i, 3);
    world.RunFor(1.1);
  }
  EXPECT_TRUE(world.log().Contains("chapter 6: spot 7 names no corner"));
  for (const auto& effect : play->effNodes) EXPECT_FALSE(effect->activeSelf());
  ASSERT_TRUE(world.RunUntil([&] { return !RecordFile().empty(); }, 6.0));
  EXPECT_EQ(RecordFile(), R"([{"SceneID":7,"Finished":true}])");
}

}  // namespace
}  // namespace orvo::train
