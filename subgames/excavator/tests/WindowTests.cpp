// The sixth building site on the controller: the truck with six windows, the openings that take a
// window of their shape only, the carries with their seeded gusts, the spin of a tapped window, and the
// truck leaving after the sixth.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/SpriteRenderer.h"
#include "subgames/excavator/chapters/S6State.h"
#include "subgames/excavator/tests/ChapterWorld.h"

namespace orvo::excavator {
namespace {

using testing::Near;

constexpr int kChapter = 9;
constexpr double kOpening = 2.0;
// Seconds of each window's carry.
constexpr double kCarry[S6State::kWindows] = {3, 3, 5, 5, 4, 4};

std::string Item(const std::string& name, float x, float y) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "Engine.Transform", "localPosition": [)" +
         std::to_string(x) + ", " + std::to_string(y) +
         R"(, 0]}, {"type": "SpriteRenderer", "color": [1, 1, 1, 0]}, {"type": "ItmeEvent"}]})";
}

// The truck at x 12 with its six windows in a row, a wall of six openings, the rope, the sparkle, the
// wind and the dark cover, all under the site's stage.
std::string SiteTemplate() {
  std::string windows, openings, windowRefs, openingRefs;
  for (int i = 0; i < S6State::kWindows; ++i) {
    const std::string n = std::to_string(i);
    windows += (i ? ", " : "") + Item("Window" + n, -1.5f + 0.6f * static_cast<float>(i), 1);
    openings += (i ? ", " : "") + Item("Opening" + n, -2 + 2.0f * static_cast<float>(i % 3), i < 3 ? 2.0f : -1.0f);
    windowRefs += std::string(i ? ", " : "") + R"({"ref": "Stage/Truck/Windows/Window)" + n + R"("})";
    openingRefs += std::string(i ? ", " : "") + R"({"ref": "Stage/Wall/Opening)" + n + R"("})";
  }
  return R"({"name": "Windows", "components": [{"type": "S6State", "_car": {"ref": "Stage/Truck"},
      "_man": {"ref": "Stage/Man"}, "_windowsGroup": [)" + windowRefs + R"(], "_optionsGroup": [)" + openingRefs + R"(],
      "_rope": {"ref": "Stage/Rope"}, "_effect": {"ref": "Stage/Effect", "component": "ParticleSystem"},
      "_wind": {"ref": "Stage/Wind", "component": "ParticleSystem"},
      "_darkCover": {"ref": "Stage/Dark", "component": "SpriteRenderer"}, "_stage": {"ref": "Stage"}}],
    "children": [{"name": "Stage", "children": [
      {"name": "Truck", "components": [{"type": "Engine.Transform", "localPosition": [12, -3, 0]}],
       "children": [{"name": "Windows", "children": [)" + windows + R"(]}]},
      {"name": "Wall", "components": [{"type": "Engine.Transform", "localPosition": [4, 0, 0]}], "children": [)" +
         openings + R"(]},
      {"name": "Man"}, {"name": "Rope"},
      {"name": "Effect", "active": false, "components": [{"type": "ParticleSystem"}]},
      {"name": "Wind", "components": [{"type": "ParticleSystem"}]},
      {"name": "Dark", "components": [{"type": "SpriteRenderer", "color": [0, 0, 0, 0]}]}]}]})";
}

class WindowTest : public testing::ChapterWorld {
 protected:
  void SetUp() override {
    ChapterWorld::SetUp();
    for (const char* clip : {S6State::kMusic, S6State::kTruck, S6State::kSquareVoice, S6State::kCircleVoice,
                             S6State::kRectangleVoice, S6State::kWrongVoice, S6State::kFitted, S6State::kWindSound,
                             S6State::kSurprise})
      Clip(clip, 0.5);
    if (withOpening) Clip(S6State::kOpening, kOpening);
    engine::Random::InitState(seed);
    UseChapter(kChapter, SiteTemplate());
    MakeCanvas(kChapter);
    WireRigVariants();
    ASSERT_TRUE(world.RunUntil([&] { return (chapter = S6State::Instance()) != nullptr; }, 1.0));
    world.Step();
  }

