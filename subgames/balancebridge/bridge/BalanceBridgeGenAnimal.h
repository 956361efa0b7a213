#pragma once
// The starting animals of a chain bridge, drawn from the engine's seeded source: one or two on the left
// of a bridge the child completes, one or two of different weight on each side, or two different sets of
// the same weight for a bridge that starts solved.
#include <map>

#include "foundation/elements/ElementParts.h"
#include "subgames/balancebridge/bridge/BalanceBridgeVocabulary.h"

namespace orvo::balancebridge {

class BalanceBridgeElement;

using KindWeights = std::vector<std::pair<BalanceBridgeLevel1AnimalType, int>>;
// Kind to weight, all five, and without the mouse, in the order the draws index them.
const KindWeights& AllKindWeights();
const KindWeights& KindWeightsWithoutMouse();
// `randomCount` kinds from the engine's source, heaviest first: a lone animal is never a mouse, a list
// never holds two elephants.
AnimalList DrawAnimals(int randomCount);
// One or two animals a side, drawn again until the sides differ in weight and are not the same set.
void DrawUnequalSides(AnimalList& left, AnimalList& right);

class BalanceBridgeGenAnimalController : public Dox44::SElement::ElementBehavior<BalanceBridgeElement> {
 public:
  static const KindWeights& _animalWeights();
  static const KindWeights& _animalWeight2s();

  AnimalList GenLeftAnimal();
  void GenLeftAndRightAnimal(AnimalList& left, AnimalList& right);
  AnimalList RandomAnimal(int randomCount);
  // A random pair of different sets of one weight; the left set is the one enumerated first.
  void InternalBalanceData(int leftMaxCount, int rightMaxCount, AnimalList& left, AnimalList& right);
  void GetBalanceData(AnimalList& left, AnimalList& right) { InternalBalanceData(4, 4, left, right); }
  const AnimalCombinations::Groups& GetOrGenerateCombos(int maxAnimals) { return Combos().GetOrGenerateCombos(maxAnimals); }
  AnimalCombinations& Combos();

  static bool AreCombosIdentical(const AnimalList& a, const AnimalList& b) {
    return AnimalCombinations::AreCombosIdentical(a, b);
  }
  static bool AreAnimalListsSame(const AnimalList& a, const AnimalList& b) { return AreCombosIdentical(a, b); }
  static int GetAnimalListWeight(const AnimalList& list) { return WeightOf(list); }
  static void SortAnimalsByWeight(AnimalList& list) { ::orvo::balancebridge::SortAnimalsByWeight(list); }

 private:
  std::unique_ptr<AnimalCombinations> _cachedCombos;  // taken on first use
};

}  // namespace orvo::balancebridge
