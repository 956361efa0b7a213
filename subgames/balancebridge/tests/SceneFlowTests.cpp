/*
 * Plays visits to the balance bridge scene in a simulated world and checks the flow from entry
 * through wins, Next, restarts and failed loads. A test enters the scene, triggers something
 * through the win trigger or the scene object, advances simulated time, and then reads the stage,
 * car, views, audio, log and shell counters. The two missing-asset tests set an asset to null
 * before they load the entrance scene, because entry is what requests it. The last test enters no
 * scene and drives the configuration loader directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "subgames/balancebridge/bridge/BalanceBridgeElement.h"
#include "subgames/balancebridge/tests/BalanceBridgeWorld.h"

namespace orvo::balancebridge {
namespace {

using testing::BalanceBridgeVisit;
using testing::kLevels;

// The car is already in the Moving state when it is checked, so its x is compared with the spawn
// point within 0.3 instead of exactly.
TEST_F(BalanceBridgeVisit, EntryLoadsLevelOneWithTheCarAndMusic) {
  Enter();
  EXPECT_TRUE(world.log().Contains("Load level :Level1"));
  EXPECT_EQ(MapID(), 1);
  EXPECT_EQ(Stage()->MapTemplateName, "Level1");
  ASSERT_NE(Car(), nullptr);
  EXPECT_EQ(Car()->State(), BalanceBridgeCardState::Moving);
  EXPECT_TRUE(Car()->object().activeSelf());
  auto* audio = BalanceBridgeAudio::Instance();
  ASSERT_TRUE(audio->IsBackgroundPlaying());
  EXPECT_EQ(audio->backgroundSource->clip()->name(), "Level1BGM");
  EXPECT_TRUE(NextShown());
  const auto spawn = LevelNode("SpawnPoint")->transform().position();
  EXPECT_NEAR(Car()->transform().position().x, spawn.x, 0.3f);
  // The whole list is compared, so a second instantiation during entry fails here as surely as a
  // wrong template.
  EXPECT_EQ(shell->instantiations, std::vector<std::string>{kLevels + "Level1.template"});
}

// Times count from the touch on the win trigger. The win wait ends between 2.9 and 3.05 s, the
// cover starts to fill after 3.28 s, the level changes between 4.25 and 4.4 s, the cover is full
// at 4.55 s and already falling at 5.0 s, and Next returns between 5.55 and 5.7 s. A change to any
// delay in the flow moves these checkpoints.
TEST_F(BalanceBridgeVisit, AutomaticWinTimelineFromTheTrigger) {
  Enter();
  world.RunFor(2.0);
  TouchWin();
  auto* settlement = View<BalanceBridgeSettlementUI>();
  auto* cover = View<LoaderMapTransitionUI>();
  EXPECT_TRUE(Shown(settlement));
  // The settlement shows the time at the touch, 2 s of play, although the level timer keeps
  // running through the wait that follows.
  EXPECT_EQ(settlement->timerTxt->text, "用时2秒");
  EXPECT_EQ(BalanceBridgeAudio::Instance()->multipleSources.back()->clip()->name(), "Level1WinSound");
  double t = 0;
  // Steps the world up to an absolute time since the touch, not by a duration. Because t carries
  // over between calls, the times must rise; an earlier one does nothing. The 1e-9 margin keeps
  // rounding in the summed steps from adding one step too many.
  auto until = [&](double at) {
    while (t + 1e-9 < at) {
      world.Step();
      t += world.dt();
    }
  };
  until(2.9);
  EXPECT_EQ(Scene()->State(), BalanceBridgeSceneState::Playing);
  EXPECT_TRUE(Scene()->LevelModel->mLevelPlaying) << "the timer runs on during the wait";
  until(3.05);
  EXPECT_EQ(Scene()->State(), BalanceBridgeSceneState::Win);
  EXPECT_EQ(Car()->State(), BalanceBridgeCardState::Standby);
  EXPECT_FALSE(Scene()->LevelModel->mLevelPlaying);
  EXPECT_FALSE(NextShown());
  ASSERT_TRUE(Shown(cover));
  EXPECT_FLOAT_EQ(cover->TransitionImage->fillAmount(), 0.0f);
  // Just short of 3.3 s, which is the 3 s win wait plus the 0.3 s in which the cover stays empty.
  until(3.28);
  EXPECT_FLOAT_EQ(cover->TransitionImage->fillAmount(), 0.0f) << "the cover waits 0.3 s empty";
  until(3.8);
  EXPECT_GT(cover->TransitionImage->fillAmount(), 0.2f);
  until(4.25);
  // The settlement must stay up while the cover closes over it and go only with the level change,
  // so it is checked on both sides of that moment.
  EXPECT_TRUE(Shown(settlement));
  EXPECT_EQ(MapID(), 1);
  until(4.4);
  EXPECT_FALSE(Shown(settlement));
  EXPECT_TRUE(world.log().Contains("Load level :Level2"));
  until(4.55);
  EXPECT_FLOAT_EQ(cover->TransitionImage->fillAmount(), 1.0f);
  until(5.0);
  EXPECT_LT(cover->TransitionImage->fillAmount(), 0.9f);
  until(5.55);
  EXPECT_FALSE(NextShown());
  until(5.7);
  EXPECT_TRUE(NextShown());
  EXPECT_FALSE(Shown(cover));
  EXPECT_EQ(MapID(), 2);
  EXPECT_EQ(Scene()->State(), BalanceBridgeSceneState::Playing);
  EXPECT_EQ(BalanceBridgeAudio::Instance()->backgroundSource->clip()->name(), "Level2BGM");
}

TEST_F(BalanceBridgeVisit, WinsGoOneTwoThreeAndTheLastEndsTheGameOnce) {
  Enter();
  TouchWin();
  ASSERT_TRUE(WaitForMap(2, 8.0));
  // The map arrives while the cover is still closed. The timeline test shows about 1.3 s from the
  // level change to the return of Next, so 2 s lets the transition finish before the next touch.
  world.RunFor(2.0);
  TouchWin();
  ASSERT_TRUE(WaitForMap(3, 8.0));
  world.RunFor(2.0);
  EXPECT_FALSE(Car()->object().activeSelf()) << "level 3 has no car";
  EXPECT_FALSE(View<BalanceBridgeControlUI>()->mMoveLeft->object().activeSelf());
  EXPECT_FALSE(View<BalanceBridgeControlUI>()->mMoveRight->object().activeSelf());
  EXPECT_EQ(Car()->State(), BalanceBridgeCardState::Standby);
  StartLevelWin(*Stage()->Map);  // the level-3 map wins by itself
  // Longer than the 3 s win wait, so the end of the game has been reported by the time it is
  // counted.
  world.RunFor(6.0);
  EXPECT_EQ(shell->subTaskOverCalls, 1);
  EXPECT_EQ(Scene()->State(), BalanceBridgeSceneState::Win);
  EXPECT_EQ(MapID(), 3);
  // Five more seconds in the Win state show that the end is not reported again.
  world.RunFor(5.0);
  EXPECT_EQ(shell->subTaskOverCalls, 1);
}

// Manual wins move on without the settlement wait. From level 3 they lead back to level 1 and do
// not report the game as over, unlike the automatic win on the last level.
TEST_F(BalanceBridgeVisit, NextSkipsTheUnsolvedLevelAndWrapsAfterTheLast) {
  Enter();
  Scene()->SetGameWin(EBalanceBridgeWinType::Manual);
  ASSERT_TRUE(WaitForMap(2, 4.0));
  Scene()->SetGameWin(EBalanceBridgeWinType::Manual);
  world.RunFor(0.5);
  Scene()->SetGameWin(EBalanceBridgeWinType::Manual);  // during the transition: ignored
  ASSERT_TRUE(WaitForMap(3, 4.0));
  world.RunFor(2.0);
  Scene()->SetGameWin(EBalanceBridgeWinType::Manual);
  ASSERT_TRUE(WaitForMap(1, 4.0));
  world.RunFor(2.0);
  EXPECT_EQ(shell->subTaskOverCalls, 0);
  // Four templates: levels 1, 2, 3 and 1 again. Had the request during the transition counted,
  // there would be a fifth or a different order.
  EXPECT_EQ(shell->instantiations.size(), 4u);
  EXPECT_TRUE(Car()->object().activeSelf());
}

// The touch leaves an automatic win pending for 3 s, and the button comes 1 s into it. The 8 s run
// goes well past the moment the old wait would end, so a leftover win would show as level 3 after
// Next, or level 2 after a restart, instead of 2 and 1.
TEST_F(BalanceBridgeVisit, NextOrRestartDuringTheWinWaitSkipsNoLevel) {
  for (const bool restart : {false, true}) {
    SCOPED_TRACE(restart ? "restart" : "next");
    Enter();
    TouchWin();
    world.RunFor(1.0);
    if (restart)
      Scene()->RestartCurrentLevel();
    else
      Scene()->SetGameWin(EBalanceBridgeWinType::Manual);
    world.RunFor(8.0);
    EXPECT_EQ(MapID(), restart ? 1 : 2);
    EXPECT_EQ(Scene()->State(), BalanceBridgeSceneState::Playing);
    EXPECT_FALSE(Shown(View<BalanceBridgeSettlementUI>()));
    // The entrance is loaded again and the shared configuration reset, so the restart pass does
    // not begin from the level that the Next pass reached.
    world.runtime().scenes().LoadScene(testing::kEntrance);
    world.Step(2);
    BalanceBridgeLevelDataConfig::Reset();
  }
}

TEST_F(BalanceBridgeVisit, TwoPlayerCollidersInTheTriggerMakeOneWin) {
  Enter();
  auto* trigger = LevelNode("WinTrigger")->GetComponent<BalanceBridgeWinLevelTrigger>();
  // The trigger is called by hand once for each collider of the car, with no time passing between
  // the calls, so a repeat arrives while the first win is still waiting.
  for (auto* collider : Car()->GetComponentsInChildren<engine::physics::Collider2D>()) trigger->OnTriggerEnter2D(collider);
  world.RunFor(8.0);
  EXPECT_EQ(MapID(), 2);
  // A repeated win could load level 2 twice or run on to level 3, so both loads are counted.
  EXPECT_EQ(world.log().Count("Load level :Level2"), 1u);
  size_t winSounds = 0;
  for (auto& source : BalanceBridgeAudio::Instance()->multipleSources)
    if (source && source->clip() && source->clip()->name() == "Level1WinSound") ++winSounds;
  EXPECT_EQ(winSounds, 1u) << "one win sound";
  EXPECT_EQ(world.log().Count("Load level :Level3"), 0u);
}

// Speed factor 2 and direction Left are set away from their reset values of 1 and Null, so the
// later checks can tell a reset from values that were never touched.
TEST_F(BalanceBridgeVisit, RestartResetsTimerAndCarAndKeepsMusicAndVelocity) {
  Enter();
  Car()->MoveModel->SetInputEngine(-1);
  world.RunFor(2.0);
  Car()->MoveModel->SetSpeedChangePrec(2);
  Car()->MoveModel->SetLooseSpeedDirection(BalanceBridgeCarLooseSpeedDirection::Left);
  Car()->MoveModel->SetInputEngine(0);
  // Two seconds have run; 1.9 leaves room for the size of a step.
  ASSERT_GT(Scene()->LevelModel->CurrentTimer, 1.9f);
  Scene()->RestartCurrentLevel();
  Scene()->RestartCurrentLevel();  // while the first restart loads: ignored
  ASSERT_TRUE(WaitForMap(1));
  // One template for entry and one for the first restart; the ignored restart must add none.
  EXPECT_EQ(shell->instantiations.size(), 2u);
  EXPECT_LT(Scene()->LevelModel->CurrentTimer, 0.1f) << "the timer starts again";
  EXPECT_TRUE(Scene()->LevelModel->mLevelPlaying);
  EXPECT_TRUE(BalanceBridgeAudio::Instance()->IsBackgroundPlaying());
  EXPECT_FLOAT_EQ(Car()->MoveModel->SpeedChangePrec, 1.0f);
  EXPECT_EQ(Car()->MoveModel->LooseSpeedDirection, BalanceBridgeCarLooseSpeedDirection::Null);
  EXPECT_NEAR(Car()->transform().position().x, LevelNode("SpawnPoint")->transform().position().x, 0.3f);
  EXPECT_EQ(Scene()->State(), BalanceBridgeSceneState::Playing);
  // The new level's bridges took their IDs while the old level was still going.
  EXPECT_FALSE(world.log().Contains(engine::LogLevel::Error, "already exists")) << world.log().Joined();
  auto* bridge = Dox44::SElement::SceneElementManager::Instance().Resolve<BalanceBridgeElement>("Bridge1");
  ASSERT_NE(bridge, nullptr);
  // Finding the ID is not enough, since the old level's bridge had the same one. The parent check
  // proves that the ID now leads to the bridge in the map on the stage.
  EXPECT_TRUE(bridge->object().IsChildOf(&Stage()->Map->object()));
}

TEST_F(BalanceBridgeVisit, AMissingLevelLogsStopsTheTimerAndRestartTriesAgain) {
  // A null entry makes the load fail, and erasing the entry later lets the same path load again.
  shell->assets[kLevels + "Level1.template"] = nullptr;
  world.runtime().scenes().LoadScene(testing::kEntrance);
  world.RunFor(2.0);
  EXPECT_TRUE(world.log().Contains("did not arrive"));
  EXPECT_EQ(Stage()->Map, nullptr);
  EXPECT_FALSE(Scene()->LevelModel->mLevelPlaying);
  shell->assets.erase(kLevels + "Level1.template");
  Scene()->RestartCurrentLevel();
  ASSERT_TRUE(WaitForMap(1));
  EXPECT_EQ(Scene()->State(), BalanceBridgeSceneState::Playing);
  EXPECT_TRUE(Scene()->LevelModel->mLevelPlaying);
  // Next into a level that does not arrive: the timer that the change started stops, and a restart plays.
  shell->assets[kLevels + "Level2.template"] = nullptr;
  Scene()->SetGameWin(EBalanceBridgeWinType::Manual);
  world.RunFor(4.0);
  EXPECT_EQ(Stage()->Map, nullptr);
  // With no map on the stage the map ID is -1, yet the scene still remembers the level it was
  // going to: the restart below loads level 2, not level 1.
  EXPECT_EQ(MapID(), -1);
  EXPECT_FALSE(Scene()->LevelModel->mLevelPlaying);
  shell->assets.erase(kLevels + "Level2.template");
  Scene()->RestartCurrentLevel();
  ASSERT_TRUE(WaitForMap(2));
  EXPECT_EQ(Scene()->State(), BalanceBridgeSceneState::Playing);
  EXPECT_TRUE(Scene()->LevelModel->mLevelPlaying);
}

// Without the list there is no level to build, so nothing is instantiated, and a restart must
// leave the scene in Standby with an empty stage.
TEST_F(BalanceBridgeVisit, NoLevelListLogsAndLeavesTheStageEmpty) {
  shell->assets["Assets/ProjectSpace/BalanceBridge/BundlePacks/Configs/BalanceBridgeLevelDataConfig.asset"] = nullptr;
  world.runtime().scenes().LoadScene(testing::kEntrance);
  world.RunFor(2.0);
  EXPECT_TRUE(world.log().Contains("no configuration at Assets/ProjectSpace/BalanceBridge/BundlePacks/Configs/"));
  EXPECT_TRUE(shell->instantiations.empty());
  Scene()->RestartCurrentLevel();
  world.RunFor(1.0);
  EXPECT_EQ(Stage()->Map, nullptr);
  EXPECT_EQ(Scene()->State(), BalanceBridgeSceneState::Standby);
}

// Both callers ask before any load has finished, so two requests go out. The first to arrive
// answers both callbacks, and the second must not answer them again.
TEST_F(BalanceBridgeVisit, TwoRequestsWhileALoadIsPendingAreAnsweredOnceAtTheFirst) {
  shell->holdLoads = true;
  BalanceBridgeLevelDataConfig::RegisterAddress();
  int first = 0, second = 0;
  // Adds 1 for a configuration and 100 for null, so a total of exactly 1 means one good answer;
  // two answers would give 2.
  BalanceBridgeLevelDataConfig::GetInstance([&](BalanceBridgeLevelDataConfig* c) { first += c ? 1 : 100; });
  BalanceBridgeLevelDataConfig::GetInstance([&](BalanceBridgeLevelDataConfig* c) { second += c ? 1 : 100; });
  EXPECT_EQ(shell->loadRequests.size(), 2u);
  shell->ReleaseLoads(1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  shell->ReleaseLoads();
  EXPECT_EQ(first + second, 2);
  int cached = 0;
  // The result is read right after the call while loads are still held by nothing but the cache:
  // it must come at once and without a third request.
  BalanceBridgeLevelDataConfig::GetInstance([&](BalanceBridgeLevelDataConfig* c) { cached = static_cast<int>(c->All.size()); });
  EXPECT_EQ(cached, 3);
  EXPECT_EQ(shell->loadRequests.size(), 2u);
}

}  // namespace
}  // namespace orvo::balancebridge
