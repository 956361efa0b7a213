// Task 9 on fixture objects under the shipped scene's page layer. The cutter harvests every marked
// patch it passes. The harvester drives linearly to a world x (a new drive replaces the running one),
// turns its reel and wheel endlessly until stopped, drives its two legs to the truck with the arm out and
// back; the truck drives in. The direction arrows on a fixture path under the shipped scene's page layer: a piece places the
// first free touched target of its own direction (arrow and a 0.5-s effect shown, the success sound and
// a winning response), any other touched target gets the wrong-direction line and a losing response, an
// empty drop is silent; one piece places every target of its direction, one per drop; locked it does
// not move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "framework/kernel/EventComponent.h"
#include "subgames/tractor/shell/GameConstants.h"
#include "subgames/tractor/shell/TractorEvents.h"
#include "subgames/tractor/shell/TractorUtility.h"
#include "subgames/tractor/task9/Task9DragItem.h"
#include "subgames/tractor/task9/Task9TriggerControl.h"
#include "subgames/tractor/task9/Task9Vehicles.h"
#include "subgames/tractor/tests/TractorWorld.h"

namespace orvo::tractor {
namespace {

// Drives the drag pieces, the cutter and the vehicles with simulated input and stepped time, and
// reads the outcome from positions, flags, the sound log and published events. The base fixture
// enters the shipped scene, hangs a small path built from JSON under its page layer, and then
// registers a listener that appends each response to a list the tests read. The vehicle fixture
// adds a harvester and a truck on top of that setup. Sounds and responses add up over a test, so
// the drop test compares with counts taken before each drag.
struct Response {
  bool win;
  float wait;
};

struct Responses {
  std::vector<Response> seen;
  // The handler gets the base type, so the cast both picks out the response and gives access to
  // its fields; other events are ignored.
  void On(OrvoFramework::EventHandlerBase& e) {
    if (auto* r = dynamic_cast<Task9ResponseEvent*>(&e)) seen.push_back({r->IsWin, r->WaitTime});
  }
};

constexpr double kSuccSeconds = 1.5;
constexpr double kWrongSeconds = 2.5;

class Task9Test : public testing::TractorVisit {
 protected:
  void SetUp() override {
    TractorVisit::SetUp();
    // Set before Enter, because a clip's new length counts only from its next load.
    ClipLasts(Constants::CommonSucc, kSuccSeconds);
    ClipLasts(Constants::Task9WrongDirection, kWrongSeconds);
    Enter();
    auto* layer = engine::SceneObject::Find("GameFramework/UIRoot/RootUINode");
    ASSERT_NE(layer, nullptr);
    // Right targets R0 and R1, an up target, a left target L beside R1 (a drop between them touches both,
    // L first on the way in), a right and an up piece at the bottom.
    path = world.FromJson(std::string(R"({"name": "Path", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
      "children": [)") + Target("R0", 1, -500, 200) + "," + Target("R1", 1, 120, 200) + "," +
                              Target("U", 2, 500, 200) + "," + Target("L", 0, -30, 200) + "," +
                              Piece("RightPiece", 1, -300, -300) + "," + Piece("UpPiece", 2, 300, -300) + "]}",
                          layer);
    world.Step(2);
    on = OrvoFramework::EventObjectCallback(&responses, &Responses::On);
    OrvoFramework::GameMain::Event()->AddListener<Task9ResponseEvent>(on);
  }
  // The listener points at a member of this fixture, so it is removed before the object dies; the
  // null check covers a framework that has already shut down.
  void TearDown() override {
    if (auto* events = OrvoFramework::GameMain::Event()) events->RemoveListener<Task9ResponseEvent>(on);
    TractorVisit::TearDown();
  }
  // Direction codes here: 0 left, 1 right, 2 up. References start below the root of the JSON tree,
  // so "R0/Icon" works because the target is a direct child of Path. Effect starts inactive so
  // that its flash can be seen; Icon is left active, though the drop test expects it not shown
  // until the target is placed.
  static std::string Target(const char* name, int direction, int x, int y) {
    return std::string(R"({"name": ")") + name +
           R"(", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) +
           R"(], "sizeDelta": [150, 150]}, {"type": "Image"}, {"type": "BoxCollider2D", "isTrigger": true, "size": [150, 150]},
            {"type": "Tractor.Task9ResponseItem", "DirectionType": )" +
           std::to_string(direction) + R"(, "Icon": {"ref": ")" + name + R"(/Icon"}, "Effect": {"ref": ")" + name +
           R"(/Effect"}}], "children": [{"name": "Icon", "components": [{"type": "RectTransform"}]},
            {"name": "Effect", "active": false, "components": [{"type": "RectTransform"}]}]})";
  }
  static std::string Piece(const char* name, int direction, int x, int y) {
    return std::string(R"({"name": ")") + name +
           R"(", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) +
           R"(], "sizeDelta": [100, 100]}, {"type": "Image"}, {"type": "BoxCollider2D", "isTrigger": true, "size": [100, 100]},
            {"type": "Tractor.Task9DragItem", "m_isPrecision": true, "DirectionType": )" +
           std::to_string(direction) + "}]}";
  }
  engine::SceneObject* Named(const std::string& name) const { return path->transform().Find(name)->sceneObject(); }
  Task9ResponseItem* TargetNamed(const std::string& name) const { return Named(name)->GetComponent<Task9ResponseItem>(); }
  Task9DragItem* PieceNamed(const std::string& name) const { return Named(name)->GetComponent<Task9DragItem>(); }
  // Publishes the busy state: false frees the pieces, true locks them again. Pieces start locked,
  // so a test that wants them to move calls this first.
  static void Unlock(bool busy = false) { Utility::Publish(Task9GettingWheatBusyEvent::Create(busy)); }

  engine::SceneObject* path = nullptr;
  Responses responses;
  OrvoFramework::EventObjectCallback on;
};

