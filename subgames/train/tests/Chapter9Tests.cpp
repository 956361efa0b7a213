// Chapter 9 on its shipped page with a fixed seed: three distinct passengers in danger per opening and
// the others safe without drag items, a miss back at the start, the third hit's satisfied pose and its
// one completion 2 s later, the crowd's noise until the page closes.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"
#include "subgames/train/chapter9/Chapter9.h"
#include "subgames/train/tests/TrainWorld.h"

namespace orvo::train {
namespace {

using C = TdConstants;

class Chapter9Test : public testing::TrainVisit {
 protected:
  // The seed is set before a page opens, because the passengers are drawn at the opening. The
  // draws then repeat from run to run.
  void SetUp() override {
    TrainVisit::SetUp();
    engine::Random::InitState(9);
    Clip(C::Chapter9KCB, 1.0);
    Clip(C::ErrorSound, 0.5);
    Clip(C::Chapter9ChatVoice, 2.0);
    Clip(C::Chapter9Becareful, 0.5);
  }
  void Open() {
    page = OpenChapter<Chapter9MainUI>(10, 5.0);
    ASSERT_NE(page, nullptr);
    play = page->Play();
    ASSERT_NE(play, nullptr);
  }
  // One number i ties a passenger together: its place, its drag item, its entry in items and its
  // effect node.
  engine::SceneObject* Place(int i) const { return Node(page, "mMainPlay/Places/Place" + std::to_string(i)); }
  engine::SceneObject* Danger(int i) const { return Node(page, "mMainPlay/Dangers/Danger" + std::to_string(i)); }
  // A short drag, so what the drop shows for 1 s is still seen.
  void Save(int i) { DragTo(ScreenOf(Danger(i)), ScreenOf(Place(i)), 6); }

