// The fifth building site on the controller: the crane's arrival, the swing, drops judged by the arm's
// place when the hook touches the beam, the hoist and the miss, the beams set on the roof in index order,
// the end after the fourth, and taps during a drop that start nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/SpriteRenderer.h"
#include "subgames/excavator/chapters/S5State.h"
#include "subgames/excavator/story/ItmeEvent.h"
#include "subgames/excavator/tests/ChapterWorld.h"

namespace orvo::excavator {
namespace {

using P = S5Points;
using testing::Turn;
constexpr double kIntro = 1 + 8 + 0.5 + 0.5 + 3 + 0.5;

// Chapter 8 is the crane: the truck with its back arm, the sliding front arm, the hook's pivot and under
// it the hook with its trigger; four beams whose triggers (at `beamY`) reach across the whole swing; the
// roof, its effect, the tip, the worker's animation and the tap area.
class CraneTest : public testing::ChapterWorld {
 protected:
  void SetUp() override {
    ChapterWorld::SetUp();
    for (const char* clip : {S5State::kMusic, S5State::kOpening, S5State::kFlash, S5State::kArrivedVoice,
                             S5State::kTapVoice, S5State::kCaughtVoice, S5State::kMissedVoice, S5State::kSetSound,
                             S5State::kRoofSound})
      Clip(clip, 0.5);
    for (const char* loop : {S5State::kTruckSound, S5State::kArmSound, S5State::kHookSound}) Clip(loop, 1.0);
  }

  void Start(float beamY = -2) {
    std::string beams, refs;
    for (int i = 0; i < 4; ++i) {
      beams += std::string(i ? ", " : "") + R"({"name": "Beam)" + std::to_string(i) +
               R"(", "components": [{"type": "Engine.Transform", "localPosition": [-5.2, )" + std::to_string(beamY) +
               R"(, 0]}, {"type": "SpriteRenderer"}, {"type": "BoxCollider2D", "isTrigger": true, "size": [8, 0.3]}]})";
      refs += std::string(i ? ", " : "") + R"({"ref": "Stage/Beams/Beam)" + std::to_string(i) + R"("})";
    }
    StartAt(8, R"({"name": "Crane", "components": [{"type": "S5State", "_car": {"ref": "Stage/Truck"},
        "_backArm": {"ref": "Stage/Truck/BackArm"}, "_frontArm": {"ref": "Stage/Truck/BackArm/FrontArm"},
        "_hookRotatePivot": {"ref": "Stage/Truck/BackArm/FrontArm/Pivot"},
        "_hook": {"ref": "Stage/Truck/BackArm/FrontArm/Pivot/Line/Hook"},
        "_beamTip": {"ref": "Stage/Tip"}, "_beamParent": {"ref": "Stage/Roof"}, "_beamFinishedEffect": {"ref": "Stage/Effect"},
        "_WholeRoof": {"ref": "Stage/WholeRoof"}, "_manAni": {"ref": "Stage/Truck/Man", "component": "Animation"},
        "_touchEvent": {"ref": "Stage/Touch", "component": "ItmeEvent"}, "_stage": {"ref": "Stage"},
        "_beams": [)" + refs + R"(]}],
      "children": [{"name": "Stage", "children": [
        {"name": "Truck", "children": [{"name": "Man", "components": [{"type": "Animation"}]},
          {"name": "BackArm", "children": [{"name": "FrontArm", "children": [{"name": "Pivot", "children": [
            {"name": "Line", "components": [{"type": "Engine.Transform", "localPosition": [0, -5, 0]}], "children": [
              {"name": "Hook", "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [0.3, 0.3]},
                                              {"type": "Hook", "_s5State": {"ref": "", "component": "S5State"}}]}]}]}]}]}]},
        {"name": "Beams", "children": [)" + beams + R"(]},
        {"name": "Roof"}, {"name": "Tip"}, {"name": "Effect", "active": false}, {"name": "WholeRoof"},
        {"name": "Touch", "components": [{"type": "Engine.Transform", "localPosition": [0, 30, 0]}, {"type": "ItmeEvent"}]}]}]})");
    ASSERT_TRUE(world.RunUntil([&] { return (chapter = S5State::Instance()) != nullptr; }, 1.0));
    started = engine::Time::timeAsDouble();
    world.Step();
  }
  double Elapsed() const { return engine::Time::timeAsDouble() - started; }
  void Tap() {
    engine::ui::PointerEventData data;
    chapter->_touchEvent->GetComponent<engine::ui::EventTrigger>()->Execute(engine::ui::EventTriggerType::PointerClick, data);
  }
  bool Ready(double seconds = 40) { return world.RunUntil([&] { return chapter->_isReady; }, seconds); }
  engine::SceneObject* Beam(int i) const { return chapter->_beams[static_cast<size_t>(i)].get(); }
  float TruckX() const { return chapter->_car->transform().localPosition().x; }
  float BackArmZ() const { return Turn(chapter->_backArm->transform().localEulerAngles().z); }
  float PivotZ() const { return Turn(chapter->_hookRotatePivot->transform().localEulerAngles().z); }
  // Sources of the story's pool now looping the hook's sound, and of those the ones heard.
  int HookLoops(bool heardOnly = false) const {
    int loops = 0;
    for (auto& source : AudioManager::Instance()->CurUsingSoundAudioSourceList) {
      auto* s = source.get();
      if (s && s->isPlaying() && (!heardOnly || s->volume() > 0) && s->clip() && s->clip()->name() == S5State::kHookSound) ++loops;
    }
    return loops;
  }
  bool Judged(const std::string& what) { return world.RunUntil([&] { return world.log().Contains(what); }, 10); }

  S5State* chapter = nullptr;
  double started = 0;
};