// Rows build on each other: the first places R0, which is why the same drop in the second row
// finds no free right target and gets the wrong-direction answer.
TEST_F(Task9Test, EachDropPlacesAtMostTheFirstFreeTouchedTargetOfItsDirection) {
  Unlock();
  struct Case {
    const char* what;
    const char* piece;
    std::vector<const char*> over;  // the targets the drag passes, the last where it drops; none: empty space
    size_t touched;                 // targets touched at the drop
    const char* placed;             // the target placed by the drop, or null
    int answer;                     // 1 success, 0 wrong direction, -1 nothing
  };
  // In order, on one path: each case sees what the ones before it placed.
  const std::vector<Case> cases = {
      {"a free right target", "RightPiece", {"R0"}, 1, "R0", 1},
      {"the same target again, now placed", "RightPiece", {"R0"}, 1, nullptr, 0},
      {"another direction's target", "RightPiece", {"U"}, 1, nullptr, 0},
      {"empty space", "RightPiece", {}, 0, nullptr, -1},
      {"a left and a free right target together", "RightPiece", {"L", "L+R1"}, 2, "R1", 1},
      {"the up piece on its own target", "UpPiece", {"U"}, 1, "U", 1},
  };
  // Targets stay placed, so the expected set grows. All four are checked after each drop, which
  // also catches a drop that places more than one.
  std::vector<std::string> placedSoFar;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Task9DragItem* piece = PieceNamed(c.piece);
    const engine::Vec2 start = CentreOf(piece->sceneObject());
    const size_t succ = Started(Constants::CommonSucc), wrong = Started(Constants::Task9WrongDirection);
    const size_t answers = responses.seen.size();
    std::vector<engine::Vec2> way;
    for (const char* o : c.over) {
      const std::string name(o);
      if (name == "L+R1") {
        // L lies at x -30 and R1 at 120, so the midpoint 45 is where the two 150-wide targets
        // meet. A 100-wide piece centred there covers -5 to 95 and overlaps each by 50. L was
        // touched first but has another direction, so the drop must pass over it and place R1.
        way.push_back((CentreOf(Named("L")) + CentreOf(Named("R1"))) * 0.5f);
      } else if (name == "L") {
        // At x -70 the piece covers -120 to -20: on L, which covers -105 to 45, but clear of R1,
        // which begins at 45.
        way.push_back(CentreOf(Named("L")) - engine::Vec2(40, 0));
      } else {
        way.push_back(CentreOf(Named(name)));
      }
    }
    // From y -300 this goes up to -50, so the piece's top edge is at 0, below the target row,
    // which begins at 200 - 75 = 125.
    if (way.empty()) way.push_back(start + engine::Vec2(0, 250));
    input.Press(start);
    world.Step();
    input.Move(start + engine::Vec2(0, 12));
    world.Step();
    for (const engine::Vec2& at : way) {
      input.Move(at);
      world.Step(3);
    }
    // Checked before the release: without the expected contacts, the results below would say
    // nothing about which target the drop chooses.
    ASSERT_EQ(piece->TriggrtObjs.size(), c.touched);
    input.Release(way.back());
    world.Step();
    EXPECT_EQ(CentreOf(piece->sceneObject()), start) << "the piece goes back, never used up";
    if (c.placed != nullptr) placedSoFar.emplace_back(c.placed);
    for (const char* t : {"R0", "R1", "U", "L"}) {
      const bool placed = std::find(placedSoFar.begin(), placedSoFar.end(), t) != placedSoFar.end();
      EXPECT_EQ(TargetNamed(t)->Succ, placed) << t;
      EXPECT_EQ(Utility::IsShown(TargetNamed(t)->Icon), placed) << t;
    }
    if (c.placed != nullptr) {
      EXPECT_TRUE(Utility::IsShown(TargetNamed(c.placed)->Effect)) << "the effect flashes";
    }
    // The effect was seen one frame after the drop; 0.6 s more takes it past its 0.5 s.
    world.RunFor(0.6);
    if (c.placed != nullptr) {
      EXPECT_FALSE(Utility::IsShown(TargetNamed(c.placed)->Effect)) << "for 0.5 s";
    }
    EXPECT_EQ(Started(Constants::CommonSucc), succ + (c.answer == 1 ? 1 : 0));
    EXPECT_EQ(Started(Constants::Task9WrongDirection), wrong + (c.answer == 0 ? 1 : 0));
    ASSERT_EQ(responses.seen.size(), answers + (c.answer < 0 ? 0 : 1));
    if (c.answer >= 0) {
      EXPECT_EQ(responses.seen.back().win, c.answer == 1);
      EXPECT_FLOAT_EQ(responses.seen.back().wait, static_cast<float>(c.answer == 1 ? kSuccSeconds : kWrongSeconds));
    }
    EXPECT_TRUE(piece->TriggrtObjs.empty()) << "no contact outlives the drop";
    // With the 0.6 s above this makes 3.6 s, longer than the 2.5 s wrong-direction line, so the
    // next row starts after the sound is over.
    world.RunFor(3);
  }
}

