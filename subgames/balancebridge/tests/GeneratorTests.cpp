// The starting animals of the chain bridges: the enumeration of every set by weight, and what the draws
// give over many seeds of the engine's source.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/testing/TestWorld.h"
#include "subgames/balancebridge/bridge/BalanceBridgeElement.h"
#include "subgames/balancebridge/bridge/BalanceBridgeGenAnimal.h"

namespace orvo::balancebridge {
namespace {

using Kind = BalanceBridgeLevel1AnimalType;

// The generator stands alone in an empty world, with no bridge or scene around it. It is created
// in a member initialiser, which works because the base class has already built the world by then.
class StartingAnimals : public engine::testing::WorldTest {
 protected:
  BalanceBridgeGenAnimalController* gen = world.CreateWith<BalanceBridgeGenAnimalController>("Generator");
  static int Count(const AnimalList& list, Kind kind) {
    return static_cast<int>(std::count(list.begin(), list.end(), kind));
  }
  // The comparison is strict, so equal neighbours are in order: lion, mouse, mouse passes and
  // mouse, lion does not. An empty list passes.
  static bool HeaviestFirst(const AnimalList& list) {
    return std::is_sorted(list.begin(), list.end(), [](Kind a, Kind b) { return WeightOf(a) > WeightOf(b); });
  }
};

TEST_F(StartingAnimals, EnumeratesEverySetOnceGroupedByWeightInDrawOrder) {
  const auto& groups = gen->GetOrGenerateCombos(4);
  // Sets of one to four animals out of five kinds, repeats allowed: 5 + 15 + 35 + 70 = 125.
  EXPECT_EQ(groups.Count(), 125u);
  EXPECT_EQ(groups.byWeight.size(), 47u);
  // Only a weight shared by at least two sets can give a balanced pair, which holds for 30 of the
  // 47.
  EXPECT_EQ(std::count_if(groups.byWeight.begin(), groups.byWeight.end(), [](auto& g) { return g.second.size() >= 2; }),
            30);
  // Within a weight the sets are ordered like words with the lightest kind as first letter: 1111,
  // 112, 22, 4. A lone animal therefore comes last in its group.
  const std::vector<AnimalList> four{{Kind::老鼠, Kind::老鼠, Kind::老鼠, Kind::老鼠},
                                     {Kind::老鼠, Kind::老鼠, Kind::鸡},
                                     {Kind::鸡, Kind::鸡},
                                     {Kind::猪}};
  EXPECT_EQ(groups.byWeight.at(4), four);
  const std::vector<AnimalList> eight{{Kind::老鼠, Kind::老鼠, Kind::鸡, Kind::猪},
                                      {Kind::鸡, Kind::鸡, Kind::鸡, Kind::鸡},
                                      {Kind::鸡, Kind::鸡, Kind::猪},
                                      {Kind::猪, Kind::猪},
                                      {Kind::狮子}};
  EXPECT_EQ(groups.byWeight.at(8), eight);
  EXPECT_EQ(groups.order.front(), 1) << "a lone mouse comes up first";
  // Each pair counts once, whichever side it is on. The four sets of weight 4 alone give six
  // pairs.
  EXPECT_EQ(gen->Combos().BalancedPairs(4, 4).size(), 157u);
  // Asked again, the same enumeration.
  EXPECT_EQ(&gen->GetOrGenerateCombos(4), &groups);
  // Both sides asked for the same maximum, so one enumeration serves them and a single entry is
  // cached.
  EXPECT_EQ(gen->Combos().CachedMaxima(), 1u);
}

TEST_F(StartingAnimals, ABalancedStartGivesTheLeftTheSetEnumeratedFirst) {
  const auto& groups = gen->GetOrGenerateCombos(4);
  // Finds a drawn set within its weight group. The comparison has to ignore order, because draws
  // come heaviest first while the enumeration lists the lightest first.
  auto position = [&](const AnimalList& set) {
    const auto& group = groups.byWeight.at(WeightOf(set));
    for (size_t i = 0; i < group.size(); ++i)
      if (BalanceBridgeGenAnimalController::AreAnimalListsSame(group[i], set)) return static_cast<int>(i);
    return -1;
  };
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    engine::Random::InitState(seed);
    AnimalList left, right;
    gen->GetBalanceData(left, right);
    // Needed before the comparison: a set that was not found gives -1, which would count as
    // earlier than the right side.
    ASSERT_GE(position(left), 0);
    EXPECT_LT(position(left), position(right)) << ToString(left) << " " << ToString(right);
  }
}

// Over a thousand seeds, each draw keeps its rules.
TEST_F(StartingAnimals, DrawsKeepTheirRulesOverManySeeds) {
  int lone = 0, balancedRightAlone = 0;
  for (uint64_t seed = 1; seed <= 1000; ++seed) {
    // Seeding anew in each round makes a failure repeatable from the seed in the trace alone.
    engine::Random::InitState(seed);
    SCOPED_TRACE(seed);
    const AnimalList one = gen->RandomAnimal(1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NE(one[0], Kind::老鼠) << "a lone animal is never a mouse";
    const AnimalList leftOnly = gen->GenLeftAnimal();
    ASSERT_GE(leftOnly.size(), 1u);
    ASSERT_LE(leftOnly.size(), 2u);
    if (leftOnly.size() == 1) {
      ++lone;
      EXPECT_NE(leftOnly[0], Kind::老鼠);
    }
    AnimalList left, right;
    gen->GenLeftAndRightAnimal(left, right);
    EXPECT_NE(WeightOf(left), WeightOf(right));
    EXPECT_FALSE(BalanceBridgeGenAnimalController::AreAnimalListsSame(left, right));
    const AnimalList four = gen->RandomAnimal(4);
    for (const AnimalList* list : std::vector<const AnimalList*>{&leftOnly, &left, &right, &four}) {
      EXPECT_LE(Count(*list, Kind::大象), 1) << "two elephants in " << ToString(*list);
      EXPECT_TRUE(HeaviestFirst(*list)) << ToString(*list);
    }
    AnimalList a, b;
    gen->InternalBalanceData(4, 4, a, b);
    EXPECT_EQ(WeightOf(a), WeightOf(b));
    EXPECT_FALSE(BalanceBridgeGenAnimalController::AreAnimalListsSame(a, b));
    // A lone pig is enumerated after two chickens of the same weight, and the earlier set goes
    // left, so a single animal can only land on the right.
    EXPECT_GE(a.size(), 2u) << "a set of one animal only goes right: " << ToString(a);
    EXPECT_LE(a.size(), 4u);
    EXPECT_LE(b.size(), 4u);
    EXPECT_TRUE(HeaviestFirst(a) && HeaviestFirst(b));
    balancedRightAlone += b.size() == 1;
  }
  // These two counts show that the special cases really came up. Without them the rules above
  // could pass untested.
  EXPECT_GT(lone, 0);
  EXPECT_GT(balancedRightAlone, 0);
  EXPECT_TRUE(gen->RandomAnimal(0).empty());
}

TEST_F(StartingAnimals, NoPairFitsTooSmallMaxima) {
  // Both lists start filled, to show that a failed draw empties them. With one animal a side the
  // five weights all differ, so no pair exists.
  AnimalList left{Kind::猪}, right{Kind::猪};
  gen->InternalBalanceData(1, 1, left, right);
  EXPECT_TRUE(left.empty());
  EXPECT_TRUE(right.empty());
}

}  // namespace
}  // namespace orvo::balancebridge
