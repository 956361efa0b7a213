#include "subgames/balancebridge/bridge/BalanceBridgeGenAnimal.h"

#include "engine/core/Random.h"
#include "subgames/balancebridge/bridge/BalanceBridgeElement.h"
#include "engine/core/TypeBuilder.h"

namespace orvo::balancebridge {

using Kind = BalanceBridgeLevel1AnimalType;

const std::vector<std::pair<Kind, int>>& BalanceBridgeGenAnimalController::_animalWeights() {
  static const std::vector<std::pair<Kind, int>> table{
      {Kind::老鼠, 1}, {Kind::鸡, 2}, {Kind::猪, 4}, {Kind::狮子, 8}, {Kind::大象, 16}};
  return table;
}
const std::vector<std::pair<Kind, int>>& BalanceBridgeGenAnimalController::_animalWeight2s() {
  static const std::vector<std::pair<Kind, int>> table{{Kind::鸡, 2}, {Kind::猪, 4}, {Kind::狮子, 8}, {Kind::大象, 16}};
  return table;
}

AnimalCombinations& BalanceBridgeGenAnimalController::Combos() {
  if (!_cachedCombos) {
    AnimalList kinds;
    for (const auto& [kind, weight] : _animalWeights()) kinds.push_back(kind);
    _cachedCombos = std::make_unique<AnimalCombinations>(std::move(kinds));
  }
  return *_cachedCombos;
}

AnimalList BalanceBridgeGenAnimalController::RandomAnimal(int randomCount) {
  AnimalList out;
  if (randomCount <= 0) return out;
  const auto& pool = randomCount == 1 ? _animalWeight2s() : _animalWeights();
  bool elephant = false;
  while (static_cast<int>(out.size()) < randomCount) {
    const Kind kind = pool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))].first;
    if (kind == Kind::大象) {
      // One elephant at most: a second is drawn again. Four other kinds stay, so the loop ends.
      if (elephant) continue;
      elephant = true;
    }
    out.push_back(kind);
  }
  SortAnimalsByWeight(out);
  return out;
}

AnimalList BalanceBridgeGenAnimalController::GenLeftAnimal() { return RandomAnimal(engine::Random::Range(1, 3)); }

void BalanceBridgeGenAnimalController::GenLeftAndRightAnimal(AnimalList& left, AnimalList& right) {
  do {
    left = RandomAnimal(engine::Random::Range(1, 3));
    right = RandomAnimal(engine::Random::Range(1, 3));
  } while (WeightOf(left) == WeightOf(right) || AreAnimalListsSame(left, right));
}

void BalanceBridgeGenAnimalController::InternalBalanceData(int leftMaxCount, int rightMaxCount, AnimalList& left,
                                                           AnimalList& right) {
  left.clear();
  right.clear();
  const auto pairs = Combos().BalancedPairs(leftMaxCount, rightMaxCount);
  if (pairs.empty()) return;
  const auto& chosen = pairs[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pairs.size())))];
  left = chosen.first;
  right = chosen.second;
  SortAnimalsByWeight(left);
  SortAnimalsByWeight(right);
}

}  // namespace orvo::balancebridge

ENGINE_REGISTER_TYPE(orvo::balancebridge::BalanceBridgeGenAnimalController, "BalanceBridgeGenAnimalController") {
  t.Base<engine::Behaviour>();
}
