// The second building site on the controller: the forklift stuck in the mud, the hints over the three
// spots, the lifts that never free it, the four pushes that do, and a tap that cuts the rig's return
// home short.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "subgames/excavator/chapters/S2State.h"
#include "subgames/excavator/tests/ChapterWorld.h"

namespace orvo::excavator {
namespace {

using testing::Near;

constexpr double kHintVoice = 2.0;
constexpr float kForkliftX = -4.5f;

// Chapter 5 is the mud pit: a forklift at (-4.5, -0.5) with three driver poses and two mud splashes,
// the two lift pivots under one holder, and the three spots as buttons on the page.
class MudTest : public testing::ChapterWorld {
 protected:
  void SetUp() override {
    ChapterWorld::SetUp();
    for (const char* clip : {S2State::kMusic, S2State::kSpinning, S2State::kHint3, S2State::kHint2, S2State::kSurprise,
                             S2State::kOut})
      Clip(clip, 0.5);
    Clip(S2State::kHintVoice, kHintVoice);
    UseChapter(5, R"({"name": "Mud", "components": [{"type": "S2State",
        "_manStates": [{"ref": "Stage/Forklift/Driver/Surprised"}, {"ref": "Stage/Forklift/Driver/Leaning"},
                       {"ref": "Stage/Forklift/Driver/Sitting"}],
        "_muds": [{"ref": "Stage/Forklift/Mud0"}, {"ref": "Stage/Forklift/Mud1"}],
        "buttons": [{"ref": "Front", "component": "Button"}, {"ref": "Rear", "component": "Button"},
                    {"ref": "Push", "component": "Button"}],
        "_pivots": [{"ref": "Stage/Pivots/Front"}, {"ref": "Stage/Pivots/Rear"}],
        "_car": {"ref": "Stage/Forklift"}, "_stage": {"ref": "Stage"}}],
      "children": [{"name": "Stage", "children": [
          {"name": "Pivots", "children": [
            {"name": "Front", "components": [{"type": "Engine.Transform", "localPosition": [1, -2.75, 0]}]},
            {"name": "Rear", "components": [{"type": "Engine.Transform", "localPosition": [-10, -2.75, 0]}]}]},
          {"name": "Forklift", "components": [{"type": "Engine.Transform", "localPosition": [-4.5, -0.5, 0]}],
           "children": [{"name": "Driver", "children": [{"name": "Surprised", "active": false},
              {"name": "Leaning", "active": false}, {"name": "Sitting"}]},
             {"name": "Mud0", "active": false}, {"name": "Mud1", "active": false}]}]},
        {"name": "Front", "components": [{"type": "RectTransform"}, {"type": "Image", "color": [1, 1, 1, 0]}, {"type": "Button"}]},
        {"name": "Rear", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
        {"name": "Push", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]})");
    MakeCanvas(5);
    WireRigVariants();
    ASSERT_TRUE(world.RunUntil([&] { return (chapter = S2State::Instance()) != nullptr; }, 1.0));
    world.Step();
    forklift = chapter->_car.get();
  }

  engine::ui::Image* Spot(int i) const { return chapter->buttons[static_cast<size_t>(i)]->GetComponent<engine::ui::Image>(); }
  void Tap(int i) { chapter->buttons[static_cast<size_t>(i)]->Press(); }
  float X() const { return forklift->transform().localPosition().x; }
  // Until the spots take taps again and the rig is home.
  bool WaitIdle() {
    return world.RunUntil([&] { return !chapter->_isMove && Near(rig->transform().position(), PlayerPos::OgPos); }, 20.0);
  }
  // The seconds a hint's pulsing lasts, from its start until the spots are invisible again.
  double Pulsing(int times) {
    const std::string hint = "[excavator] site 2: the spots flash " + std::to_string(times) + " times";
    size_t& seen = hintsSeen[times];
    if (!world.RunUntil([&] { return world.log().Count(hint) > seen; }, 20.0)) return -1;
    seen = world.log().Count(hint);
    EXPECT_GT(Spot(0)->color.a, 0.8f);
    return world.SecondsUntil([&] { return Spot(0)->color.a == 0; }, 10.0);
  }
  std::map<int, size_t> hintsSeen;
  std::string Started(const char* clip) const { return std::string("[excavator] clip ") + clip + " started"; }

