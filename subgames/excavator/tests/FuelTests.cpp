// The refuelling chapter on the controller: the assembled car arriving, the pumps flashing, the right
// and wrong pumps, the hose, the fuelling with its counter and speed taps, and the departure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Material.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Renderer.h"
#include "engine/ui/SpriteRenderer.h"
#include "subgames/excavator/chapters/FillGasState.h"
#include "subgames/excavator/tests/ChapterWorld.h"
#include "subgames/kit/rope/Rope.h"

namespace orvo::excavator {
namespace {

using testing::Near;

constexpr double kInstruction = 3.0;

// Chapter 3 is the station: three pumps with a collider each holding a nozzle (pump 1's on its hook),
// a driver with a hand, an engine rider with the exhaust, the gauge's needle, fill and two digit strips,
// a hose and a speed button. The car handed over by assembly is a panel with a sorting group, a
// picture of its own and a parts holder of two pictures with colliders.
class FuelTest : public testing::ChapterWorld {
 protected:
  void SetUp() override {
    ChapterWorld::SetUp();
    for (const char* clip : {FillGasState::kOpening, FillGasState::kArrive, FillGasState::kDoor, FillGasState::kDriverDown,
                             FillGasState::kFlash, FillGasState::kWalk, FillGasState::kTakeNozzle, FillGasState::kPressVoice,
                             FillGasState::kGurgle, FillGasState::kSpeedSound, FillGasState::kDone, FillGasState::kPraise,
                             FillGasState::kLeave, FillGasState::kWrongVoice, FillGasState::kWrongSound,
                             FillGasState::kRightSound})
      Clip(clip, 0.5);
    Clip(FillGasState::kMusic, 30);
    Clip(FillGasState::kInstruction, kInstruction);
    // Clips and the pumps' material are files of a content folder of the test's own.
    const auto root = std::filesystem::path(world.dataDir().path()) / "content";
    std::filesystem::create_directories(root / "Anim");
    std::filesystem::create_directories(root / "Mat");
    for (const char* name : {FillGasState::kCarMoveAni, FillGasState::kManWalkAni, FillGasState::kManWrongAni}) {
      std::ofstream(root / "Anim" / (std::string(name) + ".anim"))
          << R"({"name": ")" << name << R"(", "loop": true, "length": 1, "curves": [{"property": "localScale.x", "keys": [[0, 1], [1, 1.1]]}]})";
    }
    std::ofstream(root / "Mat" / "Pumps.mat") << R"({"shader": "UI/Default"})";
    world.AddContentRoot(root.string());
    UseChapter(3, Template());
  }

  // The car as assembly leaves it, made the controller's; then the chapter.
  void Start(bool withCar = true) {
    MakeCanvas(3);
    if (withCar) {
      car = world.Create("Car");
      car->AddComponent<engine::ui::SortingGroup>()->SetEnabled(false);
      car->transform().SetPosition({-25, 4.1f, 0});
      world.Create("Cab", car)->AddComponent<engine::ui::SpriteRenderer>();
      auto* parts = world.Create("Parts", car);
      for (const char* name : {"Body", "Tracks"}) {
        auto* part = world.Create(name, parts);
        part->AddComponent<engine::ui::SpriteRenderer>();
        part->AddComponent<engine::physics::BoxCollider2D>();
      }
      canvas->UpdateCar(car);
    }
    ASSERT_TRUE(world.RunUntil([&] { return (chapter = FillGasState::Instance()) != nullptr; }, 1.0));
  }

