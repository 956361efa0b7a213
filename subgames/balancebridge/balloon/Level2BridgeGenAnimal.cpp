/*
 * Draws the starting balloons of a bridge and answers which balloons could be removed to reach a
 * weight. GetUnBalanceData picks a balanced pair from the cached combinations, then MakeUnbalanced
 * adds balloons until the sums differ. Random choices go through Draw, so a scripted randomRange
 * controls the whole result. The removal queries are static and work only on the list they are
 * given.
 */
#include "subgames/balancebridge/balloon/Level2BridgeGenAnimal.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/balancebridge/balloon/Level2Bridge.h"

namespace orvo::balancebridge {

using Kind = BalanceBridgeLevel1AnimalType;

namespace {
constexpr int kUnbalancePasses = 5;
constexpr size_t kMostBeforeAdding = 3;  // a side takes another balloon while it holds at most this many
constexpr int kStartMaxCount = 3;
}  // namespace

const std::vector<std::pair<Kind, int>>& Level2BridgeGenAnimalController::_animalWeights() {
  // Each weight is double the one before. The order also sets the index that GetRandomAnimal draws
  // and the order of kinds passed to Combos.
  static const std::vector<std::pair<Kind, int>> table{
      {Kind::老鼠, 1}, {Kind::鸡, 2}, {Kind::猪, 4}, {Kind::狮子, 8}, {Kind::大象, 16}};
  return table;
}

int Level2BridgeGenAnimalController::Draw(int min, int maxExclusive) {
  return randomRange ? randomRange(min, maxExclusive) : engine::Random::Range(min, maxExclusive);
}

AnimalCombinations& Level2BridgeGenAnimalController::Combos() {
  // Built on first use and kept until ClearCache, which invalidates references obtained from here.
  if (!_cachedCombos) {
    AnimalList kinds;
    for (const auto& [kind, weight] : _animalWeights()) kinds.push_back(kind);
    _cachedCombos = std::make_unique<AnimalCombinations>(std::move(kinds));
  }
  return *_cachedCombos;
}

void Level2BridgeGenAnimalController::InternalBalanceData(int leftMaxCount, int rightMaxCount, AnimalList& left,
                                                          AnimalList& right) {
  left.clear();
  right.clear();
  const auto pairs = Combos().BalancedPairs(leftMaxCount, rightMaxCount);
  // With no pair to choose from, both lists stay empty and no draw is made from an empty range.
  if (pairs.empty()) return;
  const auto& chosen = pairs[static_cast<size_t>(Draw(0, static_cast<int>(pairs.size())))];
  left = chosen.first;
  right = chosen.second;
}

Kind Level2BridgeGenAnimalController::GetRandomAnimal() {
  const auto& table = _animalWeights();
  return table[static_cast<size_t>(Draw(0, static_cast<int>(table.size())))].first;
}

void Level2BridgeGenAnimalController::GetUnBalanceData(AnimalList& left, AnimalList& right) {
  InternalBalanceData(kStartMaxCount, kStartMaxCount, left, right);
  MakeUnbalanced(left, right);
}

void Level2BridgeGenAnimalController::MakeUnbalanced(AnimalList& left, AnimalList& right) {
  for (int pass = 0; pass < kUnbalancePasses; ++pass) {
    // 0 adds to the left, 1 to the right and 2 to both; a full side is passed over.
    const int side = Draw(0, 3);
    if ((side == 0 || side == 2) && left.size() <= kMostBeforeAdding) {
      left.push_back(GetRandomAnimal());
      engine::Log::Info("添加动物到左边: " + ToString(left.back()));
    }
    if ((side == 1 || side == 2) && right.size() <= kMostBeforeAdding) {
      right.push_back(GetRandomAnimal());
      engine::Log::Info("添加动物到右边: " + ToString(right.back()));
    }
    // Two additions of equal weight leave the sums equal, so another pass follows.
    if (WeightOf(left) != WeightOf(right)) return;
  }
  // Reached only with equal sums, so one balloon of weight 1 on a side with room makes them differ
  // by 1; the left is tried first.
  if (left.size() <= kMostBeforeAdding) {
    left.push_back(Kind::老鼠);
    engine::Log::Info("强制添加老鼠到左边制造不平衡");
  } else if (right.size() <= kMostBeforeAdding) {
    right.push_back(Kind::老鼠);
    engine::Log::Info("强制添加老鼠到右边制造不平衡");
  }
}

std::map<Kind, int> Level2BridgeGenAnimalController::FindRemovalCandidates(const AnimalList& animals, int minWeight) {
  std::map<Kind, int> out;
  for (Kind kind : animals)
    if (WeightOf(kind) >= minWeight) out.emplace(kind, WeightOf(kind));
  return out;
}

std::vector<AnimalList> Level2BridgeGenAnimalController::GetCombinations(const AnimalList& animals, int count) {
  std::vector<AnimalList> out;
  // A count of 0 passes and yields a single empty group.
  if (count < 0 || count > static_cast<int>(animals.size())) return out;
  std::vector<size_t> at(static_cast<size_t>(count));
  for (size_t i = 0; i < at.size(); ++i) at[i] = i;
  while (true) {
    AnimalList group;
    for (size_t i : at) group.push_back(animals[i]);
    out.push_back(std::move(group));
    // The next choice of positions in lexicographic order.
    int i = count - 1;
    while (i >= 0 && at[static_cast<size_t>(i)] == animals.size() - static_cast<size_t>(count - i)) --i;
    if (i < 0) return out;
    ++at[static_cast<size_t>(i)];
    // Positions after the raised one restart right behind it: among four animals, {0, 3} is
    // followed by {1, 2}.
    for (size_t j = static_cast<size_t>(i) + 1; j < at.size(); ++j) at[j] = at[j - 1] + 1;
  }
}

std::vector<AnimalList> Level2BridgeGenAnimalController::FindRemovalGroups(const AnimalList& animals, int minWeight) {
  std::vector<AnimalList> found;
  const int largest = std::min(static_cast<int>(animals.size()), 3);
  for (int size = 1; size <= largest; ++size)
    for (auto& group : GetCombinations(animals, size))
      if (WeightOf(group) >= minWeight) found.push_back(std::move(group));
  // Stable, so on a tie smaller groups stay first. Weights 1, 2, 4 with minimum 3 give {1, 2},
  // {4}, {1, 4}, {2, 4}, {1, 2, 4}.
  std::stable_sort(found.begin(), found.end(), [minWeight](const AnimalList& a, const AnimalList& b) {
    return std::abs(WeightOf(a) - minWeight) < std::abs(WeightOf(b) - minWeight);
  });
  return found;
}

// Matches a single balloon exactly: 4 gives 猪, while 3 gives an empty list.
AnimalList Level2BridgeGenAnimalController::FindPossibleAnimals(int targetWeight) {
  AnimalList out;
  for (const auto& [kind, weight] : _animalWeights())
    if (weight == targetWeight) out.push_back(kind);
  return out;
}

}  // namespace orvo::balancebridge

ENGINE_REGISTER_TYPE(orvo::balancebridge::Level2BridgeGenAnimalController, "Level2BridgeGenAnimalController") {
  t.Base<engine::Behaviour>();
}
