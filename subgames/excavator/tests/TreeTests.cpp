// The seventh building site on the controller: the lever that waits for the bulldozer and the opening
// voice, the three digs, the sapling's lowering over the hole, the idle tip by step, and the three pushes
// that fill the hole.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/SpriteRenderer.h"
#include "subgames/excavator/chapters/S7State.h"
#include "subgames/excavator/story/Helpers.h"
#include "subgames/excavator/story/ItmeEvent.h"
#include "subgames/excavator/tests/ChapterWorld.h"

namespace orvo::excavator {
namespace {

using testing::Near;

constexpr int kChapter = 10;
// Longer than the 3 s the bulldozer takes to drive in, so the voice is what decides when the lever
// first answers.
constexpr double kOpening = 5.0;
// Longer than the 0.5 s of the ordinary clips, which leaves a clear stretch between the sapling
// going in and the call to push.
constexpr double kPlacedVoice = 3.0;

// The bulldozer off to the right with the moving tap area on it, the sapling (its first child the grown
// tree), the rope, the mound marker, three pits, three mounds and the pit mask.
const char* kSite = R"({"name": "Tree", "components": [{"type": "S7State", "_car": {"ref": "Stage/Bulldozer"},
    "_tree": {"ref": "Stage/Sapling"}, "_rope": {"ref": "Stage/Rope"}, "_moundTip": {"ref": "Stage/MoundTip"},
    "_pits": [{"ref": "Stage/Pit0", "component": "SpriteRenderer"}, {"ref": "Stage/Pit1", "component": "SpriteRenderer"},
              {"ref": "Stage/Pit2", "component": "SpriteRenderer"}],
    "_Mounds": [{"ref": "Stage/Mound0"}, {"ref": "Stage/Mound1"}, {"ref": "Stage/Mound2"}],
    "_mask": {"ref": "Stage/Mask", "component": "SpriteMask"},
    "_clickRange": {"ref": "Stage/Bulldozer/ClickRange", "component": "ItmeEvent"}, "_stage": {"ref": "Stage"}}],
  "children": [{"name": "Stage", "children": [
    {"name": "Bulldozer", "components": [{"type": "Engine.Transform", "localPosition": [20, -3, 0]}],
     "children": [{"name": "ClickRange", "components": [{"type": "Engine.Transform", "localPosition": [1.2, -1.78, 0]},
                   {"type": "BoxCollider2D", "size": [2, 2]}, {"type": "ItmeEvent"}]}]},
    {"name": "Sapling", "components": [{"type": "Engine.Transform", "localPosition": [1.8, 2, 0]}],
     "children": [{"name": "Grown", "active": false}]},
    {"name": "Rope", "active": false}, {"name": "MoundTip", "active": false},
    {"name": "Pit0", "components": [{"type": "Engine.Transform", "localPosition": [-5.5, -4, 0]}, {"type": "SpriteRenderer"}]},
    {"name": "Pit1", "components": [{"type": "Engine.Transform", "localPosition": [-5.5, -4, 0]}, {"type": "SpriteRenderer"}]},
    {"name": "Pit2", "components": [{"type": "Engine.Transform", "localPosition": [-5.5, -4, 0]}, {"type": "SpriteRenderer"}]},
    {"name": "Mound0", "components": [{"type": "Engine.Transform", "localPosition": [-1, -3, 0]}, {"type": "SpriteRenderer"}]},
    {"name": "Mound1", "components": [{"type": "Engine.Transform", "localPosition": [-0.5, -2.5, 0]}, {"type": "SpriteRenderer"}]},
    {"name": "Mound2", "components": [{"type": "Engine.Transform", "localPosition": [0, -2, 0]}, {"type": "SpriteRenderer"}]},
    {"name": "Mask", "components": [{"type": "SpriteMask"}]}]}]})";