  Chapter9MainUI* page = nullptr;
  Chapter9LevelPlay* play = nullptr;
};

// The first visit waits for the opening to finish; later ones look at the page straight after
// Goto, since the draw is already made by then. page and play are fetched anew on each visit, as
// the old pointers belong to the previous opening.
TEST_F(Chapter9Test, EachOpeningPutsThreeDistinctPassengersInDangerAndLeavesTheOthersSafe) {
  std::set<std::set<int>> draws;
  for (int visit = 0; visit < 4; ++visit) {
    SCOPED_TRACE(visit);
    if (visit == 0) {
      Open();
    } else {
      Goto(10);
      page = Page<Chapter9MainUI>();
      play = page->Play();
    }
    ASSERT_EQ(play->randomList.size(), 3u);
    // A set drops duplicates, so a passenger drawn twice would leave fewer than three entries.
    std::set<int> chosen;
    for (const auto& passenger : play->randomList) chosen.insert(passenger->index);
    EXPECT_EQ(chosen.size(), 3u) << "three distinct passengers";
    draws.insert(chosen);
    for (int i = 0; i < 6; ++i) {
      // For each of the six, exactly one of the drag item and the safe picture may be shown.
      const bool danger = chosen.count(i) == 1;
      EXPECT_EQ(Danger(i)->activeSelf(), danger) << i;
      EXPECT_EQ(Node(page, "mMainPlay/Places/Place" + std::to_string(i) + "/Safe" + std::to_string(i))->activeSelf(), !danger) << i;
    }
  }
  // Six passengers allow 20 different groups of three. If all are equally likely, four equal draws
  // have a chance of 1 in 8000, and the fixed seed keeps the outcome the same on each run.
  EXPECT_GT(draws.size(), 1u) << "chosen anew each opening";
  EXPECT_TRUE(world.log().Contains("chapter 9: passengers in danger "));
}

TEST_F(Chapter9Test, AMissGoesBackAndTheThirdHitSatisfiesTheStationMasterAndCompletesOnce) {
  Open();
  world.Step(2);
  EXPECT_EQ(Multiple(C::Chapter9ChatVoice), 1u) << "the crowd from the end of the opening";
  const int first = play->randomList[0]->index;
  // The wrong target is the place of another passenger in danger, so the drop lands on a real
  // place and is refused because the numbers differ.
  const int other = play->randomList[1]->index;
  const auto start = Danger(first)->GetComponent<engine::ui::RectTransform>()->anchoredPosition();
  DragTo(ScreenOf(Danger(first)), ScreenOf(Place(other)));
  EXPECT_EQ(Danger(first)->GetComponent<engine::ui::RectTransform>()->anchoredPosition(), start);
  EXPECT_TRUE(Danger(first)->activeSelf());
  EXPECT_EQ(Single(C::ErrorSound), 2u) << "the opening's warning and the miss";
  EXPECT_EQ(play->_curCounts, 0);

  // Follows the drawn order, not the numbers, because which passengers are in danger depends on
  // the seed.
  for (int k = 0; k < 3; ++k) {
    const int i = play->randomList[static_cast<size_t>(k)]->index;
    Save(i);
    EXPECT_FALSE(Danger(i)->activeSelf());
    EXPECT_TRUE(play->items[static_cast<size_t>(i)]->sceneObject()->activeSelf());
    EXPECT_TRUE(play->effNodes[static_cast<size_t>(i)]->activeSelf());
    EXPECT_EQ(Single(C::Chapter9Becareful), static_cast<size_t>(k + 1));
    EXPECT_EQ(play->ZZState2->activeSelf(), k == 2) << "the satisfied pose at the third hit at once";
  }
  EXPECT_FALSE(play->ZZState1->activeSelf());
  // A late hit (the same passenger's drop reported again) does not complete the chapter a second time.
  world.RunFor(1.2);
  // The last effect has been hidden again after its 1 s. That has to be so before the repeated
  // report, or an effect shown anew could not be told from the old one.
  const int last = play->randomList[2]->index;
  ASSERT_FALSE(play->effNodes[static_cast<size_t>(last)]->activeSelf());
  play->SetDragSucc(last);
  EXPECT_FALSE(play->effNodes[static_cast<size_t>(last)]->activeSelf()) << "a late hit changes nothing";
  // This makes 1.8 s since the third hit, and the next step 2.2 s, on either side of the 2 s
  // delay. The late report at 1.2 s must not have restarted it.
  world.RunFor(0.6);
  EXPECT_EQ(RecordFile(), "");
  world.RunFor(0.4);
  EXPECT_EQ(RecordFile(), R"([{"SceneID":10,"Finished":true}])") << "2 s after";
  // The page is gone now (the navigator moved on); its ending must not come again.
  world.RunFor(3.0);
  EXPECT_EQ(world.log().Count(R"(TdMainTaskRecord.json [{"SceneID":10,"Finished":true}])"), 1u) << "recorded once";
}

// Multiple counts how often the clip was started, while the lambda counts the sources sounding at
// this moment. The clip lasts 2 s, so one still playing after 5 s shows the loop, and none after
// the page change shows that closing the page stops it.
TEST_F(Chapter9Test, TheCrowdStopsWhenThePageCloses) {
  Open();
  world.Step(2);
  ASSERT_EQ(Multiple(C::Chapter9ChatVoice), 1u);
  auto playing = [] {
    int n = 0;
    for (auto* source : OrvoFramework::GameMain::Audio()->Manager()->MultipleSources()) n += source->isPlaying() ? 1 : 0;
    return n;
  };
  world.RunFor(5.0);
  EXPECT_EQ(playing(), 1) << "the crowd loops";
  Nav()->BtnPreClicked();
  ASSERT_TRUE(world.RunUntil([&] { return OpenPageNumber() == 9; }, 5.0));
  EXPECT_EQ(playing(), 0);
}

// Cutting items to two and calling GameStart again redraws on the open page. The chapter has to
// end after as many hits as there are passengers in danger, here two; waiting for a fixed three
// would leave it without an end.
TEST_F(Chapter9Test, FewerThanThreePassengersAreLoggedAndThoseThereEndTheChapter) {
  Open();
  play->items.resize(2);
  play->GameStart();
  EXPECT_TRUE(world.log().Contains("chapter 9: 2 passengers, three are needed"));
  ASSERT_EQ(play->randomList.size(), 2u);
  for (const auto& passenger : play->randomList) Save(passenger->index);
  ASSERT_TRUE(world.RunUntil([&] { return !RecordFile().empty(); }, 3.0));
  EXPECT_EQ(RecordFile(), R"([{"SceneID":10,"Finished":true}])");
}

}  // namespace
}  // namespace orvo::train