// Repeats the drag that wins in the first row of the drop test, so only the lock can account for
// the missing result.
TEST_F(Task9Test, ALockedPieceDoesNotMoveAndPlacesNothing) {
  // Locked from its creation, then locked again after an unlock (the hand's second).
  for (bool unlockedBefore : {false, true}) {
    SCOPED_TRACE(unlockedBefore ? "locked again" : "locked from creation");
    if (unlockedBefore) {
      Unlock();
      // No frame passes between the two events, so the later one has to win.
      Unlock(true);
    }
    Task9DragItem* piece = PieceNamed("RightPiece");
    const engine::Vec2 start = CentreOf(piece->sceneObject());
    input.Press(start);
    world.Step();
    input.Move(start + engine::Vec2(0, 12));
    world.Step();
    input.Move(CentreOf(Named("R0")));
    world.Step(3);
    EXPECT_EQ(CentreOf(piece->sceneObject()), start);
    input.Release(CentreOf(Named("R0")));
    world.RunFor(1);
    EXPECT_FALSE(TargetNamed("R0")->Succ);
    EXPECT_TRUE(responses.seen.empty());
    EXPECT_EQ(Started(Constants::CommonSucc), 0u);
  }
}

// Three marked patches in a row (each with a stalk object of its own) and an unmarked stone among them;
// the cutter is swept across the first two.
TEST_F(Task9Test, TheCutterHarvestsEveryMarkedPatchItPasses) {
  // The WheatSign is the mark. Its reference "StalkW0" must match the name that the stalk helper
  // builds.
  auto patch = [](const char* name, int x, bool marked) {
    return std::string(R"({"name": ")") + name +
           R"(", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [)" +
           std::to_string(x) + R"(, -100], "sizeDelta": [100, 100]}, {"type": "Image"}, {"type": "BoxCollider2D", "isTrigger": true, "size": [100, 100]})" +
           (marked ? std::string(R"(, {"type": "Tractor.WheatSign", "ChildObj": [{"ref": "Stalk)") + name + R"("}]})" : std::string()) +
           "]}";
  };
  // Stalks are siblings of the patches, not children, so hiding a patch does not hide its stalk
  // and each has to be switched off itself.
  auto stalk = [](const char* name) {
    return std::string(R"({"name": "Stalk)") + name + R"(", "components": [{"type": "RectTransform"}]})";
  };
  engine::SceneObject* field = world.FromJson(
      std::string(R"({"name": "Field", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
        "children": [)") + patch("W0", -400, true) + "," + patch("Stone", -200, false) + "," + patch("W1", 0, true) + "," +
          patch("W2", 400, true) + "," + stalk("W0") + "," + stalk("W1") + "," + stalk("W2") +
          R"(, {"name": "Cutter", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [-700, -100], "sizeDelta": [60, 60]},
            {"type": "BoxCollider2D", "isTrigger": true, "size": [60, 60]}, {"type": "Tractor.Task9TriggerControl"}]}]})",
      engine::SceneObject::Find("GameFramework/UIRoot/RootUINode"));
  world.Step(2);
  auto* cutter = field->transform().Find("Cutter")->GetComponent<engine::ui::RectTransform>();
  // A 60-wide cutter overlaps a 100-wide patch over a stretch of 160, so steps of 50 cannot jump
  // one: W0 at -400 is touched at -450, -400 and -350. The last stop, 100, covers 70 to 130 and
  // stays clear of W2, which begins at 350.
  for (int x = -700; x <= 100; x += 50) {
    cutter->SetAnchoredPosition({static_cast<float>(x), -100});
    world.Step();
  }
  world.Step();
  auto shown = [&](const char* name) { return field->transform().Find(name)->sceneObject()->activeSelf(); };
  struct Case {
    const char* name;
    bool left;
  };
  // The stone was crossed but is unmarked, and W2 is marked but was not reached, so each condition
  // is tested alone.
  for (const Case& c : {Case{"W0", false}, Case{"StalkW0", false}, Case{"W1", false}, Case{"StalkW1", false},
                        Case{"Stone", true}, Case{"W2", true}, Case{"StalkW2", true}}) {
    EXPECT_EQ(shown(c.name), c.left) << c.name;
  }
}

