// Act 13 on the shipped content: the paint pots colour the car they were dropped on (over both cars the
// one entered last among the pot's own), the wheel turns with the finger and a release left of the press
// is the way to school, and the act ends with the horn and the car driving off.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "subgames/bus/act13/Task13Page.h"
#include "subgames/bus/tests/BusWorld.h"

namespace orvo::bus {
namespace {

using C = Constants;
using engine::Vec2;

class Act13Test : public testing::BusVisit {
 protected:
  Task13Page* Act() const { return Page<Task13Page>(); }
  Task13Game1* One() const { return Act()->Game1; }
  Task13Game2* Two() const { return Act()->Game2; }
  Task13Game1DragItem* Pot(const std::string& colour) const {
    return Node(Act(), "mGame1/DragItems/Pot" + colour)->GetComponent<Task13Game1DragItem>();
  }
  Task12SteeringWheelDrag* Wheel() const {
    return Node(Act(), "mGame2/Cab/SteeringWheel")->GetComponent<Task12SteeringWheelDrag>();
  }
  // The colour layer a car shows ("" for none).
  static std::string Shown(const Task13Game1ResponseItem& car) {
    std::string shown;
    for (const char* layer : {"Blue1", "Green2", "Red3", "Yellow4"})
      if (car.transform().Find(layer)->object().activeSelf()) shown += layer;
    return shown;
  }
  bool AnyGlow() const {
    for (const auto& glow : One()->colorEffItems)
      if (glow->activeSelf()) return true;
    return false;
  }

