// The racer's result window: the count up of this race's gems, the stars shown, every gem and star moved
// into the saved totals on their timeline, and the way back to the menu.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "subgames/excavator/core/SceneMgr.h"
#include "subgames/excavator/sidemodes/CardGameScene.h"
#include "subgames/excavator/sidemodes/RewardControl.h"
#include "subgames/excavator/sidemodes/Totals.h"
#include "subgames/excavator/sidemodes/field/WordCards.h"
#include "subgames/excavator/sidemodes/tests/RaceFixture.h"

namespace orvo::excavator {
namespace {

// Puts a racer's result window on top of a built race: a scene manager, the saved totals with
// their display, and the window with its three stars, three star flights and three gem animations.
// RunResults feeds in a gem and star count, starts the window and steps the world until the menu
// scene begins to load, noting when things first happen. ExpectAt then compares those times with
// the intended ones. The count up has no fixed length, so times are measured from its end rather
// than from the start of the run.
class RewardTest : public testing::RaceTest {
 protected:
  void SetUp() override {
    RaceTest::SetUp();
    AddClip(std::string(AudioSvc::kAudioFolder) + std::string(Constants::voice_gemtone_count));
    AddClip(std::string(AudioSvc::kAudioFolder) + std::string(Constants::voice_star_count));
    StandInScene("ExcessiveScene");
    BuildRace();
    AddPool(4);
    scenes = world.CreateWith<SceneMgr>("SceneMgr");
    scenes->_ScenesNames = {"ExcessiveScene"};
    scenes->_firstScenePath = "Assets/ProjectSpace/Excavator/Scenes/StoryScene.engine";
    cards = world.CreateWith<CardsControl>("CardsControl");
    auto* totals = world.Create("Totals");
    totals->AddComponent<DiggerRunCreateSave>();
    shown = totals->AddComponent<TotalAcctOnScene>();
    auto* window = world.Create("RewardWind");
    reward = window->AddComponent<RewardControl>();
    reward->cardGameScene = world.CreateWith<CardGameScene>("CardGameScene");
    reward->gemstoneText = world.CreateWith<engine::ui::Text>("gemstoneText", window);
    for (auto* star : {&reward->star1, &reward->star2, &reward->star3}) *star = world.Create("star", window);
    for (auto* flight : {&reward->colStar1, &reward->colStar2, &reward->colStar3}) *flight = Player(window);
    for (int i = 0; i < 3; ++i) reward->ani.push_back(Player(window));
    world.RunFor(0.25);  // the totals load 0.1 s after their start
    // RunResults takes IsLoading turning true as the sign that the window left for the menu. If
    // the first scene were still loading, that run would end at once with an empty timeline.
    ASSERT_TRUE(world.RunUntil([&] { return !scenes->IsLoading; }, 2.0)) << "the story scene loads first";
  }
  engine::anim::Animation* Player(engine::SceneObject* parent) {
    auto* ani = world.CreateWith<engine::anim::Animation>("ani", parent);
    // With automatic play off, isPlaying() turns true only when something starts this player,
    // which is what the flight and turn checks rely on.
    ani->playAutomatically = false;
    ani->clip = testing::ShowClip(1.0f);
    ani->AddClip(ani->clip);
    return ani;
  }
  double Now() { return world.runtime().time().time; }
  std::string Count() const { return reward->gemstoneText->text; }
  // Adds up play counts over the whole pool instead of looking at what sounds now, so short or
  // overlapping sounds that ended between two looks are still counted.
  uint64_t PoolPlays() const {
    uint64_t plays = 0;
    for (const auto& source : audio->OverlapAudioArr) plays += source->playCount();
    return plays;
  }