  engine::SceneObject* Window(int i) const { return chapter->_windowsGroup[static_cast<size_t>(i)].get(); }
  engine::SceneObject* Opening(int i) const { return chapter->_optionsGroup[static_cast<size_t>(i)].get(); }
  static void Fire(engine::SceneObject* object) {
    engine::ui::PointerEventData data;
    object->GetComponent<engine::ui::EventTrigger>()->Execute(engine::ui::EventTriggerType::PointerClick, data);
  }
  void TapOpening(int i) { Fire(Opening(i)); }
  size_t Said(const std::string& line) { return world.log().Count(line); }
  static std::string Fitted(int w) { return "[excavator] windows: window " + std::to_string(w) + " fitted"; }
  static std::string Verdict(int option, int w, bool accepted) {
    return "[excavator] windows: opening " + std::to_string(option) + " for window " + std::to_string(w) +
           (accepted ? " accepted" : " refused");
  }
  std::string Started(const char* clip) const { return std::string("[excavator] clip ") + clip + " started"; }
  bool Home() const { return Near(rig->transform().position(), PlayerPos::OgPos); }
  // Taps opening `option` for the hanging window; false when no window is up within the time.
  bool ChooseWhenReady(int option) {
    if (!world.RunUntil([&] { return chapter->_isReady; }, 20.0)) return false;
    TapOpening(option);
    return true;
  }

  bool withOpening = true;
  uint64_t seed = 3;
  S6State* chapter = nullptr;
};

TEST(WindowShapes, SquareWindowsTakeAnySquareOpeningTheCircleAndTheRectangleOnlyTheirOwn) {
  const bool yes = true, no = false;
  const bool table[S6State::kWindows][S6State::kWindows] = {
      {yes, yes, yes, yes, no, no}, {yes, yes, yes, yes, no, no}, {yes, yes, yes, yes, no, no},
      {yes, yes, yes, yes, no, no}, {no, no, no, no, yes, no},    {no, no, no, no, no, yes}};
  for (int w = 0; w < S6State::kWindows; ++w) {
    for (int o = 0; o < S6State::kWindows; ++o) EXPECT_EQ(S6State::Accepts(w, o), table[w][o]) << w << " " << o;
  }
}

TEST_F(WindowTest, TheTruckArrivesInFiveSecondsAndOnlyALiftedWindowTakesTapsAndOnlyOnOpeningsOfItsShape) {
  EXPECT_EQ(world.log().Count("EngineCall totalGameScreen orvo_game_screen_12"), 1u);
  EXPECT_FALSE(chapter->_man->activeSelf());
  EXPECT_FALSE(chapter->_rope->activeSelf());
  // Half the opening voice, five seconds of driving, the other half.
  EXPECT_NEAR(world.SecondsUntil([&] { return chapter->_man->activeSelf(); }, 20) + 2 * world.dt(), kOpening + 5, 0.1);
  EXPECT_NEAR(chapter->_car->transform().localPosition().x, S6Points::CarEnterPos.x, 0.01);
  EXPECT_EQ(Window(0)->transform().parent(), &chapter->_stage->transform().Find("Windows")->object().transform());
  EXPECT_EQ(Window(0)->transform().parent()->parent(), &chapter->_stage->transform());
  const engine::Vec3 taken = Window(0)->transform().position();
  // Fetching: taps do nothing.
  world.RunFor(1);
  TapOpening(0);
  EXPECT_EQ(Said("[excavator] windows: opening "), 0u);
  // Up after 3 s to the window and 2 s up; the voice names the shape.
  ASSERT_TRUE(world.RunUntil([&] { return chapter->_isReady; }, 10));
  EXPECT_TRUE(Near(At(), {taken.x + 2.54f, taken.y + 4.495f + 4, 0}));
  EXPECT_TRUE(Near(chapter->_rope->transform().position(), {taken.x + 0.08f, taken.y + 0.395f + 4, 0}));
  EXPECT_TRUE(world.log().Contains(Started(S6State::kSquareVoice)));
  // The circle and the rectangle refuse a square window; the window stays up.
  for (int wrong : {4, 5}) {
    TapOpening(wrong);
    EXPECT_EQ(Said(Verdict(wrong, 0, false)), 1u);
    world.Step(2);
  }
  EXPECT_EQ(Said(Started(S6State::kWrongVoice)), 2u);
  EXPECT_TRUE(chapter->_isReady);
  TapOpening(2);
  EXPECT_EQ(Said(Verdict(2, 0, true)), 1u);
  // Carrying and going home: taps do nothing.
  for (int frame = 0; frame < 400 && !world.log().Contains(Fitted(0)); ++frame) {
    TapOpening(frame % 6);
    world.Step();
  }
  ASSERT_TRUE(world.log().Contains(Fitted(0)));
  EXPECT_TRUE(Near(Window(0)->transform().position(), Opening(2)->transform().position()));
  EXPECT_EQ(Window(0)->transform().parent(), &chapter->_stage->transform());
  EXPECT_EQ(Window(0)->GetComponent<engine::ui::SpriteRenderer>()->sortingOrder, -9);
  EXPECT_FALSE(chapter->_rope->activeSelf());
  EXPECT_TRUE(chapter->_effect->object().activeSelf());
  while (!Home()) {
    TapOpening(3);
    world.Step();
  }
  EXPECT_EQ(Said("[excavator] windows: opening "), 3u);
  // The circle window takes the circle opening only, the rectangle its own.
  for (int w = 1; w < 4; ++w) ASSERT_TRUE(ChooseWhenReady(w == 2 ? 0 : w)) << w;
  ASSERT_TRUE(world.RunUntil([&] { return chapter->_isReady && chapter->_curWindowIndex == 4; }, 30));
  EXPECT_TRUE(world.log().Contains(Started(S6State::kCircleVoice)));
  for (int wrong : {0, 5}) TapOpening(wrong);
  TapOpening(4);
  EXPECT_EQ(Said(Verdict(0, 4, false)) + Said(Verdict(5, 4, false)) + Said(Verdict(4, 4, true)), 3u);
  ASSERT_TRUE(world.RunUntil([&] { return chapter->_isReady && chapter->_curWindowIndex == 5; }, 30));
  EXPECT_TRUE(world.log().Contains(Started(S6State::kRectangleVoice)));
  for (int wrong : {1, 4}) TapOpening(wrong);
  TapOpening(5);
  EXPECT_EQ(Said(Verdict(1, 5, false)) + Said(Verdict(4, 5, false)) + Said(Verdict(5, 5, true)), 3u);
}

