// The excavator rig and its lever: the dig's timeline, the reset between chapters, the arm's sound, the
// carry on the rope, and the controller's swaps of bar, arm, bucket and car.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "subgames/excavator/tests/RigWorld.h"

namespace orvo::excavator {
namespace {

using testing::Near;
using testing::Turn;

// Checks the rig by letting its moves run on the world's clock and measuring how long each phase
// takes; a measured wait begins where the one before it ended, so the order of the checks matters.
// Callbacks count their calls and note the rig's place at that moment, which a look after the wait
// could miss. The second fixture adds the canvas and the spare parts and follows requests from the
// canvas to the rig, the bar and the lever. Replaced objects and new bars settle over frames, so
// those tests step the world before they look.
class RigTest : public testing::RigWorld {};

// The hole indexes the start and end tables; the three times are the seconds to the start, along
// the ground and over to the drop.
struct DigCase {
  int hole;
  float toStart, toEnd, toDrop;
};

TEST_F(RigTest, EachDigScoopsAlongItsPathEmptiesAtTheDropAndComesHome) {
  for (const DigCase& c : {DigCase{0, 1, 2, 3}, DigCase{1, 1, 2, 3}, DigCase{2, 1.5f, 3, 2}, DigCase{3, 1.5f, 3, 2}}) {
    SCOPED_TRACE("hole " + std::to_string(c.hole));
    const engine::Vec3 start = PlayerPos::DigStartPo[c.hole];
    const engine::Vec3 end = PlayerPos::DigEndPos[c.hole];
    auto* hole = world.Create("Hole");
    // The hole starts invisible, so its full alpha at the end of the scrape must come from the
    // dig.
    hole->AddComponent<engine::ui::SpriteRenderer>()->color = {1, 1, 1, 0};
    int mids = 0, dusts = 0, ends = 0;
    engine::Vec3 atMid{}, atEnd{};
    // Values no level bucket or empty load could give, so a callback that never ran fails the
    // checks below.
    float turnAtDust = 99, loadAtDust = 99;
    // The callbacks are passed as middle, end, dust, but they run as middle, dust, end.
    player->DigHole(
        start, end, PlayerPos::DropPos, c.toStart, c.toEnd, c.toDrop, hole,
        [&] {
          ++mids;
          atMid = At();
        },
        [&] {
          ++ends;
          atEnd = At();
        },
        [&] {
          ++dusts;
          turnAtDust = Turn(BucketTurn());
          loadAtDust = LoadAlpha();
        });
    // To the start; there the bucket fills and tilts at once.
    EXPECT_NEAR(world.SecondsUntil([&] { return LoadAlpha() == 1; }), c.toStart, 0.05);
    EXPECT_TRUE(Near(At(), start));
    EXPECT_NEAR(Turn(BucketTurn()), PlayerPos::DropRotation.z, 0.01);
    // Scraping along the ground, then up: the lift leaves the ground at the end point.
    EXPECT_NEAR(world.SecondsUntil([&] { return At().y > start.y + 0.001f; }), c.toEnd, 0.05);
    // The wait above stops as soon as the rig is 0.001 above the start's height, when it has
    // hardly left the end point. This needs start and end to lie at the same height.
    EXPECT_NEAR(At().x, end.x, 0.01);
    EXPECT_NEAR(Alpha(hole), 1, 0.01);
    // One second up, then over to the drop.
    EXPECT_EQ(mids, 0);
    // The second of lifting comes on top of the case's own time: 4 s for holes 0 and 1, 3 s for
    // holes 2 and 3.
    EXPECT_NEAR(world.SecondsUntil([&] { return mids > 0; }), 1 + c.toDrop, 0.05);
    EXPECT_TRUE(Near(atMid, PlayerPos::DropPos));
    // The bucket empties over one second, then it goes home in three.
    EXPECT_EQ(dusts, 0);
    EXPECT_NEAR(world.SecondsUntil([&] { return dusts > 0; }), 1, 0.05);
    // Both values were noted inside the callback, so the bucket must be level and empty by the
    // time the dust is called for, not some frames later.
    EXPECT_NEAR(turnAtDust, 0, 0.01);
    EXPECT_NEAR(loadAtDust, 0, 0.01);
    EXPECT_EQ(ends, 0);
    // The last of the phases: hole 0 takes 1 + 2 + 1 + 3 + 1 + 3 = 11 s in all, hole 2 takes 11.5
    // s.
    EXPECT_NEAR(world.SecondsUntil([&] { return ends > 0; }), 3, 0.05);
    EXPECT_TRUE(Near(atEnd, PlayerPos::OgPos));
    world.RunFor(1);
    // Each was seen to run at least once, so a sum of 3 means exactly once each; the extra second
    // would reveal a late repeat.
    EXPECT_EQ(mids + dusts + ends, 3);
  }
}

TEST_F(RigTest, ASecondDigFinishesTheRunningOneAtOnceBeforeItStarts) {
  int firstEnds = 0, secondEnds = 0;
  player->DigHole(PlayerPos::DigStartPo[0], PlayerPos::DigEndPos[0], PlayerPos::DropPos, 1, 2, 3, nullptr, {},
                  [&] { ++firstEnds; }, {});
  // The first dig is half a second into its scrape here, with the bucket already full and tilted.
  world.RunFor(1.5);
  ASSERT_EQ(LoadAlpha(), 1);
  player->DigHole(PlayerPos::DigStartPo[1], PlayerPos::DigEndPos[1], PlayerPos::DropPos, 1, 2, 3, nullptr, {},
                  [&] { ++secondEnds; }, {});
  // The first scoop is at its end state: home, empty, level.
  EXPECT_TRUE(Near(At(), PlayerPos::OgPos));
  EXPECT_EQ(LoadAlpha(), 0);
  EXPECT_NEAR(Turn(BucketTurn()), 0, 0.01);
  // The second dig needs its full second to the start, counted from the call and not from the end
  // of the first dig.
  EXPECT_NEAR(world.SecondsUntil([&] { return LoadAlpha() == 1; }), 1, 0.05);
  EXPECT_TRUE(Near(At(), PlayerPos::DigStartPo[1]));
  // After the first second, 2 + 1 + 3 + 1 + 3 = 10 s of the second dig remain.
  world.RunFor(10);
  EXPECT_EQ(secondEnds, 1);
  // The interrupted dig jumps to its end state without calling its end action, so a caller can't
  // count on that call once another dig is started.
  EXPECT_EQ(firstEnds, 0);
}

TEST_F(RigTest, InitPutsTheRigHomeAndTakesOffWhatChaptersHungOnIt) {
  world.Create("Hook", rig);
  world.Create("Beam", rig);
  rig->transform().SetPosition({1, 2, 0});
  rig->transform().SetEulerAngles({0, 180, 0});
  bucket->transform().SetLocalEulerAngles({0, 0, -15});
  player->Rope->SetActive(true);
  player->Shovels[1]->GetComponent<engine::ui::SpriteRenderer>()->color = {1, 1, 1, 1};
  player->Init();
  // Children taken off the rig are gone only after a step, so the count below has to wait for it.
  world.Step();
  EXPECT_TRUE(Near(At(), PlayerPos::OgPos));
  EXPECT_TRUE(Near(rig->transform().eulerAngles(), {0, 0, 0}));
  EXPECT_NEAR(Turn(BucketTurn()), 0, 0.01);
  // Only the arm and the bucket survive, in this order; whatever else a chapter hangs on the rig
  // is removed by Init.
  ASSERT_EQ(rig->transform().childCount(), 2u);
  EXPECT_EQ(rig->GetChild(0), arm);
  EXPECT_EQ(rig->GetChild(1), bucket);
  EXPECT_FALSE(player->Rope->activeSelf());
  EXPECT_EQ(LoadAlpha(), 0);
}

TEST_F(RigTest, InitOnABareRigOnlyResetsItsPlaceAndTurn) {
  auto* bare = world.Create("BareRig");
  bare->transform().SetPosition({3, 3, 0});
  auto* other = bare->AddComponent<Player>();
  EXPECT_TRUE(Near(bare->transform().position(), PlayerPos::OgPos));  // its creation puts it home
  bare->transform().SetPosition({3, 3, 0});
  bare->transform().SetEulerAngles({0, 180, 0});
  // No shovels or rope were given to this rig, so Init has to cope with the unset parts.
  other->Init();
  world.Step();
  EXPECT_TRUE(Near(bare->transform().position(), PlayerPos::OgPos));
  EXPECT_TRUE(Near(bare->transform().eulerAngles(), {0, 0, 0}));
}

TEST_F(RigTest, TheArmSoundIsMutedByAStopAndTurnedBackUpByTheNextMove) {
  player->StopArmMoveAudio();  // before any sound: only the log line
  EXPECT_TRUE(world.log().Contains("结束挖掘机手臂音效"));
  EXPECT_TRUE(audio->CurUsingSoundAudioSourceList.empty());
  player->PlayArmMoveAudio();
  // The source is looked at some frames after the request, not straight after the call.
  world.Step(3);
  auto* source = player->_armMoveAudioSource.get();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(source->loop());
  EXPECT_FLOAT_EQ(source->volume(), Player::kArmMoveVolume);
  player->StopArmMoveAudio();
  EXPECT_FLOAT_EQ(source->volume(), 0);
  world.Step(3);
  // Stopping only turns the volume to 0 and the loop runs on unheard, so the next move just has to
  // raise the volume again.
  EXPECT_TRUE(source->isPlaying());
  player->MoveToAim({0, 0, 0}, 1, {}, {});
  EXPECT_FLOAT_EQ(source->volume(), Player::kArmMoveVolume);
  world.Step(3);
  // Still a single source: the move took up the muted one and did not start a second.
  EXPECT_EQ(audio->CurUsingSoundAudioSourceList.size(), 1u);
}

TEST_F(RigTest, TheArmSoundsSourceIsItsOwnEvenWhenAnotherSoundStartsMeanwhile) {
  player->PlayArmMoveAudio();
  // Started in the same frame, before the rig's source is looked at. The rig must not end up
  // holding this newer sound, or it would mute and raise the wrong one; the clip's name below
  // tells them apart.
  audio->PlaySound("other", 1, false);
  world.Step(3);
  auto* source = player->_armMoveAudioSource.get();
  ASSERT_NE(source, nullptr);
  ASSERT_NE(source->clip(), nullptr);
  EXPECT_EQ(source->clip()->name(), Player::kArmMoveSound);
}

TEST_F(RigTest, ACarryTakesTheObjectToItsAimOnTheRopeAndTheRigComesHome) {
  auto* load = world.Create("Load");
  load->transform().SetPosition({0, 0, 0});
  auto* aim = world.Create("Aim");
  aim->transform().SetPosition({5, 1, 0});
  int ends = 0;
  std::vector<std::string> rope;  // the switch's calls, with where the rig was
  engine::Vec3 shownAt{};
  // The rope is shown and hidden through the caller's switch, which notes its calls next to the
  // end action, so their order can be checked.
  player->CatchBucket(
      load, aim, [&] { rope.push_back("end"); ++ends; },
      [&](bool shown) {
        rope.push_back(shown ? "show" : "hide");
        if (shown) shownAt = At();
        player->Rope->SetActive(shown);
      });
  const double reach = world.SecondsUntil([&] { return !rope.empty(); });
  // The rig stops 2.23 to the right of the load and 4.56 above it. The same offset holds at the
  // aim: (5, 1) puts the rig at (7.23, 5.56), as checked below.
  EXPECT_TRUE(Near(shownAt, {2.23f, 4.56f, 0}));
  // A quarter of a second per unit of the way, about 1.7 s here.
  EXPECT_NEAR(reach, 0.25 * 6.9, 0.1);  // from home (8.95, 6.68) to above the load
  EXPECT_TRUE(world.RunUntil([&] { return ends > 0; }, 10));
  // The end action runs while the rope is still shown; a caller that needs it hidden has to wait
  // for the last call.
  EXPECT_EQ(rope, (std::vector<std::string>{"show", "end", "hide"}));
  EXPECT_TRUE(Near(load->transform().position(), {5, 1, 0}));
  EXPECT_TRUE(Near(At(), {7.23f, 5.56f, 0}));
  EXPECT_FALSE(player->Rope->activeSelf());
  // The way home goes on after the end action, and the arm's sound is muted once it is over.
  EXPECT_TRUE(world.RunUntil([&] { return Near(At(), PlayerPos::OgPos) && player->_armMoveAudioSource &&
                                          player->_armMoveAudioSource->volume() == 0; },
                             5));
  EXPECT_EQ(ends, 1);
}

TEST_F(RigTest, ARigMadeAfterALookUpThatFoundNoneIsStillFound) {
  engine::Object::DestroyImmediate(player);
  // This look-up finds nothing, and that result must not be remembered, or the rig made next would
  // stay unknown.
  EXPECT_EQ(Player::Instance(), nullptr);
  auto* later = world.Create("LaterRig")->AddComponent<Player>();
  EXPECT_EQ(Player::Instance(), later);
}

// Adds the canvas at chapter 0 and the spare bars, arms, buckets to the rig's world, then lets a
// few frames pass so that a test starts from a settled state.
class RigControllerTest : public testing::RigWorld {
 protected:
  void SetUp() override {
    RigWorld::SetUp();
    MakeCanvas(0);
    WireRigVariants();
    world.Step(3);
  }
  // The bars on the player canvas, by name.
  std::vector<std::string> Bars() const {
    std::vector<std::string> names;
    for (size_t i = 0; i < playerCanvas->transform().childCount(); ++i) {
      auto& child = *playerCanvas->GetChild(i);
      // A destroyed bar can still be listed as a child for a while, so it is skipped, as is the
      // canvas's own Keep.
      if (child.name() != "Keep" && !child.IsDestroyPending()) names.push_back(child.name());
    }
    return names;
  }
};

TEST_F(RigControllerTest, OfTwoQuickBarRequestsOnlyTheLastBarStaysAndTheLeverIsItsOwn) {
  // Both in one frame (the first arrives after it was superseded), and one after the other.
  for (const bool together : {true, false}) {
    SCOPED_TRACE(together ? "together" : "one after the other");
    canvas->ResetPlayerBase(0);
    // With these steps the first bar has time to arrive and must be replaced; without them its
    // request is overtaken before it is served.
    if (!together) world.Step(2);
    canvas->ResetPlayerBase(1);
    world.Step(3);
    EXPECT_EQ(Bars(), std::vector<std::string>{"Bar1(Clone)"});
    ASSERT_TRUE(canvas->CurPlayerBase);
    EXPECT_EQ(playerCanvas->GetChild(0), canvas->CurPlayerBase.get());  // drawn behind the rest
    ASSERT_TRUE(control->GreenBtn);
    // The lever has to be the new bar's button: one left over from the replaced bar would have
    // another parent.
    EXPECT_EQ(control->GreenBtn->transform().parent(), &canvas->CurPlayerBase->transform());
    // Back to bar 0, so that finding Bar1 in the next round can't be a leftover of this one.
    canvas->ResetPlayerBase(0);
    world.Step(3);
  }
}

TEST_F(RigControllerTest, TheLeverRunsItsActionsWhileEnabledUntilTheyAreCleaned) {
  canvas->ResetPlayerBase(1);
  world.Step(3);
  int presses = 0;
  control->GreenBtnEvent([&] { ++presses; });
  control->GreenBtn->Press();
  control->DisGreenBtn();
  control->GreenBtn->Press();
  control->EnGreenBtn();
  control->GreenBtn->Press();
  control->CleanGreenBtnEvent();
  control->GreenBtn->Press();
  // Of four presses the first and third count: the second meets a disabled lever, the fourth comes
  // after its actions were cleaned.
  EXPECT_EQ(presses, 2);
  EXPECT_TRUE(Near(control->GreenBtnPos(), control->GreenBtn->transform().position()));
}

TEST_F(RigControllerTest, AMissingBarOrVariantIsLoggedAndTheRigKeepsItsParts) {
  canvas->ResetPlayerBase(5);
  canvas->UpdatePlayerDownArm(7);
  // A negative index has to be refused like one past the end.
  canvas->UpdatePlayerBasket(-1);
  world.Step(2);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "[excavator] no player bar 5 among 2"));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "[excavator] no arm 7 for the rig"));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "[excavator] no bucket -1 for the rig"));
  EXPECT_EQ(canvas->CurPlayerArm.get(), arm);
  EXPECT_EQ(player->Shovels[0].get(), bucket->GetChild(0));
}