// Plays the site as chapter 10 of the real controller. Tests act through two inputs, the lever's
// Press and Tap on the moving area, and follow the chapter by its _isReady flag and its log lines.
// SetUp has to supply the clips, the tip and the site before MakeCanvas, and it ends only when
// S7State has an instance and the lever is known.
class TreeTest : public testing::ChapterWorld {
 protected:
  void SetUp() override {
    ChapterWorld::SetUp();
    // Short clips keep these voices and sounds from stretching the times the tests measure; the
    // two clips whose length matters are set separately below.
    for (const char* clip : {S7State::kMusic, S7State::kEngine, S7State::kLeverVoice, S7State::kTreeVoice,
                             S7State::kMissVoice, S7State::kPushVoice, S7State::kGrown})
      Clip(clip, 0.5);
    Clip(S7State::kOpening, kOpening);
    Clip(S7State::kPlacedVoice, kPlacedVoice);
    auto* tipObject = world.Create("Tip");
    tipObject->AddComponent<engine::ui::RawImage>();
    tipObject->AddComponent<engine::anim::Animation>();
    tipObject->AddComponent<engine::audio::AudioSource>();
    tip = tipObject->AddComponent<ActionTip>();
    UseChapter(kChapter, kSite);
    MakeCanvas(kChapter);
    WireRigVariants();
    canvas->ResetPlayerBase(0);
    // The predicate also stores the instance, so chapter is set as soon as the wait succeeds.
    ASSERT_TRUE(world.RunUntil([&] { return (chapter = S7State::Instance()) != nullptr; }, 1.0));
    lever = control->GreenBtn.get();
    ASSERT_NE(lever, nullptr);
  }

  void Tap() {
    engine::ui::PointerEventData data;
    // The click goes straight to the trigger of the area, without a hit test, so it arrives
    // wherever the area is at the moment. Whether it has an effect is up to the chapter.
    chapter->_clickRange->GetComponent<engine::ui::EventTrigger>()->Execute(engine::ui::EventTriggerType::PointerClick, data);
  }
  // Counts by part of a line, so a shared beginning such as "[excavator] tree: the tip points at "
  // adds up the tips for all targets.
  size_t Said(const std::string& line) { return world.log().Count(line); }
  std::string Started(const char* clip) const { return std::string("[excavator] clip ") + clip + " started"; }
  static std::string TipAt(const char* what) { return std::string("[excavator] tree: the tip points at the ") + what; }
  // Returns at once if the chapter is already waiting for input, so a test that needs to see an
  // action finish must wait for something else as well.
  bool Ready() { return world.RunUntil([&] { return chapter->_isReady; }, 30.0); }
  // Three pulls of the lever, each once the chapter takes one.
  void DigThree() {
    for (int dig = 1; dig <= 3; ++dig) {
      // A pull made while the chapter is busy is ignored, so each one waits for _isReady. A failed
      // ASSERT leaves only this helper, not the test that called it.
      ASSERT_TRUE(Ready()) << dig;
      lever->Press();
      ASSERT_TRUE(world.RunUntil([&] { return Said("[excavator] tree: dig " + std::to_string(dig) + " done") == 1; }, 30));
    }
  }
  // Dug, and the sapling swinging.
  void ToSwing() {
    DigThree();
    // After the third dig the tap area lies over the sapling, so from here on the site is driven
    // by Tap and no longer by the lever.
    ASSERT_TRUE(Ready());
    Tap();
    ASSERT_TRUE(world.RunUntil([&] { return Said("[excavator] tree: the sapling swings") == 1; }, 10));
    // Gives the swing time to get going, so that callers find the rig in motion and the chapter
    // ready for the next tap.
    world.RunFor(2);
  }

  ActionTip* tip = nullptr;
  S7State* chapter = nullptr;
  engine::ui::Button* lever = nullptr;
};