  static std::string Transform(float x, float y) {
    return R"({"type": "Engine.Transform", "localPosition": [)" + std::to_string(x) + ", " + std::to_string(y) + ", 0]}";
  }
  static std::string Pump(int k) {
    const std::string nozzle = R"({"name": "Nozzle", "components": [)" + Transform(-1.46f, -0.88f) +
                               R"(, {"type": "SpriteRenderer"}]})";
    const std::string holder = k == 1 ? R"({"name": "Hook", "children": [)" + nozzle + "]}" : nozzle;
    return R"({"name": "Pump)" + std::to_string(k) + R"(", "components": [)" + Transform(2.0f + 3 * k, 0) +
           R"(, {"type": "SpriteRenderer", "sharedMaterial": "Mat/Pumps.mat"}, {"type": "BoxCollider2D", "size": [2, 3]}],
        "children": [)" + holder + "]}";
  }
  static std::string Template() {
    return std::string(R"({"name": "Station", "components": [{"type": "FillGasState",
        "_animation": {"ref": "Stage/Rider", "component": "Animation"},
        "_offGas": {"ref": "Stage/Rider/Exhaust", "component": "ParticleSystem"},
        "_manStand": {"ref": "Stage/Man"}, "_manHand": {"ref": "Stage/Man/Hand"},
        "_manAnimation": {"ref": "Stage/Man", "component": "Animation"},
        "_gasGun": [{"ref": "Stage/Pump0/Nozzle"}, {"ref": "Stage/Pump1/Hook/Nozzle"}, {"ref": "Stage/Pump2/Nozzle"}],
        "_ogRoot": {"ref": "Stage/Pump1/Hook"}, "_gasGunMaterial": "Mat/Pumps.mat",
        "_pointer": {"ref": "Stage/Gauge/Needle"}, "_btnMask": {"ref": "Stage/Gauge/Fill"},
        "_texts": [{"ref": "Stage/Gauge/Tens"}, {"ref": "Stage/Gauge/Units"}],
        "_SpeedButton": {"ref": "Speed"}, "_hose": {"ref": "Stage/Hose", "component": "Rope"},
        "_stage": {"ref": "Stage"}, "_carRider": {"ref": "Stage/Rider"}}],
      "children": [{"name": "Stage", "children": [
        {"name": "Rider", "components": [{"type": "Animation", "playAutomatically": false, "clips": ["Anim/DigCarMoveAni.anim"]}],
         "children": [{"name": "Exhaust", "active": false, "components": [{"type": "ParticleSystem"}]}]},
        {"name": "Man", "active": false, "components": [{"type": "SpriteRenderer"},
          {"type": "Animation", "playAutomatically": false, "clips": ["Anim/ManStandWalk.anim", "Anim/ChooseWrongGas.anim"]}],
         "children": [{"name": "Hand"}]},
        )") + Pump(0) + "," + Pump(1) + "," + Pump(2) + R"(,
        {"name": "Gauge", "children": [{"name": "Needle"}, {"name": "Fill"}, {"name": "Tens"}, {"name": "Units"}]},
        {"name": "Hose", "components": [{"type": "Rope", "StartPoint": {"ref": "Stage/Pump1/Hook", "component": "Transform"},
          "EndPoint": {"ref": "Stage/Pump1/Hook/Nozzle", "component": "Transform"}}, {"type": "LineRenderer"}]}]},
        {"name": "Speed", "active": false}]})";
  }

  engine::SceneObject* Stage(const std::string& path) const {
    auto* found = chapter->_stage->transform().Find(path);
    return found ? &found->object() : nullptr;
  }
  engine::physics::Collider2D* PumpCollider(int k) const {
    return Stage("Pump" + std::to_string(k))->GetComponent<engine::physics::Collider2D>();
  }
  bool Glowing() const { return chapter->_gasGunMaterial->IsKeywordEnabled(FillGasState::kGlow); }
  float FillY() const { return chapter->_btnMask->transform().localPosition().y; }
  float UnitsY() const { return chapter->_texts[1]->transform().localPosition().y; }
  bool WaitFuelling() { return world.RunUntil([&] { return chapter->_isGas; }, 30.0); }
  // From the start to the pumps answering: the car arrives, the driver gets out, the instruction ends.
  bool WaitReady() { return world.RunUntil([&] { return chapter->_isReady; }, 20.0); }
  std::string Started(const char* clip) const { return std::string("[excavator] clip ") + clip + " started"; }

  engine::SceneObject* car = nullptr;
  FillGasState* chapter = nullptr;
};