TEST_F(RigControllerTest, TheChosenArmAndBucketReplaceTheRigsAndTheBucketsPartsServeTheRig) {
  // Only the difference matters, since the set-up may have unloaded before; each of the two swaps
  // adds one call.
  const int unloads = shell->unloadCalls;
  canvas->UpdatePlayerDownArm(1);
  canvas->UpdatePlayerBasket(1);
  world.Step();
  EXPECT_EQ(shell->unloadCalls, unloads + 2);
  // Still two children: the new arm and bucket took the place of the old ones and were not added
  // to them.
  ASSERT_EQ(rig->transform().childCount(), 2u);
  auto* newArm = canvas->CurPlayerArm.get();
  auto* newBucket = canvas->CurPlayerShovel.get();
  ASSERT_TRUE(newArm && newBucket);
  EXPECT_EQ(newArm->name(), "Arm1(Clone)");
  EXPECT_TRUE(newArm->activeSelf());
  EXPECT_EQ(newArm->transform().parent(), &rig->transform());
  // The rig finds its parts by their place in the bucket: the first two children are the shovels,
  // and the rope is the first child of the first. A bucket variant must keep this order.
  EXPECT_EQ(player->Shovels[0].get(), newBucket->GetChild(0));
  EXPECT_EQ(player->Shovels[1].get(), newBucket->GetChild(1));
  EXPECT_EQ(player->Rope.get(), newBucket->GetChild(0)->GetChild(0));
}