// Both edges belong to the range: -6.8 and -4.2 pass, while one hundredth further out on either
// side fails. The middle, -5.5, is also the x of the pits in kSite, and other tests use it for a
// sure hit.
TEST(TreeHole, TheSaplingGoesInWithTheRigFromMinus6Point8ToMinus4Point2) {
  for (const auto& [x, placed] : std::initializer_list<std::pair<float, bool>>{
           {-6.8f, true}, {-4.2f, true}, {-5.5f, true}, {-6.81f, false}, {-4.19f, false}})
    EXPECT_EQ(S7State::OverHole(x), placed) << x;
}

TEST_F(TreeTest, TheLeverAnswersOnlyAfterTheBulldozerAndTheOpeningVoiceAndNotAfterTheThirdDig) {
  EXPECT_EQ(world.log().Count("EngineCall totalGameScreen orvo_game_screen_13"), 1u);
  EXPECT_FALSE(chapter->_isReady);
  // kSite leaves the mounds active, so it is the chapter that hides them until their digs.
  for (auto& mound : chapter->_Mounds) EXPECT_FALSE(mound->activeSelf());
  lever->Press();
  // The bulldozer is in after 3 s; the opening voice still speaks.
  world.RunFor(3.2);
  EXPECT_NEAR(chapter->_car->transform().localPosition().x, S7Points::CarAimPosX, 0.01);
  // The second early press: the bulldozer has arrived, but the voice runs until 5 s. Neither this
  // press nor the one before the drive may start a dig, or be remembered and start one later.
  lever->Press();
  EXPECT_EQ(Said("dig start"), 0u);
  // The 3.2 s already run are added back, so the total is measured from the start: about 1.8 s
  // more should remain until 5 s.
  EXPECT_NEAR(world.SecondsUntil([&] { return chapter->_isReady; }, 10) + 3.2, kOpening, 0.15);
  EXPECT_EQ(Said(TipAt("lever")), 1u);
  EXPECT_TRUE(tip->IsOpen());
  world.Step(2);
  EXPECT_TRUE(world.log().Contains(Started(S7State::kLeverVoice)));
  for (int dig = 1; dig <= 3; ++dig) {
    SCOPED_TRACE("dig " + std::to_string(dig));
    ASSERT_TRUE(Ready());
    lever->Press();
    // The repeated press here and the one in mid-dig below must both be dropped, so the count of
    // starts stays equal to the number of the dig.
    lever->Press();
    EXPECT_EQ(Said("dig start"), static_cast<size_t>(dig));
    // Digs count from 1 and the arrays from 0, so dig 1 uses pit 0 and mound 0.
    EXPECT_EQ(chapter->_mask->sprite, chapter->_pits[static_cast<size_t>(dig - 1)]->sprite);
    ASSERT_TRUE(world.RunUntil([&] { return chapter->_Mounds[static_cast<size_t>(dig - 1)]->activeSelf(); }, 20));
    lever->Press();
    ASSERT_TRUE(world.RunUntil([&] { return Said("[excavator] tree: dig " + std::to_string(dig) + " done") == 1; }, 20));
    EXPECT_EQ(Said("dig start"), static_cast<size_t>(dig));
  }
  EXPECT_EQ(Said("dig Done!!!!"), 1u);
  EXPECT_TRUE(chapter->_isReady);
  EXPECT_TRUE(Near(chapter->_clickRange->transform().position(), chapter->_tree->transform().position()));
  // The chapter is ready again, but for the sapling; a lever that looked only at _isReady would
  // start a fourth dig here.
  lever->Press();
  world.RunFor(1);
  EXPECT_EQ(Said("dig start"), 3u);
}