TEST_F(FuelTest, TheCarArrivesThePumpsGlowThreeTimesAndAnswerOnlyAfterTheInstruction) {
  Start();
  EXPECT_EQ(world.log().Count("EngineCall totalGameScreen orvo_game_screen_06"), 1u);
  // Placed for its arrival a third of a second in, its parts drawn as one and no longer draggable.
  world.RunFor(0.4);
  EXPECT_TRUE(Near(car->transform().position(), {-25, 4.1f, 0}) || car->transform().position().x > -25);
  EXPECT_TRUE(car->GetComponent<engine::ui::SortingGroup>()->enabled());
  EXPECT_FALSE(car->transform().Find("Parts/Body")->object().GetComponent<engine::physics::Collider2D>()->enabled());
  EXPECT_EQ(car->transform().Find("Parts/Tracks")->object().GetComponent<engine::ui::Renderer>()->sortingOrder, 2 - 7);
  EXPECT_TRUE(chapter->_animation->IsPlaying(FillGasState::kCarMoveAni));
  EXPECT_TRUE(chapter->_offGas->object().activeSelf());
  for (int k = 0; k < 3; ++k) {
    EXPECT_FALSE(PumpCollider(k)->enabled()) << k;
    // One material glows for the three pumps.
    ASSERT_NE(chapter->_gasGunMaterial, nullptr);
    EXPECT_EQ(Stage("Pump" + std::to_string(k))->GetComponent<engine::ui::Renderer>()->sharedMaterial, chapter->_gasGunMaterial);
  }

  // The flashing begins when the driver is down, 6 s after the start: three glows in 2.5 s.
  ASSERT_TRUE(world.RunUntil([&] { return Glowing(); }, 10.0));
  EXPECT_NEAR(car->transform().localPosition().x, FillGasState::kCarStopX, 0.01);
  EXPECT_TRUE(chapter->_manStand->activeSelf());
  EXPECT_FALSE(chapter->_animation->IsPlaying(FillGasState::kCarMoveAni));
  EXPECT_FALSE(chapter->_offGas->object().activeSelf());
  int glows = 1;
  bool was = true;
  double flashing = 0;
  while (!PumpCollider(0)->enabled() && flashing < 5) {
    world.Step();
    flashing += world.dt();
    if (Glowing() && !was) ++glows;
    was = Glowing();
  }
  EXPECT_EQ(glows, 3);
  EXPECT_NEAR(flashing, 2.5, 0.05);
  EXPECT_FALSE(Glowing());
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(PumpCollider(k)->enabled()) << k;
  }
  // Standing by now, the exhaust idling.
  EXPECT_FALSE(chapter->_manAnimation->isPlaying());
  EXPECT_FLOAT_EQ(chapter->_offGas->startSpeed.min, 1);
  EXPECT_FLOAT_EQ(chapter->_offGas->startSize.max, 4);

  // The instruction still plays: neither pump answers.
  ASSERT_FALSE(chapter->_isReady);
  chapter->ChooseWrong();
  chapter->MoveToGas();
  world.Step(2);
  EXPECT_FALSE(world.log().Contains(">>>>>wrong"));
  EXPECT_FALSE(world.log().Contains(">>>>>move"));
  EXPECT_TRUE(PumpCollider(1)->enabled());

  ASSERT_TRUE(WaitReady());
  chapter->ChooseWrong();
  world.Step(2);
  EXPECT_TRUE(world.log().Contains(" >>>>>wrong"));
  EXPECT_TRUE(world.log().Contains(Started(FillGasState::kWrongSound)));
  EXPECT_TRUE(chapter->_manAnimation->IsPlaying(FillGasState::kManWrongAni));
  EXPECT_TRUE(chapter->_isReady);
  chapter->MoveToGas();
  world.Step();
  EXPECT_TRUE(world.log().Contains(">>>>>move"));
  for (int k = 0; k < 3; ++k) {
    EXPECT_FALSE(PumpCollider(k)->enabled()) << k;
  }
  chapter->MoveToGas();
  world.Step(2);
  EXPECT_EQ(world.log().Count(">>>>>move"), 1u);
}

TEST_F(FuelTest, WithoutTapsFuellingLastsTwentySecondsTheCounterRollsUpToTenAndTheCarDrivesOff) {
  Start();
  ASSERT_TRUE(WaitReady());
  chapter->MoveToGas();
  // The driver fetches the nozzle; the hose stretches to its longest and no further.
  float longest = 0;
  while (!chapter->_isGas && longest < 1) {
    world.Step();
    longest = std::max(longest, chapter->_hose->ropeSegLen);
  }
  ASSERT_TRUE(chapter->_isGas);
  EXPECT_FLOAT_EQ(longest, FillGasState::kHoseLongest);
  EXPECT_EQ(chapter->_gasGun[1]->transform().parent(), &chapter->_manHand->transform());
  EXPECT_TRUE(chapter->_SpeedButton->activeSelf());
  EXPECT_NEAR(FillY(), FillGasState::kFillStartY, 0.01);

  std::vector<int> shown;
  double fuelling = 0, rolled = -1;
  int last = 0;
  while (chapter->_isGas && fuelling < 30) {
    world.Step();
    fuelling += world.dt();
    if (chapter->_curGasText != last) {
      shown.push_back(chapter->_curGasText);
      last = chapter->_curGasText;
      if (last == 3) rolled = 0;
    }
    // The new number rolls in over a second.
    if (rolled >= 0) {
      rolled += world.dt();
      const float target = 3 * 0.575f - 0.96f;
      if (rolled < 0.9) {
        EXPECT_GT(std::abs(UnitsY() - target), 0.001f) << rolled;
      } else if (rolled > 1.05 && rolled < 1.2) {
        EXPECT_NEAR(UnitsY(), target, 0.001f);
      }
    }
    // A smaller number than the one shown never rolls the counter back.
    if (last == 6) {
      chapter->NumJump(4);
      EXPECT_EQ(chapter->_curGasText, 6);
    }
  }
  EXPECT_NEAR(fuelling, FillGasState::kFuelSeconds, 0.05);
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_NEAR(FillY(), FillGasState::kFillTopY, 0.01);
  world.RunFor(1.1);
  EXPECT_NEAR(chapter->_texts[0]->transform().localPosition().y, 2.205f, 0.001f);
  EXPECT_NEAR(UnitsY(), 10 * 0.575f - 0.96f, 0.001f);
  // The nozzle is back on its hook, the hose short again, the button gone, the needle full.
  EXPECT_EQ(chapter->_gasGun[1]->transform().parent(), &chapter->_ogRoot->transform());
  EXPECT_TRUE(Near(chapter->_gasGun[1]->transform().localPosition(), {-1.46f, -0.88f, 0}));
  EXPECT_FLOAT_EQ(chapter->_hose->ropeSegLen, FillGasState::kHoseStart);
  EXPECT_FALSE(chapter->_SpeedButton->activeSelf());
  EXPECT_NEAR(chapter->_pointer->transform().localEulerAngles().z, 146, 0.01);
  EXPECT_FLOAT_EQ(chapter->_offGas->startSpeed.max, 6);
  EXPECT_TRUE(world.log().Contains(Started(FillGasState::kDone)));

  // The departure: a second, half a second, then 6.5 s of driving; the car waits hidden.
  EXPECT_NEAR(world.SecondsUntil([&] { return Current() == 4; }, 15) + 1.1, 1 + 0.5 + 6.5, 0.2);
  EXPECT_NEAR(car->transform().localPosition().x, 25, 0.01);
  world.Step(2);
  EXPECT_FALSE(car->activeSelf());
  EXPECT_EQ(canvas->Car.get(), car);
  EXPECT_EQ(car->transform().childCount(), 2u);
}