TEST_F(RigControllerTest, TheRigAndBarAreShownAndTurnedAsAChapterAsks) {
  struct Case {
    bool base, arm, left;
    float turn;
  };
  // The four rows pair bar and rig in each combination, since the two are shown independently;
  // facing left means a turn of 0, facing right 180.
  for (const Case& c : {Case{true, true, false, 180}, Case{false, true, true, 0}, Case{true, false, true, 0},
                        Case{false, false, false, 180}}) {
    canvas->SetPlayerActive(c.base, c.arm, c.left);
    EXPECT_EQ(playerCanvas->activeSelf(), c.base);
    EXPECT_EQ(rig->activeSelf(), c.arm);
    // Half a turn may be read as 180 or -180, so only its size is compared.
    EXPECT_NEAR(std::abs(Turn(rig->transform().eulerAngles().y)), c.turn, 0.01);
  }
}

TEST_F(RigControllerTest, OnlyTheLatestCarIsKept) {
  // A Ref turns false once its object is gone, which lets the test ask about a destroyed car
  // without touching it.
  engine::Ref<engine::SceneObject> first(world.Create("Car1"));
  engine::Ref<engine::SceneObject> second(world.Create("Car2"));
  canvas->UpdateCar(first.get());
  canvas->UpdateCar(second.get());
  // Passing the current car again must not destroy it as if it were the previous one.
  canvas->UpdateCar(second.get());  // the same car again stays
  world.Step();
  EXPECT_FALSE(first);
  ASSERT_TRUE(second);
  EXPECT_EQ(canvas->Car.get(), second.get());
}

TEST_F(RigControllerTest, AForwardStepPutsTheRigBackHome) {
  // The step forward needs the next chapter to be loaded already.
  ASSERT_TRUE(NextLoaded());
  rig->transform().SetPosition({-3, -2, 0});
  world.Create("Hook", rig);
  canvas->NextState(true);
  world.Step();
  EXPECT_TRUE(Near(At(), PlayerPos::OgPos));
  // The hook is gone as well, so the step clears what hung on the rig besides moving it home.
  EXPECT_EQ(rig->transform().childCount(), 2u);
}

}  // namespace
}  // namespace orvo::excavator