TEST_F(TreeTest, TheIdleTipOpensJustAfterTenSecondsAtTheStepsTargetThenEveryTenAndNeverDuringAnAction) {
  ASSERT_TRUE(Ready());
  EXPECT_EQ(Said(TipAt("lever")), 1u);
  // The first tip came the moment the chapter was ready, so the second one is due after a full 10
  // s without input, and the third 10 s after that.
  EXPECT_NEAR(world.SecondsUntil([&] { return Said(TipAt("lever")) == 2; }, 20), 10, 0.1);
  EXPECT_TRUE(Near(tip->transform().position(), control->GreenBtnPos()));
  EXPECT_NEAR(world.SecondsUntil([&] { return Said(TipAt("lever")) == 3; }, 20), 10, 0.1);
  // A dig is an action: no tip while it runs, the count starts again after it.
  lever->Press();
  ASSERT_TRUE(world.RunUntil([&] { return Said("[excavator] tree: dig 1 done") == 1; }, 30));
  EXPECT_EQ(Said(TipAt("lever")), 3u);
  // Measured from the end of the dig. Had the count run on from the last tip, this one would come
  // early by the length of the dig.
  EXPECT_NEAR(world.SecondsUntil([&] { return Said(TipAt("lever")) == 4; }, 20), 10, 0.1);
  for (int dig = 2; dig <= 3; ++dig) {
    ASSERT_TRUE(Ready());
    lever->Press();
    ASSERT_TRUE(world.RunUntil([&] { return Said("[excavator] tree: dig " + std::to_string(dig) + " done") == 1; }, 30));
  }
  // The sapling's step: once at once, then after 10 s idle.
  EXPECT_EQ(Said(TipAt("sapling")), 1u);
  EXPECT_NEAR(world.SecondsUntil([&] { return Said(TipAt("sapling")) == 2; }, 20), 10, 0.1);
  Tap();
  // While the sapling swings no tip comes.
  world.RunFor(25);
  EXPECT_EQ(Said(TipAt("sapling")), 2u);
  // The six are four at the lever and two at the sapling. Counting every target shows that the
  // swing brought no tip of another kind either.
  EXPECT_EQ(Said("[excavator] tree: the tip points at "), 6u);
  // Only x is changed, to the middle of the hole's range, so that the next tap plants the sapling
  // and the tips move on to the mound.
  rig->transform().SetPosition({-5.5f, rig->transform().position().y, 0});
  Tap();
  ASSERT_TRUE(world.RunUntil([&] { return Said(TipAt("mound")) == 1; }, 20));
  EXPECT_NEAR(world.SecondsUntil([&] { return Said(TipAt("mound")) == 2; }, 20), 10, 0.1);
}

// A lowering with the rig at x: inside the hole's range the sapling goes in; outside the failure voice
// plays, the rig goes back up and the swing resumes.
class TreeLoweringTest : public TreeTest, public ::testing::WithParamInterface<std::pair<float, bool>> {};