TEST_F(CraneTest, TheTruckDrivesInLowersItsArmWithTheHookHangingStraightAndSwingsFromThirteenAndAHalfSeconds) {
  Start();
  EXPECT_EQ(world.log().Count("EngineCall totalGameScreen orvo_game_screen_11"), 1u);
  EXPECT_FALSE(rig->activeSelf());
  EXPECT_NEAR(TruckX(), P::CarStartPosX, 0.01);
  EXPECT_NEAR(BackArmZ(), P::ArmMaxRotationZ, 0.01);
  EXPECT_NEAR(PivotZ(), -P::ArmMaxRotationZ, 0.01);
  EXPECT_NEAR(chapter->HookY(), P::HookMaxPosY, 0.001);
  EXPECT_FALSE(chapter->_WholeRoof->activeSelf());
  EXPECT_FALSE(chapter->_beamTip->activeSelf());
  EXPECT_FALSE(chapter->_manAni->enabled());
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Beam(i)->tag(), i == 0 ? "Aim" : "Untagged") << i;
    EXPECT_EQ(Beam(i)->GetComponent<engine::physics::Collider2D>()->enabled(), i == 0) << i;
  }
  // Taps during the arrival do nothing.
  world.RunFor(2);
  Tap();
  EXPECT_FALSE(world.log().Contains("try get beam"));
  // While the back arm comes down, the hook's pivot turns against it.
  ASSERT_TRUE(world.RunUntil([&] { return BackArmZ() < 30; }, 20));
  EXPECT_NEAR(TruckX(), P::CarScenePosX, 0.01);
  // (The pivot follows the arm's turn of the frame before.)
  EXPECT_NEAR(PivotZ(), -BackArmZ(), 1);
  ASSERT_TRUE(Ready());
  EXPECT_NEAR(Elapsed(), kIntro, 0.1);
  EXPECT_TRUE(chapter->_beamTip->activeSelf());
  // The swing runs at an even pace from 1.6 to 6.34 in 3 s and back.
  world.RunFor(1.5);
  EXPECT_NEAR(chapter->FrontArmX(), (P::FrontArmMinPosX + P::FrontArmMaxPosX) / 2, 0.05);
  world.RunFor(1.5);
  EXPECT_NEAR(chapter->FrontArmX(), P::FrontArmMaxPosX, 0.05);
  world.RunFor(1.5);
  EXPECT_NEAR(chapter->FrontArmX(), (P::FrontArmMinPosX + P::FrontArmMaxPosX) / 2, 0.05);
}

// A drop judged with the arm at x: caught only strictly inside 3 to 6.
class CraneCatchTest : public CraneTest, public ::testing::WithParamInterface<std::pair<float, bool>> {};