  // Runs the whole sequence for that race and notes when each thing first happened, in seconds after the
  // frame in which the count ended.
  struct Timeline {
    // A label that is missing means the event did not happen during the run; the tests check for
    // that with count().
    std::map<std::string, double> at;
    // Negative until the count up has ended; nothing in the run is timed before that.
    double countEnded = -1;
  };
  Timeline RunResults(int gems, int stars) {
    process->gemstoneNumber = gems;
    cards->starNumber = stars;
    reward->SetToShowReward();
    Timeline line;
    // Keeps the first time only: later frames in which the same condition still holds leave the
    // entry alone.
    auto note = [&](const std::string& what, bool happened) {
      if (happened && !line.at.count(what)) line.at[what] = Now() - line.countEnded;
    };
    world.RunUntil(
        [&] { return scenes->IsLoading; }, 12.0,
        [&] {
          // This has to come before the notes, because each of them subtracts countEnded. An event
          // seen in the very frame the count ends is therefore noted at 0.
          if (line.countEnded < 0 && !reward->toLerpGemstone) line.countEnded = Now();
          if (line.countEnded < 0) return;
          note("star1", reward->star1->activeSelf());
          note("star2", reward->star2->activeSelf());
          note("star3", reward->star3->activeSelf());
          note("flight1", reward->colStar1->isPlaying());
          note("flight2", reward->colStar2->isPlaying());
          note("flight3", reward->colStar3->isPlaying());
          note("first gem in", shown->gemstone == 1);
          // Without the gems > 0 guard, a race with no gems would match 0 == 0 and report gems
          // that never moved. The stars below need the same guard.
          note("all gems in", gems > 0 && shown->gemstone == gems);
          note("stars in", stars > 0 && shown->star == stars);
        });
    // The run stops on this same condition, so the menu is noted once more here. After a 12 s
    // timeout IsLoading is still false, the entry stays missing and ExpectAt reports it.
    note("menu", scenes->IsLoading);
    return line;
  }
  void ExpectAt(const Timeline& line, const std::string& what, double seconds) const {
    // The assertion leaves this function on a missing label, before at() would throw for it. It
    // does not stop the calling test, which goes on to its other checks.
    ASSERT_TRUE(line.at.count(what)) << what << " never happened";
    // Events are seen only once a frame, so a time may be off by one frame; the tiny extra absorbs
    // rounding in the summed frame times.
    EXPECT_NEAR(line.at.at(what), seconds, world.dt() + 1e-6) << what;
  }

