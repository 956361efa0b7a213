// The child's hands on the first chain bridge of the shipped level, by injected pointer drags: new
// animals from the palette, animals the child hung moved or dropped away, presses that must do nothing;
// and the car's road over the bridges in the physics world.
#include <gtest/gtest.h>

#include "subgames/balancebridge/bridge/BalanceBridgeGenAnimal.h"
#include "subgames/balancebridge/tests/ChainBridgeWorld.h"

namespace orvo::balancebridge {
namespace {

using testing::ChainBridges;
using testing::Kind;

enum class Gesture { PaletteToRight, PaletteToLeft, PaletteToSky, PaletteBeforePlay, HungToLeft, HungAway, Generated };

struct PlaceCase {
  const char* name;
  Gesture gesture;
  bool leftOpen;
  AnimalList left, right;   // generated
  AnimalList placedRight;   // hung by the child, below the generated ones
  Kind kind;                // the palette item pressed
  AnimalList endLeft, endRight;
  size_t operation, succeed, failed;
  bool wins;
  float endAngle;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class Placing : public ChainBridges, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(Placing, ADragEndsWhereTheRulesSay) {
  const PlaceCase& c = GetParam();
  Enter();
  auto* b = Bridge("Bridge1");
  ASSERT_NE(b, nullptr);
  Chains(*b).SetLeftLock(!c.leftOpen);
  Hang(*b, c.left, c.right);
  Level1Animal* placed = nullptr;
  for (Kind kind : c.placedRight) placed = Place(*b, Right(*b), kind);
  auto euler = b->BeamView()->transform().localEulerAngles();
  b->BeamView()->transform().SetLocalEulerAngles({euler.x, euler.y, 0});
  if (c.gesture != Gesture::PaletteBeforePlay) b->SetBalanceBridgeElementPlaying();
  world.Step(3);
  const size_t op = Played("OperationSound"), ok = Played("SucceedSound"), bad = Played("FailedSound");
  const engine::Vec3 sky = b->transform().position() + engine::Vec3(0, 2, 0);
  const engine::Vec3 palette = PaletteItem(*b, c.kind == Kind::老鼠   ? "Mouse"
                                               : c.kind == Kind::鸡   ? "Chicken"
                                               : c.kind == Kind::猪   ? "Pig"
                                               : c.kind == Kind::狮子 ? "Lion"
                                                                      : "Elephant");
  switch (c.gesture) {
    case Gesture::PaletteToRight:
    case Gesture::PaletteBeforePlay: DragTo(palette, Top(Right(*b))); break;
    case Gesture::PaletteToLeft: DragTo(palette, Top(Left(*b))); break;
    case Gesture::PaletteToSky: DragTo(palette, sky); break;
    case Gesture::HungToLeft: DragTo(placed->transform().position(), Top(Left(*b))); break;
    case Gesture::HungAway: DragTo(placed->transform().position(), sky); break;
    case Gesture::Generated: DragTo(Animals(Left(*b)).front()->transform().position(), Top(Right(*b))); break;
  }
  EXPECT_EQ(Left(*b).GetWeightList(), c.endLeft) << ToString(Left(*b).GetWeightList());
  EXPECT_EQ(Right(*b).GetWeightList(), c.endRight) << ToString(Right(*b).GetWeightList());
  // One update weighs both sides.
  EXPECT_EQ(b->PartModel->LeftWeightList, c.endLeft);
  EXPECT_EQ(b->PartModel->RightWeightList, c.endRight);
  EXPECT_EQ(b->PartModel->LeftWeight + b->PartModel->RightWeight, WeightOf(c.endLeft) + WeightOf(c.endRight));
  EXPECT_EQ(Played("OperationSound") - op, c.operation);
  EXPECT_EQ(Played("SucceedSound") - ok, c.succeed);
  EXPECT_EQ(Played("FailedSound") - bad, c.failed);
  EXPECT_EQ(b->IsWin(), c.wins);
  EXPECT_EQ(b->LevelTemplates->object().childCount(), 0u) << "no animal is left in the hand";
  if (c.succeed) {
    // The animal that came last hangs at the bottom, with a puff of smoke there.
    auto* chain = c.gesture == Gesture::HungToLeft ? &Left(*b) : &Right(*b);
    auto* bottom = Animals(*chain).back();
    EXPECT_FALSE(bottom->IsLock);
    EXPECT_EQ(bottom->mAffiliationCollider.get(), chain);
    auto* smoke = b->GlobalEffects->smoke.get();
    EXPECT_TRUE(smoke->activeSelf());
    // Where the animal landed; the chain has swung a little with the beam since.
    EXPECT_LT(glm::distance(smoke->transform().position(), bottom->transform().position()), 0.6f);
  }
  if (c.gesture == Gesture::HungAway) {
    EXPECT_TRUE(world.log().Contains("销毁"));
  }
  world.RunFor(0.5);
  if (!c.wins) {
    EXPECT_NEAR(Angle(*b), c.endAngle, 0.01f) << "the beam answers within half a second";
  }
}

INSTANTIATE_TEST_SUITE_P(
    ChainBridges, Placing,
    ::testing::Values(
        PlaceCase{"PaletteToTheRightHangsAtTheBottom", Gesture::PaletteToRight, false, {Kind::猪}, {Kind::鸡}, {},
                  Kind::狮子, {Kind::猪}, {Kind::鸡, Kind::狮子}, 1, 1, 0, false, -15},
        PlaceCase{"PaletteToTheLockedLeftIsThrownAway", Gesture::PaletteToLeft, false, {Kind::猪}, {Kind::鸡}, {},
                  Kind::猪, {Kind::猪}, {Kind::鸡}, 1, 0, 1, false, 15},
        PlaceCase{"PaletteToNowhereIsThrownAway", Gesture::PaletteToSky, false, {Kind::猪}, {Kind::鸡}, {}, Kind::鸡,
                  {Kind::猪}, {Kind::鸡}, 1, 0, 1, false, 15},
        PlaceCase{"PaletteBeforeTheCarArrivesDoesNothing", Gesture::PaletteBeforePlay, false, {Kind::猪}, {}, {},
                  Kind::猪, {Kind::猪}, AnimalList{}, 0, 0, 0, false, 0},
        PlaceCase{"HungAnimalMovedRightToLeft", Gesture::HungToLeft, true, {Kind::猪}, {}, {Kind::大象, Kind::鸡},
                  Kind::鸡, {Kind::猪, Kind::鸡}, {Kind::大象}, 1, 1, 0, false, -15},
        PlaceCase{"HungAnimalDroppedAwayIsRemoved", Gesture::HungAway, false, {Kind::猪}, {Kind::鸡}, {Kind::老鼠},
                  Kind::鸡, {Kind::猪}, {Kind::鸡}, 1, 0, 1, false, 15},
        PlaceCase{"ARemovalThatSolvesPlaysNoFailure", Gesture::HungAway, false, {Kind::猪}, {Kind::鸡, Kind::鸡},
                  {Kind::老鼠}, Kind::鸡, {Kind::猪}, {Kind::鸡, Kind::鸡}, 1, 0, 0, true, 0},
        PlaceCase{"AGeneratedAnimalCannotBeTaken", Gesture::Generated, true, {Kind::猪}, {Kind::鸡}, {}, Kind::鸡,
                  {Kind::猪}, {Kind::鸡}, 0, 0, 0, false, 0}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// Over both drop areas at once, the animal hangs on the one it entered first.
TEST_F(ChainBridges, OverBothDropAreasTheFirstEnteredTakesIt) {
  Enter();
  auto* b = Bridge("Bridge1");
  Chains(*b).SetLeftLock(false);
  Hang(*b, {Kind::猪}, {Kind::鸡});
  b->SetBalanceBridgeElementPlaying();
  auto* controller = b->GetController<BalanceBridgeDragAnimalController>();
  auto* item = b->object().FindChild("Palette/Mouse")->GetComponent<Level1DragAnimal>();
  controller->AnimalClickedDown(*item);
  ASSERT_TRUE(controller->mAnimal);
  controller->TriggerEnterIronChain(*controller->mAnimal, Right(*b));
  controller->TriggerEnterIronChain(*controller->mAnimal, Left(*b));
  controller->AnimalClickedUp(*item);
  EXPECT_EQ(Right(*b).GetWeightList(), (AnimalList{Kind::鸡, Kind::老鼠}));
  EXPECT_EQ(Left(*b).GetWeightList(), AnimalList{Kind::猪});
  // Left first this time; leaving it again hands the animal to the other.
  controller->AnimalClickedDown(*item);
  controller->TriggerEnterIronChain(*controller->mAnimal, Left(*b));
  controller->TriggerEnterIronChain(*controller->mAnimal, Right(*b));
  controller->TriggerExitIronChain(*controller->mAnimal, Left(*b));
  controller->AnimalClickedUp(*item);
  EXPECT_EQ(Right(*b).GetWeightList(), (AnimalList{Kind::鸡, Kind::老鼠, Kind::老鼠}));
}

// A controller disabled while the child holds an animal takes that animal away at once.
TEST_F(ChainBridges, ADisabledControllerDropsTheAnimalInTheHand) {
  Enter();
  auto* b = Bridge("Bridge1");
  Hang(*b, {Kind::猪}, {Kind::鸡});
  auto* hung = Place(*b, Right(*b), Kind::老鼠);
  b->SetBalanceBridgeElementPlaying();
  world.Step(2);
  const engine::Vec2 from = Screen(PaletteItem(*b, "Pig")), to = Screen(Top(Right(*b)));
  injector.Press(from);
  injector.Move((from + to) * 0.5f);
  ASSERT_TRUE(world.RunUntil([&] { return injector.Idle(); }, 2.0));
  world.Step();
  auto* drag = b->GetController<BalanceBridgeDragAnimalController>();
  ASSERT_TRUE(drag->mAnimal);
  EXPECT_TRUE(drag->mAnimal->object().activeSelf()) << "shown under the finger";
  drag->SetEnabled(false);
  EXPECT_FALSE(drag->mAnimal);
  EXPECT_EQ(b->LevelTemplates->object().childCount(), 0u);
  injector.Release(to);
  world.Step(3);
  EXPECT_EQ(Right(*b).GetWeightList(), (AnimalList{Kind::鸡, Kind::老鼠}));
  drag->SetEnabled(true);

  // The same for a hung animal picked up.
  const engine::Vec2 at = Screen(hung->transform().position());
  injector.Press(at);
  injector.Move(at + engine::Vec2(0, 40));
  ASSERT_TRUE(world.RunUntil([&] { return injector.Idle(); }, 2.0));
  world.Step();
  auto* hands = b->GetController<BalanceBridgeAnimalController>();
  ASSERT_TRUE(hands->mAnimal);
  hands->SetEnabled(false);
  EXPECT_FALSE(hands->mAnimal);
  EXPECT_EQ(Right(*b).GetWeightList(), AnimalList{Kind::鸡});
  injector.Release(at);
  world.Step(3);
  EXPECT_FALSE(world.log().Contains(engine::LogLevel::Error, "[balancebridge]")) << world.log().Joined();
}

// Animals for the lighter side so that both weigh the same and do not carry the same animals.
AnimalList Makeweight(AnimalList lighter, const AnimalList& heavier) {
  int missing = WeightOf(heavier) - WeightOf(lighter);
  AnimalList add;
  for (Kind kind : {Kind::大象, Kind::狮子, Kind::猪, Kind::鸡, Kind::老鼠})
    for (; missing >= WeightOf(kind); missing -= WeightOf(kind)) add.push_back(kind);
  AnimalList whole = lighter;
  whole.insert(whole.end(), add.begin(), add.end());
  if (BalanceBridgeGenAnimalController::AreAnimalListsSame(whole, heavier)) {
    // Two of half the weight instead of the heaviest added one.
    const Kind half = static_cast<Kind>(WeightOf(add.front()) / 2);
    add.erase(add.begin());
    add.insert(add.begin(), {half, half});
  }
  return add;
}

std::string PaletteName(Kind kind) {
  switch (kind) {
    case Kind::老鼠: return "Mouse";
    case Kind::鸡: return "Chicken";
    case Kind::猪: return "Pig";
    case Kind::狮子: return "Lion";
    case Kind::大象: return "Elephant";
  }
  return "";
}

// The road of the first level in the physics world: the car stops at each wall, the child's drags solve
// the bridge, the car crosses it (stars while it leaves the bridge) and reaches the level's end.
TEST_F(ChainBridges, TheCarCrossesEveryBridgeTheChildSolves) {
  Enter();
  auto* car = Car();
  auto drive = [&](float input) { car->MoveModel->SetInputEngine(input); };
  auto solve = [&](BalanceBridgeElement& b) {
    drive(0);
    world.RunFor(1.5);  // the camera settles on the stopped car
    const bool addLeft = b.PartModel->LeftWeight < b.PartModel->RightWeight;
    const auto add = addLeft ? Makeweight(b.PartModel->LeftWeightList, b.PartModel->RightWeightList)
                             : Makeweight(b.PartModel->RightWeightList, b.PartModel->LeftWeightList);
    for (Kind kind : add) DragTo(PaletteItem(b, PaletteName(kind)), Top(addLeft ? Left(b) : Right(b)));
  };
  for (const char* id : {"Bridge1", "Bridge5"}) {
    SCOPED_TRACE(id);
    auto* b = Bridge(id);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->State(), BalanceBridgeElementState::Standby);
    drive(-1);
    ASSERT_TRUE(world.RunUntil([&] { return car->MoveModel->IsBlocked && b->IsPlaying(); }, 15.0))
        << "the car stops at the wall of " << id;
    world.RunFor(1.0);
    EXPECT_LT(car->transform().position().x, b->WallView()->mStartTriggerCollider->transform().position().x);
    EXPECT_EQ(Scene()->State(), BalanceBridgeSceneState::Playing);
    solve(*b);
    EXPECT_EQ(b->State(), BalanceBridgeElementState::Win) << ToString(Left(*b).GetWeightList()) << " "
                                                          << ToString(Right(*b).GetWeightList());
    ASSERT_TRUE(world.RunUntil([&] { return !WallUp(*b); }, 2.5));
    EXPECT_FALSE(car->MoveModel->IsBlocked) << "the wall's going ends the contact";
    drive(-1);
    ASSERT_TRUE(world.RunUntil([&] { return StarsShown(*b); }, 10.0)) << "stars while the car leaves the bridge";
    const float endX = b->WallView()->mEndTriggerCollider->transform().position().x;
    ASSERT_TRUE(world.RunUntil([&] { return car->transform().position().x > endX + 2.5f; }, 10.0));
    EXPECT_FALSE(StarsShown(*b)) << "and off once it left";
  }
  // The last bridge started solved and opened by itself.
  EXPECT_FALSE(WallUp(*Bridge("Bridge8")));
  ASSERT_TRUE(world.RunUntil([&] { return Shown(View<BalanceBridgeSettlementUI>()); }, 20.0))
      << "the car reaches the level's end";
  EXPECT_FALSE(world.log().Contains(engine::LogLevel::Error, "[balancebridge]")) << world.log().Joined();
}

}  // namespace
}  // namespace orvo::balancebridge