TEST_P(CraneCatchTest, TheHookCatchesTheBeamOnlyWithTheArmStrictlyInsideTheWindow) {
  const auto [x, catches] = GetParam();
  Start();
  ASSERT_TRUE(Ready());
  Tap();
  // The swing stands still while the hook drops.
  chapter->_frontArm->transform().SetLocalPosition({x, 0, 0});
  ASSERT_TRUE(Judged(catches ? "[excavator] site 5: beam 0 caught" : "[excavator] site 5: beam 0 missed"));
  EXPECT_FALSE(chapter->_isReady);
  EXPECT_FALSE(Beam(0)->GetComponent<engine::physics::Collider2D>()->enabled());
  const float y = chapter->HookY();
  if (catches) {
    // The arm and the hook reach the beam in twice their distance from the pick-up point, in seconds.
    const double d = std::hypot(x - P::FrontArmCatchPosX, y - P::HookCatchPosY);
    EXPECT_TRUE(world.log().Contains(">>>>>>>>distance:"));
    EXPECT_NEAR(world.SecondsUntil([&] { return Beam(0)->transform().parent() == &chapter->_hook->transform(); }, 10), 2 * d, 0.05);
    // (Within the frame the hook's next move has begun.)
    EXPECT_NEAR(chapter->FrontArmX(), P::FrontArmCatchPosX, 0.001);
    EXPECT_NEAR(chapter->HookY(), P::HookCatchPosY, 0.06);
    EXPECT_TRUE(chapter->_manAni->enabled());
    EXPECT_FALSE(chapter->_beamTip->activeSelf());
  } else {
    // The hook rises in its share of 3 s for the whole height; the same beam is offered again.
    EXPECT_NEAR(world.SecondsUntil([&] { return chapter->_isReady; }, 10), (P::HookMaxPosY - y) / 4.03 * 3, 0.05);
    EXPECT_NEAR(chapter->HookY(), P::HookMaxPosY, 0.001);
    EXPECT_EQ(Beam(0)->tag(), "Aim");
    EXPECT_TRUE(Beam(0)->GetComponent<engine::physics::Collider2D>()->enabled());
    world.RunFor(0.5);
    EXPECT_NE(chapter->FrontArmX(), x);
  }
}

INSTANTIATE_TEST_SUITE_P(ArmAt, CraneCatchTest,
                         ::testing::Values(std::pair{3.0f, false}, std::pair{6.0f, false}, std::pair{3.01f, true},
                                           std::pair{5.99f, true}));

TEST_F(CraneTest, ADropThatNeverTouchesTheBeamIsAMissFromTheBottomAndRisesForThreeSeconds) {
  Start(-20);
  ASSERT_TRUE(Ready());
  Tap();
  EXPECT_NEAR(world.SecondsUntil([&] { return world.log().Contains("without touching the beam"); }, 10), 3, 0.05);
  EXPECT_NEAR(chapter->HookY(), P::HookMinPosY, 0.001);
  EXPECT_NEAR(world.SecondsUntil([&] { return chapter->_isReady; }, 10), 3, 0.05);
  EXPECT_EQ(Beam(0)->tag(), "Aim");
}

// The beam lies so low that the hook touches it less than half a second before the drop ends: the
// touch is judged, not the bottom.
TEST_F(CraneTest, ATouchJustBeforeTheBottomIsJudgedByTheArmAndNotAsAMissAtTheBottom) {
  Start(-4.58f);
  ASSERT_TRUE(Ready());
  Tap();
  chapter->_frontArm->transform().SetLocalPosition({P::FrontArmCatchPosX, 0, 0});
  ASSERT_TRUE(Judged("[excavator] site 5: beam 0 caught"));
  EXPECT_GT(Elapsed(), kIntro + 3);
  EXPECT_FALSE(world.log().Contains("without touching the beam"));
}

TEST_F(CraneTest, TapsDuringADropStartNothingAndLeaveOneHookLoopPlaying) {
  Start();
  ASSERT_TRUE(Ready());
  chapter->_frontArm->transform().SetLocalPosition({P::FrontArmMinPosX, 0, 0});
  Tap();
  world.Step();
  for (int i = 0; i < 4; ++i) {
    Tap();
    world.RunFor(0.1);
  }
  EXPECT_EQ(world.log().Count("try get beam"), 1u);
  ASSERT_TRUE(Judged("[excavator] site 5: beam 0 missed"));
  EXPECT_EQ(world.log().Count("[excavator] site 5: beam 0 missed"), 1u);
  ASSERT_TRUE(Ready());
  EXPECT_EQ(HookLoops(true), 0);
  // A second drop leaves one loop playing, not two.
  Tap();
  world.RunFor(0.3);
  EXPECT_EQ(HookLoops(), 1);
  EXPECT_EQ(HookLoops(true), 1);
}