class Task9VehicleTest : public Task9Test {
 protected:
  void SetUp() override {
    Task9Test::SetUp();
    vehicles = world.FromJson(
        R"({"name": "Vehicles", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
          "children": [{"name": "Harvester", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
              "anchoredPosition": [430, 119], "sizeDelta": [200, 120]},
             {"type": "Tractor.Task9TractorcONTROL", "Rotate": {"ref": "Harvester/Reel"}, "LunZi": {"ref": "Harvester/Wheel"}, "CheBi": {"ref": "Harvester/Arm"}}],
            "children": [{"name": "Reel", "components": [{"type": "RectTransform"}]}, {"name": "Wheel", "components": [{"type": "RectTransform"}]},
                         {"name": "Arm", "components": [{"type": "RectTransform"}]}]},
           {"name": "Truck", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
              "anchoredPosition": [1300, -200], "sizeDelta": [200, 120]}, {"type": "Tractor.Task9TruckControl"}]}]})",
        engine::SceneObject::Find("GameFramework/UIRoot/RootUINode"));
    world.Step(2);
    harvester = vehicles->transform().Find("Harvester")->GetComponent<Task9TractorcONTROL>();
    truck = vehicles->transform().Find("Truck")->GetComponent<Task9TruckControl>();
  }
  // Returns an angle from about -0.5 to 359.5. Adding 720 keeps fmod's input positive, and a value
  // just under a full turn is read as slightly negative: -0.2 becomes 359.8 and then -0.2 again,
  // so it compares well with 0.
  static float Z(const engine::Ref<engine::SceneObject>& part) {
    const float z = std::fmod(part->transform().localEulerAngles().z + 720.0f, 360.0f);
    return z > 359.5f ? z - 360.0f : z;
  }
  // Degrees turned forward from `before` to `after` (less than a turn).
  static float Turned(float before, float after) { return std::fmod(after - before + 720.0f, 360.0f); }
  // World x, the measure MoveToAim takes; the legs to the truck are checked in anchored positions
  // instead.
  float X() const { return harvester->transform().position().x; }
  static engine::Vec2 Anchored(const engine::Component* c) {
    return c->GetComponent<engine::ui::RectTransform>()->anchoredPosition();
  }

  engine::SceneObject* vehicles = nullptr;
  Task9TractorcONTROL* harvester = nullptr;
  Task9TruckControl* truck = nullptr;
};