TEST_P(TreeLoweringTest, TheSaplingGoesInOnlyBetweenTheHolesEdgesAndOtherwiseTheSwingGoesOn) {
  const float x = GetParam().first;
  const bool placed = GetParam().second;
  ToSwing();
  ASSERT_TRUE(chapter->_isReady);
  ASSERT_TRUE(chapter->_moveTreeSeq.IsActive());
  EXPECT_TRUE(chapter->_moundTip->activeSelf());
  // The sapling hangs on the rig as its child, so moving the rig below carries it along.
  EXPECT_EQ(chapter->_tree->transform().parent(), &rig->transform());
  // The tap follows without a frame in between, because the running swing would otherwise carry
  // the rig away from x.
  rig->transform().SetPosition({x, rig->transform().position().y, 0});
  Tap();
  // A second tap in the same frame must not start another lowering, so the log still has a single
  // entry.
  Tap();
  EXPECT_EQ(Said("[excavator] tree: lowered at "), 1u);
  // Down to y 6 in 1.5 s, then back up or on into the hole in 1.5 s more, all at the same x.
  float lowest = At().y;
  bool straight = true;
  world.RunUntil(
      [&] { return chapter->_isReady || world.log().Contains(Started(S7State::kPushVoice)); }, 10,
      [&] {
        lowest = std::min(lowest, At().y);
        straight = straight && std::abs(At().x - x) < 0.001f;
      });
  EXPECT_TRUE(straight);
  if (placed) {
    EXPECT_TRUE(world.log().Contains(Started(S7State::kPlacedVoice)));
    // A hit goes below the turning point at 6 and stays there, so the lowest height is also the
    // final one.
    EXPECT_NEAR(lowest, S7Points::PlayerTreeDonePosY, 0.01);
    EXPECT_TRUE(Near(At(), {x, S7Points::PlayerTreeDonePosY, 0}));
    EXPECT_FALSE(chapter->_moundTip->activeSelf());
    EXPECT_FALSE(chapter->_moveTreeSeq.IsActive());
    // The same local offset that kSite gives the area under the bulldozer, so the next taps are
    // for pushing.
    EXPECT_TRUE(Near(chapter->_clickRange->transform().localPosition(), {1.2f, -1.78f, 0}));
    // The call to push comes once the success voice has ended.
    ASSERT_TRUE(Ready());
    world.Step(2);
    EXPECT_TRUE(world.log().Contains(Started(S7State::kPushVoice)));
    EXPECT_TRUE(Near(At(), {x, S7Points::PlayerTreeDonePosY, 0}));
  } else {
    EXPECT_TRUE(world.log().Contains(Started(S7State::kMissVoice)));
    // A miss turns back at 6, the height at which a hit goes on down.
    EXPECT_NEAR(lowest, 6, 0.01);
    EXPECT_TRUE(Near(At(), {x, S7Points::PlayerTreeMoveMaxPosX.y, 0}));
    world.RunFor(0.5);
    // The rig came back up at x exactly, so a shift of more than 0.3 within half a second shows
    // that the swing has taken over again.
    EXPECT_GT(std::abs(At().x - x), 0.3f);
    EXPECT_NEAR(At().y, S7Points::PlayerTreeMoveMaxPosX.y, 0.01);
    EXPECT_TRUE(chapter->_moundTip->activeSelf());
    EXPECT_TRUE(chapter->_isReady);
  }
}

// Runs the edges through the whole chapter, just inside and just outside on each side, where
// TreeHole checks only the bare comparison.
INSTANTIATE_TEST_SUITE_P(Edges, TreeLoweringTest,
                         ::testing::Values(std::pair{-6.8f, true}, std::pair{-4.2f, true}, std::pair{-6.81f, false},
                                           std::pair{-4.19f, false}));

TEST_F(TreeTest, TheBulldozerReachesMoundsTwoOneAndZeroInTwoOneAndAHalfAndOneSecondAndTheSiteEndsWithTheRigHome) {
  ToSwing();
  rig->transform().SetPosition({-5.5f, rig->transform().position().y, 0});
  Tap();
  auto* car = chapter->_car.get();
  // Indexed by mound number while the loop counts down, so the first round uses the last entries:
  // mound 2 takes 2 s to reach and 1 s to push, mound 0 takes 1 s and 2 s. Each round adds up to 3
  // s.
  const double approach[3] = {1, 1.5, 2}, push[3] = {2, 1.5, 1};
  for (int m = 2; m >= 0; --m) {
    SCOPED_TRACE("mound " + std::to_string(m));
    ASSERT_TRUE(Ready());
    auto* mound = chapter->_Mounds[static_cast<size_t>(m)].get();
    // Taken before the tap, because the mound moves with the bulldozer later. A mound at x 0 gives
    // a stop at 3.75, one at -1 gives 2.75.
    const float target = mound->transform().position().x + 3.75f;
    Tap();
    Tap();
    // The rounds for mounds 2, 1 and 0 expect 1, 2 and 3 entries, so the second tap of each pair
    // must have been ignored.
    EXPECT_EQ(Said("[excavator] tree: push mound "), static_cast<size_t>(3 - m));
    // The mound becoming a child of the bulldozer marks the moment of contact, which ends the
    // approach and starts the timing of the push.
    EXPECT_NEAR(world.SecondsUntil([&] { return mound->transform().parent() == &car->transform(); }, 10), approach[m], 0.1);
    EXPECT_NEAR(car->transform().localPosition().x, target, 0.01);
    EXPECT_NEAR(world.SecondsUntil([&] { return std::abs(car->transform().position().x - 2) < 0.001f; }, 10), push[m], 0.1);
    ASSERT_TRUE(world.RunUntil([&] { return Said("[excavator] tree: mound " + std::to_string(m) + " is back in the hole") == 1; }, 10));
    EXPECT_EQ(chapter->_pits[static_cast<size_t>(m)]->color.a, 0);
    EXPECT_EQ(mound->GetComponent<engine::ui::SpriteRenderer>()->color.a, 0);
    // The mask is needed as long as a pit is left to fill, so it stays on after mounds 2 and 1 and
    // goes off with mound 0.
    EXPECT_EQ(chapter->_mask->object().activeSelf(), m > 0);
  }
  // The first child of the sapling is the grown tree, which kSite starts as inactive.
  EXPECT_TRUE(chapter->_tree->GetChild(0)->activeSelf());
  EXPECT_EQ(chapter->_tree->transform().parent(), &chapter->_stage->transform());
  EXPECT_FALSE(chapter->_rope->activeSelf());
  // The chapter ends when the rig is home, 3 s later.
  EXPECT_NEAR(world.SecondsUntil([&] { return Current() == kChapter + 1; }, 10), 3, 0.1);
  EXPECT_TRUE(Near(At(), PlayerPos::OgPos));
}

