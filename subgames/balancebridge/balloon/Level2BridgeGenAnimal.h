#pragma once
// The starting balloons of a balloon bridge: a balanced pair of different sets, then balloons added until
// the two sides differ, so that taking the added ones away solves the bridge; and queries about which
// balloons could be taken away to reach a weight.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "foundation/elements/ElementParts.h"
#include "subgames/balancebridge/bridge/BalanceBridgeVocabulary.h"

namespace orvo::balancebridge {

class Level2BridgeElement;

class Level2BridgeGenAnimalController : public Dox44::SElement::ElementBehavior<Level2BridgeElement> {
 public:
  static const std::vector<std::pair<BalanceBridgeLevel1AnimalType, int>>& _animalWeights();

  // A uniform integer in [min, max); the engine's seeded source unless a test scripts it.
  std::function<int(int, int)> randomRange;

  void GetUnBalanceData(AnimalList& left, AnimalList& right);
  // Steps after the balanced pair: up to five passes of added balloons, then a mouse if still equal.
  void MakeUnbalanced(AnimalList& left, AnimalList& right);
  // As on the first level, with this bridge's own table and cache; the lists come unsorted.
  void InternalBalanceData(int leftMaxCount, int rightMaxCount, AnimalList& left, AnimalList& right);
  void GetBalanceData(AnimalList& left, AnimalList& right) { InternalBalanceData(4, 4, left, right); }
  BalanceBridgeLevel1AnimalType GetRandomAnimal();
  const AnimalCombinations::Groups& GetOrGenerateCombos(int maxAnimals) { return Combos().GetOrGenerateCombos(maxAnimals); }
  AnimalCombinations& Combos();
  void ClearCache() { _cachedCombos.reset(); }
  static bool AreCombosIdentical(const AnimalList& a, const AnimalList& b) {
    return AnimalCombinations::AreCombosIdentical(a, b);
  }

  // Each kind of the list weighing at least `minWeight`, once, with its weight.
  static std::map<BalanceBridgeLevel1AnimalType, int> FindRemovalCandidates(const AnimalList& animals, int minWeight);
  // Groups of one to three balloons weighing at least `minWeight`, the nearest to it first.
  static std::vector<AnimalList> FindRemovalGroups(const AnimalList& animals, int minWeight);
  // Every choice of `count` positions, in lexicographic order of positions.
  static std::vector<AnimalList> GetCombinations(const AnimalList& animals, int count);
  static AnimalList FindPossibleAnimals(int targetWeight);

 private:
  int Draw(int min, int maxExclusive);
  std::unique_ptr<AnimalCombinations> _cachedCombos;
};

}  // namespace orvo::balancebridge
