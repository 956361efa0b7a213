/*
 * Picks the random animals a chain bridge starts with. Two free functions do the drawing: one
 * fills a list kind by kind, the other repeats it for two sides until their weights differ. The
 * controller forwards to them and adds the opposite case, equal weights from different sets, which
 * it picks from an enumeration built once per controller.
 */
#include "subgames/balancebridge/bridge/BalanceBridgeGenAnimal.h"

#include "engine/core/Random.h"
#include "subgames/balancebridge/bridge/BalanceBridgeElement.h"
#include "engine/core/TypeBuilder.h"

namespace orvo::balancebridge {

using Kind = BalanceBridgeLevel1AnimalType;

// Each number repeats the enum value of its kind. WeightOf reads the enum, so changing a number
// here alone changes no sum.
const KindWeights& AllKindWeights() {
  static const KindWeights table{{Kind::老鼠, 1}, {Kind::鸡, 2}, {Kind::猪, 4}, {Kind::狮子, 8}, {Kind::大象, 16}};
  return table;
}
const KindWeights& KindWeightsWithoutMouse() {
  static const KindWeights table{{Kind::鸡, 2}, {Kind::猪, 4}, {Kind::狮子, 8}, {Kind::大象, 16}};
  return table;
}

AnimalList DrawAnimals(int randomCount) {
  AnimalList out;
  if (randomCount <= 0) return out;
  // A lone mouse weighs 1, which only another mouse can match, and equal sets do not win.
  const auto& pool = randomCount == 1 ? KindWeightsWithoutMouse() : AllKindWeights();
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

void DrawUnequalSides(AnimalList& left, AnimalList& right) {
  // Range leaves out its upper bound, so each side gets one or two. For example, 鸡 against two 老鼠
  // is 2 to 2 and both sides are drawn again.
  do {
    left = DrawAnimals(engine::Random::Range(1, 3));
    right = DrawAnimals(engine::Random::Range(1, 3));
  } while (WeightOf(left) == WeightOf(right) || AnimalCombinations::AreCombosIdentical(left, right));
}

const KindWeights& BalanceBridgeGenAnimalController::_animalWeights() { return AllKindWeights(); }
const KindWeights& BalanceBridgeGenAnimalController::_animalWeight2s() { return KindWeightsWithoutMouse(); }

AnimalCombinations& BalanceBridgeGenAnimalController::Combos() {
  if (!_cachedCombos) {
    AnimalList kinds;
    for (const auto& [kind, weight] : _animalWeights()) kinds.push_back(kind);
    _cachedCombos = std::make_unique<AnimalCombinations>(std::move(kinds));
  }
  return *_cachedCombos;
}

AnimalList BalanceBridgeGenAnimalController::RandomAnimal(int randomCount) { return DrawAnimals(randomCount); }

AnimalList BalanceBridgeGenAnimalController::GenLeftAnimal() { return RandomAnimal(engine::Random::Range(1, 3)); }

void BalanceBridgeGenAnimalController::GenLeftAndRightAnimal(AnimalList& left, AnimalList& right) {
  DrawUnequalSides(left, right);
}

void BalanceBridgeGenAnimalController::InternalBalanceData(int leftMaxCount, int rightMaxCount, AnimalList& left,
                                                           AnimalList& right) {
  left.clear();
  right.clear();
  const auto pairs = Combos().BalancedPairs(leftMaxCount, rightMaxCount);
  // Without a pair both lists stay empty, as cleared above.
  if (pairs.empty()) return;
  const auto& chosen = pairs[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pairs.size())))];
  left = chosen.first;
  right = chosen.second;
  // The enumeration runs from mouse to elephant, so its sets come lightest first and need
  // reordering.
  SortAnimalsByWeight(left);
  SortAnimalsByWeight(right);
}

}  // namespace orvo::balancebridge

ENGINE_REGISTER_TYPE(orvo::balancebridge::BalanceBridgeGenAnimalController, "BalanceBridgeGenAnimalController") {
  t.Base<engine::Behaviour>();
}