// Leaving while the sapling swings: forward it goes with the site; back the hidden site takes it and
// its stage off the screen, and the rig keeps only its arm and bucket.
TEST_F(TreeTest, LeftWhileTheSaplingSwingsItGoesWithTheSiteAndTheRigKeepsOnlyItsOwnParts) {
  // Forward comes first and leaves the flow on chapter 11, so the second round has to step back to
  // 10 before it can leave by the other arrow.
  for (const bool forward : {true, false}) {
    SCOPED_TRACE(forward ? "front arrow" : "back arrow");
    if (!forward) {
      canvas->LastState(true);
      // The forward step destroyed the first site, so the pointer to the chapter must be fetched
      // again before anything uses it.
      ASSERT_TRUE(world.RunUntil([&] { return canvas->_curStateIndex == kChapter && (chapter = S7State::Instance()) != nullptr; }, 5));
    }
    ToSwing();
    // With the next chapter loaded, the front arrow moves on at once and does not leave a waiting
    // step.
    ASSERT_TRUE(NextLoaded());
    engine::Ref<engine::SceneObject> sapling(chapter->_tree);
    engine::Ref<engine::SceneObject> rope(chapter->_rope);
    engine::Ref<engine::SceneObject> stage(chapter->_stage);
    // Sapling and rope hang on the rig at this point and not under the site, so they would outlive
    // it or stay in view unless the chapter took them back on leaving.
    ASSERT_EQ(sapling->transform().parent(), &rig->transform());
    ASSERT_EQ(rope->transform().parent(), &rig->transform());
    if (forward) {
      canvas->NextState(true);
      world.Step(3);
      EXPECT_EQ(Current(), kChapter + 1);
      // Going forward destroys the site and its parts with it, whereas after a step back the same
      // objects must still exist, hidden under their stage.
      EXPECT_FALSE(sapling);
      EXPECT_FALSE(stage);
    } else {
      canvas->LastState(true);
      ASSERT_TRUE(world.RunUntil([&] { return Current() == kChapter - 1; }, 5));
      ASSERT_TRUE(sapling && rope && stage);
      EXPECT_EQ(sapling->transform().parent(), &stage->transform());
      EXPECT_EQ(rope->transform().parent(), &stage->transform());
      EXPECT_FALSE(stage->activeInHierarchy());
    }
    // Checked in both directions: a third child would be a sapling or rope left hanging on the
    // rig, which the other chapters use too.
    EXPECT_EQ(rig->transform().childCount(), 2u);
  }
}

}  // namespace
}  // namespace orvo::excavator
