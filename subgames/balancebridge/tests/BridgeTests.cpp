// The chain bridges of the first level on the shipped scene: how a playing bridge answers a change, how a
// bridge sets itself up from its ID, how a chain stacks its animals, and bad input.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/core/Random.h"
#include "subgames/balancebridge/tests/ChainBridgeWorld.h"

namespace orvo::balancebridge {
namespace {

using testing::ChainBridges;
using testing::Kind;
using State = BalanceBridgeElementState;

// One row of the playing-bridge table. A positive `angle` means the left side is down: 15 for a
// heavier left, -15 for a heavier right and 0 for level. `turnTime` is how long the beam takes to
// get there; the test samples at half of it and again just after it.
struct BalanceCase {
  const char* name;
  AnimalList left, right;
  bool wins;
  std::string warning;  // "" for none
  float angle;          // where the beam ends
  double turnTime;
};

// GoogleTest finds this by argument type and prints the row's name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const BalanceCase& c, std::ostream* os) { *os << c.name; }

class BalanceTable : public ChainBridges, public ::testing::WithParamInterface<BalanceCase> {};

// Each row a change on a playing bridge, from a tilted beam.
TEST_P(BalanceTable, APlayingBridgeAnswersTheChange) {
  const BalanceCase& c = GetParam();
  Enter();
  auto* b = Bridge("Bridge5");
  ASSERT_NE(b, nullptr);
  b->SetBalanceBridgeElementPlaying();
  ASSERT_TRUE(b->IsPlaying());
  Hang(*b, c.left, c.right);
  // Tilted the other way from where it ends, or to 10° for the levelling rows.
  const float start = c.angle == 0 ? 10.0f : -c.angle;
  auto euler = b->BeamView()->transform().localEulerAngles();
  b->BeamView()->transform().SetLocalEulerAngles({euler.x, euler.y, start});
  // Both counts are taken before the update, so the later checks compare growth and not totals.
  const size_t sounds = world.log().Count("[audio] started");
  const size_t wins = world.log().Count("开始win状态");  // the shipped level's own solved bridge counts too
  b->UpdateBalanceBridge();
  EXPECT_EQ(WarningShown(), c.warning);
  world.RunFor(c.turnTime / 2);
  // Halfway the beam must be nearer its end than at the start, yet more than 0.1° away. That rules
  // out both a beam that snaps into place and one that has not begun to move.
  const float half = Angle(*b);
  EXPECT_GT(std::abs(half - c.angle), 0.1f) << "still turning halfway";
  EXPECT_LT(std::abs(half - c.angle), std::abs(start - c.angle));
  // The extra 0.05 s leaves room for the last frames of the turn before the end angle is compared.
  world.RunFor(c.turnTime / 2 + 0.05);
  EXPECT_NEAR(Angle(*b), c.angle, 0.01f);
  EXPECT_EQ(world.log().Count("[audio] started"), sounds) << "the bridge itself plays nothing";
  if (c.wins) {
    EXPECT_EQ(b->State(), State::Win);
    EXPECT_TRUE(StarsShown(*b));
    // A win puts the skeletons on the beam into a looping idle on track 0.
    for (auto& control : b->BeamView()->SkeletonControls) {
      auto entry = control->skeleton()->state()->GetCurrent(0);
      ASSERT_TRUE(entry);
      EXPECT_EQ(entry->animationName(), "idle");
      EXPECT_TRUE(entry->loop);
    }
    world.RunFor(0.85);  // 1.9 s: the beam stays still 1 s more
    EXPECT_TRUE(WallUp(*b));
    EXPECT_FALSE(b->PartModel->Complete);
    // This reaches 2.1 s after the update, so the two samples at 1.9 s and 2.1 s bracket the 2 s
    // wait.
    world.RunFor(0.2);
    EXPECT_FALSE(WallUp(*b)) << "the wall goes 2 s after the win";
    EXPECT_FALSE(b->WallView()->mCar);
    EXPECT_TRUE(b->PartModel->Complete);
    EXPECT_EQ(world.log().Count("开始win状态"), wins + 1);
  } else {
    // About 3 s have now passed since the update, well beyond the 2 s after which a win would drop
    // the wall. A wall still up therefore means that no win is pending.
    world.RunFor(2.5);
    EXPECT_EQ(b->State(), State::Playing);
    EXPECT_TRUE(WallUp(*b));
    EXPECT_FALSE(StarsShown(*b));
    EXPECT_EQ(world.log().Count("开始win状态"), wins);
  }
}

// The first row wins because the weights match while the animals differ. The second has equal
// weights too, but the same animals in another order, so it levels the beam and warns instead of
// winning. Row names become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    ChainBridges, BalanceTable,
    ::testing::Values(
        BalanceCase{"PigAgainstTwoChickensWins", {Kind::猪}, {Kind::鸡, Kind::鸡}, true, "", 0, 1.0},
        BalanceCase{"TheSameAnimalsOnBothSidesWarn", {Kind::猪, Kind::鸡}, {Kind::鸡, Kind::猪}, false,
                    "桥的两边动物要有区别哦。", 0, 0.5},
        BalanceCase{"BothSidesEmptyWarn", {}, {}, false, "动物不能为空。", 0, 0.5},
        BalanceCase{"LeftHeavierTiltsLeft", {Kind::狮子}, {Kind::猪}, false, "", 15, 0.5},
        BalanceCase{"RightHeavierTiltsRight", {Kind::鸡}, {Kind::大象}, false, "", -15, 0.5}),
    [](const ::testing::TestParamInfo<BalanceCase>& info) { return std::string(info.param.name); });

// The expected outcome of setting up one copied bridge: whether the left chain is locked, and
// which sides hold animals before anyone has played.
struct SetUpCase {
  const char* name;
  std::string id;
  bool startEquality;
  bool leftLocked;
  bool leftAnimals, rightAnimals;
};

// Bridges copied from a shipped one and set up under another ID, with no input at all.
TEST_F(ChainBridges, ABridgeSetsItselfUpFromItsIdAndFlag) {
  // Lock and animals are decided separately. Bridge6 and Plank6 end in the same digit and both
  // leave the left unlocked, but Plank6 gets no animals. BridgeX and the empty ID both lock the
  // left, but the empty ID gets no animals.
  const std::vector<SetUpCase> cases{
      {"starts solved", "Bridge7", true, false, true, true},
      {"ends in 2: the child builds the right", "Bridge2", false, true, true, false},
      {"ends in 6: both sides", "Bridge6", false, false, true, true},
      {"last character not a digit", "BridgeX", false, true, true, true},
      {"not a generated bridge", "Plank6", false, false, false, false},
      {"an empty ID", "", false, true, false, false},
  };
  Enter();
  auto* source = Bridge("Bridge5");
  ASSERT_NE(source, nullptr);
  float dx = 50;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptying the log per row keeps the entries of earlier rows out of this row's audio count.
    world.log().Clear();
    const size_t sounds = world.log().Count("[audio] started");
    // The offset grows before it is passed, so the six copies get 60, 70 and so on up to 110, no
    // two the same.
    auto* b = Clone(*source, c.id, c.startEquality, dx += 10);
    EXPECT_EQ(Left(*b).IsLock, c.leftLocked);
    EXPECT_FALSE(Right(*b).IsLock);
    const auto& m = *b->PartModel;
    EXPECT_EQ(!m.LeftWeightList.empty(), c.leftAnimals) << ToString(m.LeftWeightList);
    EXPECT_EQ(!m.RightWeightList.empty(), c.rightAnimals) << ToString(m.RightWeightList);
    // The stored total must agree with the list, and the chain must hold as many animal objects as
    // the list has entries.
    EXPECT_EQ(m.LeftWeight, WeightOf(m.LeftWeightList));
    EXPECT_EQ(static_cast<int>(Animals(Left(*b)).size()), static_cast<int>(m.LeftWeightList.size()));
    for (auto* animal : Animals(Left(*b))) {
      EXPECT_TRUE(animal->IsLock);
      EXPECT_FALSE(animal->mAffiliationCollider) << "a generated animal cannot be picked up";
    }
    if (c.startEquality) {
      // A solved start follows the same rule as a win in play: equal weights, but not the same
      // animals on both sides.
      EXPECT_EQ(m.LeftWeight, m.RightWeight);
      EXPECT_FALSE(m.IsSame());
      EXPECT_TRUE(m.StartEquality);
      EXPECT_EQ(b->State(), State::Win);
      EXPECT_FALSE(StarsShown(*b)) << "a bridge that starts solved shows no stars";
      world.RunFor(1.9);
      EXPECT_TRUE(WallUp(*b));
      world.RunFor(0.2);
      EXPECT_FALSE(WallUp(*b));
      EXPECT_TRUE(m.Complete);
      EXPECT_FALSE(StarsShown(*b));
    } else {
      EXPECT_EQ(b->State(), State::Standby);
      // Turned at once, no animation.
      const float expected = m.LeftWeight > m.RightWeight ? 15.0f : m.LeftWeight < m.RightWeight ? -15.0f : 0.0f;
      EXPECT_FLOAT_EQ(Angle(*b), expected);
      // Bridge2 is the row with animals on one side only. They hang on the left, so the beam must
      // stand at 15.
      if (c.leftAnimals != c.rightAnimals) {
        EXPECT_FLOAT_EQ(Angle(*b), 15.0f);
      }
      b->SetBalanceBridgeElementPlaying();
      // Dragging is asked about after the switch to Playing, where the left side's answer must
      // follow its lock.
      EXPECT_EQ(Left(*b).CanResponseDrag(), !c.leftLocked);
      EXPECT_TRUE(Right(*b).CanResponseDrag());
      // Long enough to pass the 2 s after which a solved bridge would have lost its wall.
      world.RunFor(2.1);
      EXPECT_TRUE(WallUp(*b));
    }
    EXPECT_EQ(WarningShown(), "") << "setting up warns of nothing";
    EXPECT_EQ(world.log().Count("[audio] started"), sounds) << "and plays nothing";
  }
}