  S2State* chapter = nullptr;
  engine::SceneObject* forklift = nullptr;
};

TEST_F(MudTest, TapsDuringTheIntroDoNothingTheFirstHintSpeaksBeforeItsThreePulsesLaterOnesPulseTwice) {
  EXPECT_EQ(world.log().Count("EngineCall totalGameScreen orvo_game_screen_08"), 1u);
  EXPECT_TRUE(chapter->_muds[0]->activeSelf());
  for (int i = 0; i < 3; ++i) Tap(i);
  world.RunFor(1);
  EXPECT_FALSE(world.log().Contains("[excavator] site 2: lift"));
  EXPECT_FALSE(world.log().Contains("[excavator] site 2: push"));
  EXPECT_TRUE(Near(rig->transform().position(), PlayerPos::OgPos));
  // The wheels spin for 3 s; the narration follows, then the flashing.
  EXPECT_NEAR(world.SecondsUntil([&] { return !chapter->_isMove; }, 10) + 1, 3, 0.1);
  EXPECT_FALSE(chapter->_muds[0]->activeSelf());
  EXPECT_NEAR(X(), kForkliftX, 0.01);
  world.Step(2);
  EXPECT_TRUE(world.log().Contains(Started(S2State::kHintVoice)));
  EXPECT_FALSE(world.log().Contains(Started(S2State::kHint3)));
  EXPECT_NEAR(world.SecondsUntil([&] { return world.log().Contains(Started(S2State::kHint3)); }, 10), kHintVoice, 0.15);
  EXPECT_NEAR(Pulsing(3), 3, 0.1);
  EXPECT_TRUE(Near(chapter->buttons[0]->transform().localScale(), {1, 1, 1}));
  // After an action: two pulses, no narration.
  Tap(0);
  EXPECT_NEAR(Pulsing(2), 2, 0.1);
  EXPECT_EQ(world.log().Count(Started(S2State::kHintVoice)), 1u);
  EXPECT_TRUE(world.log().Contains(Started(S2State::kHint2)));
}

TEST_F(MudTest, LiftsNeverFreeTheForkliftEachOfThreePushesLeavesItOneAndAHalfFurtherLeftAndTheFourthFreesIt) {
  ASSERT_TRUE(world.RunUntil([&] { return !chapter->_isMove; }, 10));
  // Front, rear, front: it tilts and falls back where it was.
  for (const int side : {0, 1, 0}) {
    SCOPED_TRACE(side == 0 ? "the front" : "the rear");
    Tap(side);
    ASSERT_TRUE(world.RunUntil([&] { return chapter->_muds[0]->activeSelf(); }, 10));
    EXPECT_EQ(forklift->transform().parent(), &chapter->_pivots[static_cast<size_t>(side)]->transform());
    EXPECT_TRUE(chapter->_manStates[static_cast<size_t>(side)]->activeSelf());
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(forklift->transform().parent(), &chapter->_stage->transform());
    EXPECT_NEAR(X(), kForkliftX, 0.01);
    EXPECT_EQ(chapter->_pushTimes, 0);
  }
  const engine::Vec3 holder = chapter->_pivots[0]->transform().parent()->position();
  for (int push = 1; push <= 3; ++push) {
    SCOPED_TRACE("push " + std::to_string(push));
    Tap(2);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(chapter->_pushTimes, push);
    EXPECT_NEAR(X(), kForkliftX - 1.5f * push, 0.01);
    EXPECT_NEAR(chapter->_frontPos.x, -11.14f - 1.5f * push, 0.001);
    EXPECT_NEAR(chapter->_downPos.x, 1.92f - 1.5f * push, 0.001);
    EXPECT_NEAR(chapter->_upPos.x, 0.21f - 1.5f * push, 0.001);
    EXPECT_NEAR(chapter->_pivots[0]->transform().parent()->position().x, holder.x - 1.5f * push, 0.001);
    EXPECT_EQ(rig->transform().parent(), nullptr);
  }
  Tap(2);
  ASSERT_TRUE(world.RunUntil([&] { return world.log().Contains("[excavator] site 2: the forklift is out of the mud"); }, 10));
  // No spot answers any more; the forklift drives off and the chapter ends.
  for (int i = 0; i < 3; ++i) Tap(i);
  EXPECT_NEAR(world.SecondsUntil([&] { return Current() == 6; }, 10), 3, 0.15);
  EXPECT_EQ(world.log().Count("[excavator] site 2: push "), 4u);
  EXPECT_FALSE(world.log().Contains("[excavator] site 2: lift the front\n[excavator] site 2: lift"));
  EXPECT_EQ(world.log().Count("[excavator] site 2: lift the "), 3u);
  EXPECT_EQ(rig->transform().parent(), nullptr);
}

TEST_F(MudTest, ATapWhileTheRigDrivesHomeStartsAtOnceAndCutsTheReturnShort) {
  ASSERT_TRUE(world.RunUntil([&] { return !chapter->_isMove; }, 10));
  Tap(1);
  ASSERT_TRUE(world.RunUntil([&] { return !chapter->_isMove; }, 10));
  ASSERT_TRUE(chapter->CurPlayerBackTweener.IsActive());
  world.RunFor(0.5);
  const size_t hints = world.log().Count("[excavator] site 2: the spots flash 2 times");
  Tap(2);
  EXPECT_FALSE(chapter->CurPlayerBackTweener.IsActive());
  EXPECT_TRUE(world.log().Contains("[excavator] site 2: push 1"));
  // The cut return never reaches home nor brings its hint.
  ASSERT_TRUE(world.RunUntil([&] { return chapter->_pushTimes == 1; }, 10));
  EXPECT_EQ(world.log().Count("[excavator] site 2: the spots flash 2 times"), hints);
}


TEST_F(MudTest, LeftByTheFrontArrowWhileTheRigPushesTheRigStaysWithTheStory) {
  ASSERT_TRUE(world.RunUntil([&] { return !chapter->_isMove && NextLoaded(); }, 10));
  engine::Ref<engine::SceneObject> stage = chapter->_stage;
  Tap(2);
  ASSERT_TRUE(world.RunUntil([&] { return rig->transform().parent() == &forklift->transform(); }, 5));
  canvas->NextState(true);
  world.Step(3);
  EXPECT_EQ(Current(), 6);
  EXPECT_FALSE(stage);
  // The rig outlives the site it rode on, back home for the next chapter.
  ASSERT_NE(Player::Instance(), nullptr);
  EXPECT_EQ(rig->transform().parent(), nullptr);
  EXPECT_TRUE(Near(rig->transform().position(), PlayerPos::OgPos));
}

}  // namespace
}  // namespace orvo::excavator