  SceneMgr* scenes = nullptr;
  CardsControl* cards = nullptr;
  TotalAcctOnScene* shown = nullptr;
  RewardControl* reward = nullptr;
};

TEST_F(RewardTest, TheCountRoundsHalvesToEvenOnItsWayUpAndSoundsEachNewWholeGem) {
  for (auto [value, shownValue] : std::vector<std::pair<float, int>>{
           {0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {2.4f, 2}, {2.6f, 3}, {24.5f, 24}})
    EXPECT_EQ(RewardControl::RoundHalfToEven(value), shownValue) << value;

  world.SetDt(0.025);  // half a gem a frame
  process->gemstoneNumber = 10;
  reward->SetToShowReward();
  std::vector<std::string> texts;
  // The text is stored before the check for the end, so the last entry is the final count. The
  // limit of 40 frames keeps a count that never finishes from hanging the test.
  while (!reward->toShowStarNumber && texts.size() < 40) {
    world.Step();
    texts.push_back(Count());
    if (!reward->toLerpGemstone) break;
  }
  ASSERT_GE(texts.size(), 7u);
  // Index 4 is the fifth frame: 5 x 0.5 = 2.5, a half that goes to the even 2. Index 6 is the
  // seventh, 3.5, which goes to the even 4.
  EXPECT_EQ(texts[4], "X 2") << "2.5 shows 2";
  EXPECT_EQ(texts[6], "X 4") << "3.5 shows 4";
  EXPECT_EQ(texts.back(), "X 10");
  // Frames that repeat a number add no sound: 1.5, 2 and 2.5 all show 2 and sound once. The 20
  // frames thus give 10 sounds.
  EXPECT_EQ(PoolPlays(), 10u) << "one sound for each whole gem reached";
}

TEST_F(RewardTest, ARaceWithoutGemsOrStarsShowsX0AtOnceAndMovesNothing) {
  const Timeline line = RunResults(0, 0);
  EXPECT_EQ(Count(), "X 0");
  EXPECT_EQ(line.countEnded, world.dt() * std::round(line.countEnded / world.dt()));
  EXPECT_EQ(PoolPlays(), 0u) << "no count sound";
  EXPECT_FALSE(Playing(ui, Constants::voice_star_count));
  EXPECT_EQ(line.at.count("star1"), 0u);
  EXPECT_EQ(line.at.count("flight1"), 0u);
  EXPECT_EQ(shown->gemstone, 0);
  EXPECT_EQ(world.log().Count("DiggerRunSave saved"), 0u);
  // The way back takes as long as with three stars and 25 gems: the timeline is not shortened when
  // there is nothing to move.
  ExpectAt(line, "menu", 6.5);
}

TEST_F(RewardTest, ThreeStarsAndTwentyFiveGemsMoveIntoTheSavedTotalsOnTheirTimelineThenTheMenuOpens) {
  // Frames of 10 ms narrow the tolerance of ExpectAt well below the 0.05 s between gems and the
  // 0.3 s between stars, so neighbouring steps cannot be mistaken for each other.
  world.SetDt(0.01);
  const Timeline line = RunResults(25, 3);
  ExpectAt(line, "star1", 0.3);
  ExpectAt(line, "star2", 0.6);
  ExpectAt(line, "star3", 0.9);
  // Gems start to move 1.5 s after the count and go in one every 0.05 s, so the first is in at
  // 1.55 s and the last at 1.5 + 25 x 0.05 = 2.75 s.
  ExpectAt(line, "first gem in", 1.5 + 0.05);
  ExpectAt(line, "all gems in", 1.5 + 1.25);
  // Collected from the last star earned.
  ExpectAt(line, "flight3", 3.5 + 0.3);
  ExpectAt(line, "flight2", 3.5 + 0.6);
  ExpectAt(line, "flight1", 3.5 + 0.9);
  // The total reaches 3 together with the start of the last flight, at 4.4 s, not after that
  // flight has finished.
  ExpectAt(line, "stars in", 3.5 + 0.9);
  ExpectAt(line, "menu", 6.5);
  EXPECT_EQ(Count(), "X 0") << "the window's count falls to 0 as the gems go in";
  EXPECT_EQ(shown->gemstone, 25);
  EXPECT_EQ(shown->star, 3);
  EXPECT_EQ(world.log().Count("DiggerRunSave saved"), 25u + 3u) << "every single gem and star is saved";
  // The window has just three gem animations, so this counter runs on past the end of the list
  // rather than wrapping with it.
  EXPECT_EQ(reward->overlap, 25) << "a gem-collect animation for each gem";
  // RunResults returns as soon as loading starts; this waits until the scene is really there.
  ASSERT_TRUE(world.RunUntil([&] { return SceneLoaded("ExcessiveScene"); }, 5.0));
}

TEST_F(RewardTest, TwoStarsAreCollectedSecondThenFirstAndNoGemAnimationsMeansNoneIsPlayed) {
  reward->ani.clear();
  world.SetDt(0.01);
  const Timeline line = RunResults(2, 2);
  ExpectAt(line, "star2", 0.6);
  EXPECT_EQ(line.at.count("star3"), 0u);
  // The first flight leaves at 3.8 s whichever star it belongs to: with two stars the second star
  // takes the slot that the third has in a full result.
  ExpectAt(line, "flight2", 3.5 + 0.3);
  ExpectAt(line, "flight1", 3.5 + 0.6);
  EXPECT_EQ(line.at.count("flight3"), 0u);
  EXPECT_EQ(shown->gemstone, 2);
  // An empty list is logged and skipped, while both gems still reach the total.
  EXPECT_TRUE(world.log().Contains("there is no animation to play in turn"));
}

TEST_F(RewardTest, EachIncrementOfTheShownTotalsPlaysTheNextAnimationInTurnAndItsCountSound) {
  shown->ani = {Player(shown->sceneObject()), Player(shown->sceneObject())};
  shown->AddtotalStar = {Player(shown->sceneObject())};
  std::vector<uint64_t> gemPlays;
  for (int i = 0; i < 3; ++i) {
    // Everything is silenced before each increment, so whatever plays afterwards was started by
    // that one call.
    shown->ani[0]->Stop();
    shown->ani[1]->Stop();
    ui->Stop();
    shown->AddTotoalGemstone(1);
    EXPECT_TRUE(Playing(ui, Constants::voice_gemtone_count)) << i;
    // The 9 stands for neither animation playing and makes the comparison below fail.
    gemPlays.push_back(shown->ani[0]->isPlaying() ? 0 : shown->ani[1]->isPlaying() ? 1 : 9);
  }
  EXPECT_EQ(gemPlays, (std::vector<uint64_t>{0, 1, 0})) << "the gem animations take turns";
  shown->AddTotoalStar(2);
  EXPECT_TRUE(Playing(ui, Constants::voice_star_count));
  EXPECT_TRUE(shown->AddtotalStar[0]->isPlaying());
  // Two stars arrive in a single call, yet one animation is started: the turn advances per call,
  // the total by the amount.
  EXPECT_EQ(shown->overlap1, 1);
  EXPECT_EQ(shown->gemstone, 3);
  EXPECT_EQ(shown->star, 2);
  shown->AddtotalStar.clear();
  shown->AddTotoalStar(1);
  EXPECT_TRUE(world.log().Contains("there is no animation to play in turn"));
  EXPECT_EQ(shown->star, 3) << "the total counts without an animation";
}

}  // namespace
}  // namespace orvo::excavator