// Three animals from the top: the first top edge 0.15 under the chain's top, then 0.05 apart.
TEST_F(ChainBridges, AChainStacksItsAnimalsFromTheTop) {
  Enter();
  auto* b = Bridge("Bridge5");
  Hang(*b, {}, {Kind::猪, Kind::老鼠, Kind::大象});
  auto& iron = *Right(*b).IronChain;
  // The position is taken as the sprite's centre, so half the height is added to reach the top
  // edge.
  const float chainTop = iron.transform().position().y + BalanceBridgeCommonFunc::GetSpriteRendererHeight(iron.transform()) / 2;
  float expectedTop = chainTop - 0.15f;
  const auto animals = Animals(Right(*b));
  ASSERT_EQ(animals.size(), 3u);
  for (auto* animal : animals) {
    const float h = BalanceBridgeCommonFunc::GetSpriteRendererHeight(animal->transform());
    // A missing sprite with no height would make the spacing below meaningless, so the test stops
    // here.
    ASSERT_GT(h, 0.1f);
    EXPECT_NEAR(animal->transform().position().y + h / 2, expectedTop, 1e-4f) << ToString(animal->animalType);
    EXPECT_NEAR(animal->transform().position().x, iron.transform().position().x, 1e-4f);
    // The next top lies one animal height plus the gap lower, which relies on the animals coming
    // in order from the top. With the chain's top at 5 and a first animal 1 high, the tops would
    // be 4.85 and then 3.80.
    expectedTop -= h + 0.05f;
  }
  // Four of the tallest that may come together still fit the chain.
  Hang(*b, {}, {Kind::大象, Kind::狮子, Kind::狮子, Kind::狮子});
  const auto four = Animals(Right(*b));
  // The last animal is the lowest, so its bottom edge alone tells whether the stack stays above
  // the chain's lower end.
  const float bottom = four.back()->transform().position().y -
                       BalanceBridgeCommonFunc::GetSpriteRendererHeight(four.back()->transform()) / 2;
  EXPECT_GT(bottom, iron.transform().position().y - BalanceBridgeCommonFunc::GetSpriteRendererHeight(iron.transform()) / 2);
}

TEST_F(ChainBridges, BadKindsAndStrangersOnAChainAreReported) {
  Enter();
  auto* b = Bridge("Bridge5");
  try {
    // Returning normally reaches the failure line, and an exception of another type escapes the
    // catch and fails the test as well.
    b->LevelTemplates->GenAnimal(static_cast<Kind>(3));
    ADD_FAILURE() << "a kind outside the five must stop";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "animalType is invalid");
  }
  Hang(*b, {Kind::猪}, {});
  // A bare object with no animal on it, placed directly under the chain where the weight count
  // meets it.
  engine::SceneObject::Create("Stranger", &Left(*b).IronChain->object());
  b->UpdateModelWeight();
  // The stranger adds neither weight nor a list entry: the total stays at the 4 of the single 猪,
  // and a warning is logged.
  EXPECT_EQ(b->PartModel->LeftWeight, 4);
  EXPECT_EQ(b->PartModel->LeftWeightList, AnimalList{Kind::猪});
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "AnimalWeight is null"));
}

}  // namespace
}  // namespace orvo::balancebridge