TEST_F(CraneTest, TheBeamsGoOnTheRoofInIndexOrderFromTheirTruckPlacesAndTheSiteEndsAfterTheFourth) {
  Start();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("beam " + std::to_string(i));
    ASSERT_TRUE(Ready());
    EXPECT_EQ(Beam(i)->tag(), "Aim");
    // Tapped as the arm passes the middle of the window.
    ASSERT_TRUE(world.RunUntil([&] { return std::abs(chapter->FrontArmX() - P::FrontArmCatchPosX) < 0.1f; }, 10));
    Tap();
    ASSERT_TRUE(Judged("[excavator] site 5: beam " + std::to_string(i) + " caught"));
    ASSERT_TRUE(world.RunUntil([&] { return world.log().Contains("[excavator] site 5: beam " + std::to_string(i) + " is on the roof"); }, 30));
    EXPECT_NEAR(TruckX(), P::CarPutPosX[static_cast<size_t>(i)], 0.001);
    EXPECT_NEAR(chapter->HookY(), P::HookAimPosY, 0.06);
    EXPECT_EQ(Beam(i)->transform().parent(), &chapter->_beamParent->transform());
    EXPECT_EQ(Beam(i)->GetComponent<engine::ui::SpriteRenderer>()->sortingOrder, i - 4);
    EXPECT_FALSE(chapter->_manAni->enabled());
    for (int j = i + 1; j < 4; ++j) EXPECT_EQ(Beam(j)->tag(), "Untagged");
  }
  // The fourth set down: the roof after 2.4 s, the end after 5.4 s.
  EXPECT_NEAR(world.SecondsUntil([&] { return chapter->_WholeRoof->activeSelf(); }, 10), 2.4, 0.05);
  EXPECT_NEAR(world.SecondsUntil([&] { return Current() == 9; }, 10), 3, 0.05);
  EXPECT_TRUE(world.log().Contains(">>>>3>>>end"));
}

TEST_F(CraneTest, LeftByTheFrontArrowDuringAHoistTheSiteGoesAndItsLoopsEndWithIt) {
  Start();
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(world.RunUntil([&] { return NextLoaded(); }, 5));
  engine::Ref<engine::SceneObject> stage = chapter->_stage;
  Tap();
  chapter->_frontArm->transform().SetLocalPosition({P::FrontArmCatchPosX, 0, 0});
  ASSERT_TRUE(Judged("[excavator] site 5: beam 0 caught"));
  world.RunFor(4);
  EXPECT_EQ(StepOn(), 9);
  EXPECT_FALSE(stage);
  int looping = 0;
  for (auto& source : AudioManager::Instance()->CurUsingSoundAudioSourceList) {
    auto* s = source.get();
    if (s && s->isPlaying() && s->loop()) ++looping;
  }
  EXPECT_EQ(looping, 0);
  world.RunFor(30);
  EXPECT_FALSE(world.log().Contains("beam 0 is on the roof"));
}

TEST_F(CraneTest, WithoutItsFieldsTheSiteSaysWhatIsMissingAndCanBeLeft) {
  StartAt(8, R"({"name": "Crane", "components": [{"type": "S5State"}]})");
  ASSERT_TRUE(world.RunUntil([&] { return S5State::Instance() != nullptr && NextLoaded(); }, 3));
  world.RunFor(15);
  for (const char* missing : {"no crane truck", "no four beams but 0", "no tap area", "no front arm"})
    EXPECT_TRUE(world.log().Contains(std::string("[excavator] site 5: ") + missing)) << missing;
  engine::ui::PointerEventData data;
  S5State::Instance()->TryGetBeam(data);
  EXPECT_TRUE(world.log().Contains("[excavator] site 5: no hook"));
  EXPECT_EQ(StepOn(), 9);
}

}  // namespace
}  // namespace orvo::excavator