TEST_F(Task9VehicleTest, TheHarvesterDrivesLinearlyToTheLatestAimWithItsWheelsTurning) {
  const float from = X(), y = harvester->transform().position().y;
  const float aim1 = from - 400, aim2 = from - 900;
  int begun = 0, ended = 0;
  // Here the wheels follow the drive only through these callbacks, so an end fired for a replaced
  // drive would stop them while the harvester still moves.
  auto begin = [&] {
    ++begun;
    harvester->StartRotateMove();
  };
  auto end = [&] {
    ++ended;
    harvester->EndRotateMove();
  };
  harvester->MoveToAim(aim1, 2.0f, begin, end);
  world.RunFor(1.0);
  EXPECT_EQ(begun, 1);
  // Half of the 2 s gives 200 of the 400. At 200 a second, the tolerance of 16 allows 0.08 s for
  // frame timing.
  EXPECT_NEAR(X(), from + (aim1 - from) * 0.5f, 16.0f) << "linear";
  {
    const float reel = Z(harvester->Rotate), wheel = Z(harvester->LunZi);
    // Time advances in frames, so the angles are checked against the measured time, not the 0.25 s
    // asked for. That is about 90 degrees for the reel and 112.5 for the wheel, both within the
    // single turn that Turned can measure.
    const double t0 = Now();
    world.RunFor(0.25);
    const auto elapsed = static_cast<float>(Now() - t0);
    EXPECT_NEAR(Turned(reel, Z(harvester->Rotate)), 360.0f * elapsed / 1.0f, 1.0f) << "the reel turns once a second";
    EXPECT_NEAR(Turned(wheel, Z(harvester->LunZi)), 360.0f * elapsed / 0.8f, 1.0f) << "the wheel once in 0.8 s";
  }
  // A second tap mid-drive: the first drive's end never comes, so the wheels keep turning.
  harvester->MoveToAim(aim2, 4.0f, begin, end);
  // After this wait 1 + 0.25 + 1.25 = 2.5 s have passed since the first drive began. It was due to
  // end at 2 s, so a leftover callback would show in the count.
  world.RunFor(1.25);
  EXPECT_EQ(ended, 0);
  const float reel = Z(harvester->Rotate);
  const double t1 = Now();
  world.RunFor(0.25);
  // StartRotateMove has run twice by now; the rate must still be one turn a second, not two.
  EXPECT_NEAR(Turned(reel, Z(harvester->Rotate)), 360.0f * static_cast<float>(Now() - t1), 1.0f) << "still turning";
  // The second drive began about 250 from the start with 650 to go in 4 s, so after 1.5 s it is
  // near 494, beyond the first aim at 400.
  EXPECT_LT(X(), aim1) << "past the first aim, not stopped there";
  world.RunFor(2.5);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(begun, 2);
  EXPECT_NEAR(X(), aim2, 0.5f);
  EXPECT_NEAR(harvester->transform().position().y, y, 0.01f);
  const float still = Z(harvester->LunZi);
  world.RunFor(0.5);
  EXPECT_NEAR(Z(harvester->LunZi), still, 0.01f) << "stopped where they were";
}