// The whole site under several seeds: each carry lasts its window's time, 2.3 s longer through a gust, in
// which the rig stands still for the last two spins; every window ends on its opening.
class WindowGustTest : public WindowTest, public ::testing::WithParamInterface<uint64_t> {
 protected:
  void SetUp() override {
    seed = GetParam();
    WindowTest::SetUp();
  }
};

TEST_P(WindowGustTest, EachCarryTakesItsWindowsTimeAGustStopsItForTheLastTwoSpinsAndTheWindowEndsOnItsOpening) {
  for (int w = 0; w < S6State::kWindows; ++w) {
    SCOPED_TRACE("window " + std::to_string(w));
    const size_t gusts = Said(" 旋转窗户");
    const size_t throughGusts = Said("through a gust");
    ASSERT_TRUE(ChooseWhenReady(w));
    const bool gust = Said("through a gust") > throughGusts;
    double stillFor = 0, longestStill = 0;
    engine::Vec3 last = At();
    const double carry = world.SecondsUntil(
        [&] {
          const engine::Vec3 now = At();
          stillFor = Near(now, last) && Said(" 旋转窗户") > gusts ? stillFor + world.dt() : 0;
          if (stillFor > longestStill) longestStill = stillFor;
          last = now;
          return world.log().Contains(Fitted(w));
        },
        20);
    const float extra = w == 5 ? S6Points::doorOffsetY : 0;
    const engine::Vec3 opening = Opening(w)->transform().position();
    EXPECT_NEAR(carry, kCarry[w] + (gust ? 2.3 : 0), 0.1);
    EXPECT_EQ(Said(" 旋转窗户"), gusts + (gust ? 1 : 0));
    if (gust) {
      EXPECT_NEAR(longestStill, 2.3, 0.1);
    } else {
      EXPECT_LT(longestStill, 0.1);
    }
    EXPECT_TRUE(Near(At(), {opening.x + 2.54f, opening.y + 4.495f + extra, 0}));
    EXPECT_TRUE(Near(Window(w)->transform().position(), opening));
    EXPECT_NEAR(Window(w)->transform().localEulerAngles().y, 0, 0.5);
  }
  // The seeds are chosen so that some trips have a gust and some have none.
  EXPECT_GT(Said("through a gust"), 0u);
  EXPECT_LT(Said("through a gust"), 6u);
  // The truck leaves 2 s after the rig is home from the sixth, and the chapter ends.
  ASSERT_TRUE(world.RunUntil([&] { return Home(); }, 5));
  EXPECT_NEAR(world.SecondsUntil([&] { return Current() == kChapter + 1; }, 10), 2, 0.1);
  EXPECT_EQ(Said("[excavator] windows: all six windows are in, the truck leaves"), 1u);
}