  void UntilPots() {
    EnterAndOpen(13, 12);
    ASSERT_TRUE(world.RunUntil([&] { return One() != nullptr && Pot("Blue")->Draggable(); }, 10.0))
        << world.log().Joined();
  }
  void UntilWheel() {
    UntilPots();
    for (const char* pot : {"Blue", "Red"}) {
      DragAlong(ScreenOf(*Pot(pot)->sceneObject()), {ScreenOf(*(pot[0] == 'B' ? One()->Car1 : One()->Car2)->sceneObject())});
    }
    ASSERT_TRUE(world.RunUntil([&] { return Wheel()->CanDrag; }, 12.0)) << world.log().Joined();
  }
  Vec2 WheelCentre() const { return ScreenOf(*Wheel()->sceneObject()); }
  float WheelAngle() const {
    float z = Wheel()->transform().eulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
  }
  // Presses at `from`, moves through `through` and releases at `to`, a few frames per step; the wheel's
  // angle just before the release.
  float Turn(Vec2 from, std::vector<Vec2> through, Vec2 to) {
    input.Press(from);
    Vec2 at = from;
    through.push_back(to);
    for (Vec2 next : through) {
      for (int f = 1; f <= 6; ++f) input.Move(at + (next - at) * (static_cast<float>(f) / 6.0f));
      at = next;
    }
    world.RunUntil([&] { return input.Idle(); }, 10.0);
    const float angle = WheelAngle();
    input.Release(to);
    world.RunUntil([&] { return input.Idle(); }, 10.0);
    world.Step(2);
    return angle;
  }
  size_t Verdicts(const char* verdict) { return world.log().Count(std::string("[bus] act 13 steering ") + verdict); }
};

TEST_F(Act13Test, APotColoursTheCarItWasDroppedOnOrOfBothTheOneOfItsListEnteredLastAndAnyOtherDropHints) {
  UntilPots();
  auto* car1 = One()->Car1.get();
  auto* car2 = One()->Car2.get();
  const Vec2 at1 = ScreenOf(*car1->sceneObject());
  const Vec2 at2 = ScreenOf(*car2->sceneObject());
  const Vec2 both = (at1 + at2) * 0.5f;
  EXPECT_TRUE(AnyGlow()) << "the pots are lit once they can be dragged";
  EXPECT_EQ(Shown(*car1) + Shown(*car2), "");
  struct Row {
    const char* what;
    const char* pot;
    bool car2Listed;
    std::vector<Vec2> path;
    const char* car1After;  // the layers each car shows after the drop
    const char* car2After;
  };
  const Row rows[] = {
      {"nothing under the pot", "Blue", true, {at1 + Vec2(0, -250)}, "", ""},
      {"a car not on the pot's list", "Red", false, {at2}, "", ""},
      {"the first car", "Blue", true, {at1}, "Blue1", ""},
      {"the same car again", "Red", true, {at1}, "Red3", ""},
      {"over both, the later one unlisted", "Green", false, {at1, both}, "Green2", ""},
      {"over both, the first car entered last", "Blue", true, {at2, both}, "Blue1", ""},
      {"over both, the second car entered last", "Yellow", true, {at1, both}, "Blue1", "Yellow4"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Task13Game1DragItem* pot = Pot(row.pot);
    if (!row.car2Listed) pot->Posobjs = {One()->Car1};
    const Vec2 home = pot->StartPos;
    const size_t hints = Single(C::CommonZaiXCiangXiangBa);
    const size_t praise = Single(C::CommonTaiBangLa);
    DragAlong(ScreenOf(*pot->sceneObject()), row.path);
    EXPECT_EQ(pot->m_rt->anchoredPosition(), home) << "every pot goes home";
    EXPECT_EQ(Shown(*car1), row.car1After);
    EXPECT_EQ(Shown(*car2), row.car2After);
    if (std::string(row.car1After).empty()) {
      EXPECT_EQ(Single(C::CommonZaiXCiangXiangBa), hints + 1);
      EXPECT_EQ(Single(C::CommonTaiBangLa), praise);
    } else {
      EXPECT_EQ(Single(C::CommonTaiBangLa), praise + 1) << "each colouring is praised";
      EXPECT_EQ(Single(C::CommonZaiXCiangXiangBa), hints);
      EXPECT_FALSE(AnyGlow()) << "the pots' lights are gone for good after the first colour";
    }
    EXPECT_EQ(car1->Finished(), !std::string(row.car1After).empty()) << "a coloured car stays finished";
    EXPECT_EQ(car2->Finished(), !std::string(row.car2After).empty());
    pot->Posobjs = {One()->Car1, One()->Car2};
    if (car2->Finished()) break;
  }
  // Recolouring goes on until the game ends: 1.5 s, a frame and 2 s after the second car.
  world.RunFor(1.3);
  DragAlong(ScreenOf(*Pot("Green")->sceneObject()), {at2});
  EXPECT_EQ(Shown(*car2), "Green2");
  EXPECT_TRUE(car2->Finished());
  world.RunFor(1.4);
  EXPECT_FALSE(One()->GameEnd);
  EXPECT_TRUE(Pot("Red")->sceneObject()->activeInHierarchy());
  world.RunFor(0.4);
  EXPECT_TRUE(One()->GameEnd);
  ASSERT_TRUE(world.RunUntil([&] { return Act()->GetNodeActive("mGame2"); }, 1.0));
  EXPECT_FALSE(One()->DragItems->activeSelf()) << "the pots are put away for the wheel";
  EXPECT_TRUE(Act()->GetNodeActive("mGame1")) << "the coloured cars stay in view";
}

// A colour id outside 1 to 4 shows no layer of its own: the car keeps its look and counts as coloured.
TEST_F(Act13Test, AColourOutsideTheFourLeavesTheCarsLookButColoursIt) {
  engine::SceneObject* root = Load("Assets/ProjectSpace/Bus/BundlePacks/Templates/UI/MainTask/Task13Page.template");
  ASSERT_NE(root, nullptr);
  auto* car = root->transform().Find("mGame1/Car1")->object().GetComponent<Task13Game1ResponseItem>();
  for (int id : {0, 5}) {
    SCOPED_TRACE(id);
    car->AddColor(id);
    EXPECT_EQ(Shown(*car), "");
    EXPECT_TRUE(car->Finished());
  }
  car->AddColor(2);
  car->AddColor(7);
  EXPECT_EQ(Shown(*car), "Green2");
  engine::Object::DestroyImmediate(root);
}

TEST_F(Act13Test, TheWheelTurnsAboutItsCentreWithTheFinger) {
  UntilWheel();
  const Vec2 c = WheelCentre();
  // A quarter turn anticlockwise (the screen's y grows upwards) from the wheel's right to its top.
  std::vector<Vec2> ring;
  for (int deg = 10; deg < 90; deg += 10) {
    const float r = static_cast<float>(deg) * engine::kDeg2Rad;
    ring.push_back(c + Vec2(std::cos(r), std::sin(r)) * 100.0f);
  }
  const float angle = Turn(c + Vec2(100, 0), ring, c + Vec2(0, 100));
  // (The few pixels before the drag begins are no part of it.)
  EXPECT_NEAR(angle, 90.0f, 8.0f);
  world.RunFor(1.1);
  EXPECT_NEAR(WheelAngle(), 0.0f, 0.01f) << "the wheel turns back in 1 s";
}

// Only the release's X against the press's X decides, whatever way the wheel was turned on the way.
TEST_F(Act13Test, AReleaseLeftOfThePressIsTheWayToSchoolAndTheWheelIsLockedWhileAWrongTurnIsAnswered) {
  UntilWheel();
  const Vec2 c = WheelCentre();
  struct Row {
    const char* what;
    float pressX, releaseX;
    float sense;  // the way the wheel turned: +1 anticlockwise, -1 clockwise, 0 not at all
    bool right;
  };
  const Row rows[] = {{"released where pressed", 300, 300, 0, false},
                      {"released right, the wheel turned to the left", 300, 500, +1, false},
                      {"released left, the wheel turned to the right", 500, 300, -1, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_TRUE(world.RunUntil([&] { return Wheel()->CanDrag; }, 3.0));
    const size_t wrong = Verdicts("wrong");
    const size_t hints = Single(C::CommonZaiXCiangXiangBa);
    const size_t praise = Single(C::CommonTaiBangLa);
    const Vec2 from(row.pressX, c.y);
    const Vec2 to(row.releaseX, c.y);
    // Round the bottom of the wheel: from its left anticlockwise, from its right clockwise.
    const std::vector<Vec2> through = {c + Vec2(row.pressX < c.x ? -70 : 70, -70), c + Vec2(0, -100),
                                       c + Vec2(row.releaseX < c.x ? -70 : 70, -70)};
    const float angle = Turn(from, through, to);
    if (row.sense != 0) {
      EXPECT_GT(angle * row.sense, 20.0f) << angle;
    }
    if (!row.right) {
      EXPECT_EQ(Verdicts("wrong"), wrong + 1);
      EXPECT_EQ(Single(C::CommonZaiXCiangXiangBa), hints + 1);
      EXPECT_FALSE(Wheel()->CanDrag);
      // While the hint plays (1 s) a release is not judged.
      Turn(Vec2(500, c.y), {c + Vec2(0, -100)}, Vec2(300, c.y));
      EXPECT_EQ(Verdicts("wrong") + Verdicts("right"), wrong + 1) << "a locked release is not judged";
    } else {
      EXPECT_EQ(Verdicts("right"), 1u);
      EXPECT_EQ(Single(C::CommonTaiBangLa), praise + 1);
    }
  }
  EXPECT_FALSE(Wheel()->CanDrag) << "locked for good after the right turn";
  // A frame and 2 s later the game ends; then the horn, the drive-off and the record.
  world.RunFor(1.9);
  EXPECT_FALSE(Two()->GameEnd);
  world.RunFor(0.3);
  EXPECT_TRUE(Two()->GameEnd);
  ASSERT_TRUE(world.RunUntil([&] { return Multiple(C::CommonLaBa) == 1; }, 1.0));
  const float start = Act()->LeftCar->anchoredPosition().x;
  // The horn lasts 1.5 s, then the car goes 1200 to the left in 3 s.
  world.RunFor(1.5 + 1.5);
  ASSERT_NE(Act(), nullptr);
  const float half = Act()->LeftCar->anchoredPosition().x;
  EXPECT_LT(half, start - 300.0f);
  EXPECT_GT(half, start - 1190.0f);
  world.RunFor(1.6);
  ASSERT_NE(Act(), nullptr) << "the act stays 3.5 s after the car set off";
  EXPECT_FLOAT_EQ(Act()->LeftCar->anchoredPosition().x, start - 1200.0f);
  EXPECT_EQ(RecordFile().find(R"({"SceneID":13,)"), std::string::npos) << "recorded 3.5 s after the car set off";
  ASSERT_TRUE(world.RunUntil([&] { return Nav()->CurrentProcedure == 14; }, 2.0));
  EXPECT_NE(RecordFile().find(R"({"SceneID":13,"Finished":true})"), std::string::npos);
}

TEST_F(Act13Test, MissingClipsDoNotStopTheActFromReachingItsEnd) {
  for (const char* clip : {C::Task13Colour, C::Task13Steer, C::CommonLaBa, C::CommonZaiXCiangXiangBa})
    RemoveClip(clip);
  UntilWheel();
  const Vec2 c = WheelCentre();
  Turn(Vec2(300, c.y), {c + Vec2(0, -100)}, Vec2(500, c.y));
  ASSERT_TRUE(world.RunUntil([&] { return Wheel()->CanDrag; }, 1.0)) << "freed without the hint's length";
  Turn(Vec2(500, c.y), {c + Vec2(0, -100)}, Vec2(300, c.y));
  ASSERT_TRUE(world.RunUntil([&] { return Nav()->CurrentProcedure == 14; }, 10.0)) << world.log().Joined();
  EXPECT_NE(RecordFile().find(R"({"SceneID":13,"Finished":true})"), std::string::npos);
}

}  // namespace
}  // namespace orvo::bus