TEST_F(FuelTest, EachSpeedTapTakesFourTenthsOfASecondOffAndRaisesTheFillAtOnce) {
  Start();
  ASSERT_TRUE(WaitReady());
  chapter->MoveToGas();
  ASSERT_TRUE(WaitFuelling());
  world.RunFor(2);
  constexpr int kTaps = 5;
  for (int tap = 0; tap < kTaps; ++tap) {
    const float before = FillY();
    const float counted = chapter->_countTime;
    chapter->ClickSpeed();
    EXPECT_NEAR(FillY() - before, FillGasState::kSpeedTapFill, 1e-4);
    EXPECT_NEAR(chapter->_countTime - counted, FillGasState::kSpeedTapSeconds, 1e-4);
  }
  // The needle kicks to 32 degrees and falls back to 80 over 3 s.
  float lowest = 360;
  for (int frame = 0; frame < 9; ++frame) {
    world.Step();
    lowest = std::min(lowest, chapter->_pointer->transform().localEulerAngles().z);
  }
  EXPECT_NEAR(lowest, 32, 0.5);
  world.RunFor(2.95);
  EXPECT_NEAR(chapter->_pointer->transform().localEulerAngles().z, 80, 0.5);
  // One more tap just before the end: the needle still comes to rest on the full mark.
  double rest = world.SecondsUntil([&] { return chapter->_countTime >= 19; }, 30);
  chapter->ClickSpeed();
  rest += world.SecondsUntil([&] { return !chapter->_isGas; }, 30);
  EXPECT_NEAR(2 + 0.3 + 2.95 + rest, FillGasState::kFuelSeconds - (kTaps + 1) * FillGasState::kSpeedTapSeconds, 0.1);
  world.RunFor(1);
  EXPECT_NEAR(chapter->_pointer->transform().localEulerAngles().z, 146, 0.01);
  EXPECT_TRUE(world.log().Contains(Started(FillGasState::kSpeedSound)));
}

TEST_F(FuelTest, WithoutACarFromTheAssemblyTheChapterSaysSoAndStillRunsToItsEnd) {
  Start(false);
  ASSERT_TRUE(WaitReady());
  EXPECT_TRUE(world.log().Contains("[excavator] refuelling: no car from the assembly"));
  chapter->MoveToGas();
  ASSERT_TRUE(WaitFuelling());
  EXPECT_LT(world.SecondsUntil([&] { return Current() == 4; }, 40), 35);
}

TEST_F(FuelTest, AChapterLeftBeforeItsDelayedStartNeverStarts) {
  Start();
  ASSERT_TRUE(world.RunUntil([&] { return NextLoaded(); }, 0.3));
  canvas->NextState(true);
  world.RunFor(1);
  EXPECT_EQ(Current(), 4);
  // The car was never placed, nothing moved it, nothing logs about it.
  EXPECT_TRUE(Near(car->transform().position(), {-25, 4.1f, 0}));
  EXPECT_FALSE(car->GetComponent<engine::ui::SortingGroup>()->enabled());
  EXPECT_FALSE(world.log().Contains(Started(FillGasState::kArrive)));
}

}  // namespace
}  // namespace orvo::excavator