// The order of the legs matters: the harvester goes from 430 to -733, and the second leg starts
// there and returns to -354, lowering the arm angle from 20 to 0.
TEST_F(Task9VehicleTest, TheLegsToTheTruckAndTheTruckTakeTheirTimes) {
  struct Leg {
    const char* what;
    std::function<void(DriveCallback, DriveCallback)> drive;
    const engine::Component* mover;
    float x;
    double seconds;
    float arm;  // the arm's angle at the end; NAN when it is not the harvester
  };
  const std::vector<Leg> legs = {
      {"first leg", [&](DriveCallback b, DriveCallback e) { harvester->MoveTractor(b, e); }, harvester, -733, 6, 20},
      {"second leg", [&](DriveCallback b, DriveCallback e) { harvester->MoveTractor2(b, e); }, harvester, -354, 6, 0},
      {"truck", [&](DriveCallback b, DriveCallback e) { truck->MoveToScreen(b, e); }, truck, 506, 5, NAN},
  };
  for (const Leg& leg : legs) {
    SCOPED_TRACE(leg.what);
    const float y = Anchored(leg.mover).y;
    int begun = 0, ended = 0;
    leg.drive([&] { ++begun; }, [&] { ++ended; });
    world.Step();
    EXPECT_EQ(begun, 1);
    // Together with the 0.4 s below this brackets the end: a 6 s leg must still be running at
    // about 5.8 s and be over by about 6.2 s.
    world.RunFor(leg.seconds - 0.2);
    EXPECT_EQ(ended, 0);
    world.RunFor(0.4);
    EXPECT_EQ(ended, 1);
    EXPECT_NEAR(Anchored(leg.mover).x, leg.x, 0.5f);
    EXPECT_NEAR(Anchored(leg.mover).y, y, 0.01f);
    if (!std::isnan(leg.arm)) {
      EXPECT_NEAR(Z(harvester->CheBi), leg.arm, 0.5f);
    }
  }
}

// StopMove is static and names no vehicle, yet it has to stop the drive, the turning reel and the
// truck alike.
TEST_F(Task9VehicleTest, StopMoveKillsEveryRunningTween) {
  harvester->StartRotateMove();
  harvester->MoveToAim(X() - 500, 2.0f, nullptr, nullptr);
  truck->MoveToScreen(nullptr, nullptr);
  // Shorter than the 2 s and 5 s drives, so both are still under way when stopped.
  world.RunFor(0.5);
  Task9TractorcONTROL::StopMove();
  const float x = X(), reel = Z(harvester->Rotate), truckX = Anchored(truck).x;
  world.RunFor(1.0);
  // Compared exactly: once the tweens are gone, nothing should write these values again.
  EXPECT_EQ(X(), x);
  EXPECT_EQ(Z(harvester->Rotate), reel);
  EXPECT_EQ(Anchored(truck).x, truckX);
}

}  // namespace
}  // namespace orvo::tractor