// Seeds 3 and 11 give a mix of trips with and without a gust.
INSTANTIATE_TEST_SUITE_P(Seeds, WindowGustTest, ::testing::Values(3u, 11u));

TEST_F(WindowTest, ATappedWindowSpinsOnceAndASecondTapMidSpinRestartsItQuicker) {
  EXPECT_FLOAT_EQ(S6State::SpinTime(0), 0.335f);
  EXPECT_FLOAT_EQ(S6State::SpinTime(90), 0.25125f);
  EXPECT_FLOAT_EQ(S6State::SpinTime(-90), 0.08375f);
  ASSERT_TRUE(world.RunUntil([&] { return chapter->_isReady; }, 20));
  Fire(Window(0));
  EXPECT_TRUE(world.log().Contains("旋转时间：0.335"));
  world.RunFor(0.2);
  const float turned = Window(0)->transform().localEulerAngles().y;
  EXPECT_GT(turned, 30);
  Fire(Window(0));
  EXPECT_EQ(Said("旋转时间："), 2u);
  EXPECT_TRUE(world.log().Contains("旋转时间：" + std::to_string(S6State::SpinTime(turned)).substr(0, 5)));
  // One spin out and back: still again after twice the new time.
  world.RunFor(2 * S6State::SpinTime(turned) + 0.05);
  EXPECT_NEAR(Window(0)->transform().localEulerAngles().y, 0, 0.5);
  EXPECT_FALSE(chapter->_windowRotateSeq.IsActive());
  // Once fitted, a tap no longer spins it.
  TapOpening(0);
  ASSERT_TRUE(world.RunUntil([&] { return world.log().Contains(Fitted(0)); }, 20));
  Fire(Window(0));
  EXPECT_EQ(Said("旋转时间："), 2u);
}

// Leaving while a window hangs on the rig: forward the site is gone with it; back the hidden site takes
// its window and its stage off the screen, and the rig keeps only its arm and bucket.
TEST_F(WindowTest, LeftWhileAWindowHangsTheWindowGoesWithTheSiteAndTheRigKeepsOnlyItsOwnParts) {
  for (const bool forward : {true, false}) {
    SCOPED_TRACE(forward ? "front arrow" : "back arrow");
    if (!forward) {
      canvas->LastState(true);
      ASSERT_TRUE(world.RunUntil([&] { return canvas->_curStateIndex == kChapter && (chapter = S6State::Instance()) != nullptr; }, 5));
    }
    ASSERT_TRUE(world.RunUntil([&] { return chapter->_isReady && NextLoaded(); }, 20));
    engine::Ref<engine::SceneObject> hanging(Window(0));
    engine::Ref<engine::SceneObject> stage(chapter->_stage);
    ASSERT_EQ(hanging->transform().parent(), &rig->transform());
    if (forward) {
      canvas->NextState(true);
      world.Step(3);
      EXPECT_EQ(Current(), kChapter + 1);
      EXPECT_FALSE(hanging);
      EXPECT_FALSE(stage);
    } else {
      canvas->LastState(true);
      ASSERT_TRUE(world.RunUntil([&] { return Current() == kChapter - 1; }, 5));
      ASSERT_TRUE(hanging && stage);
      EXPECT_EQ(hanging->transform().parent(), &stage->transform());
      EXPECT_FALSE(stage->activeInHierarchy());
    }
    EXPECT_EQ(rig->transform().childCount(), 2u);
  }
}

class WindowWithoutVoiceTest : public WindowTest {
 protected:
  void SetUp() override {
    withOpening = false;
    WindowTest::SetUp();
  }
};

TEST_F(WindowWithoutVoiceTest, WithoutTheOpeningVoiceTheTruckDrivesInAtOnce) {
  EXPECT_NEAR(world.SecondsUntil([&] { return chapter->_man->activeSelf(); }, 20) + 2 * world.dt(), 5, 0.1);
  EXPECT_TRUE(world.RunUntil([&] { return chapter->_isReady; }, 10));
}

}  // namespace
}  // namespace orvo::excavator
