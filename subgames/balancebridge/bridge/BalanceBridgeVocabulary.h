#pragma once
// What the three levels share: the animal kinds (a kind's value is its weight), the states of a bridge,
// the direction a beam tilts, the holder of the animal templates, the model of a bridge, the enumeration
// of every set of animals by weight, and a follower that keeps an object on another one's position.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "foundation/elements/ElementParts.h"

namespace orvo::balancebridge {

enum class BalanceBridgeLevel1AnimalType { 老鼠 = 1, 鸡 = 2, 猪 = 4, 狮子 = 8, 大象 = 16 };
using AnimalList = std::vector<BalanceBridgeLevel1AnimalType>;

// The Chinese name of a kind ("鸡"); the number for a value outside the five.
std::string ToString(BalanceBridgeLevel1AnimalType kind);
std::string ToString(const AnimalList& list);  // "[猪, 鸡]"
bool IsAnimalKind(int value);
int WeightOf(BalanceBridgeLevel1AnimalType kind);
int WeightOf(const AnimalList& list);

enum class BalanceBridgeElementState { Null = 0, Standby = 1, Playing = 2, Win = 3 };
std::string ToString(BalanceBridgeElementState state);

enum class BalanceBridgeWeightType { Left = 1, Right = 2, Center = 4 };

// Holds the five animal templates of a level; new animals are made as its children.
class LevelTemplates : public engine::Behaviour {
 public:
  std::shared_ptr<engine::TemplateAsset> ElephantTemplate, LionTemplate, PigTemplate, ChickenTemplate, MouseTemplate;

  // A new animal of the kind, as a child of this object; a kind outside the five throws
  // "animalType is invalid", a kind without its template logs and gives null.
  engine::SceneObject* GenAnimal(BalanceBridgeLevel1AnimalType kind);
};

class BalanceBridgePartModel : public Dox44::SElement::ElementModel {
 public:
  bool Complete = false;
  bool StartEquality = false;
  int LeftWeight = 0;
  AnimalList LeftWeightList;
  int RightWeight = 0;
  AnimalList RightWeightList;

  // Whether both sides carry the same kinds, as many of each; two empty sides count as the same.
  bool IsSame() const;
  BalanceBridgeWeightType GetDirByWeight() const;
  bool IsEquality() const { return LeftWeight == RightWeight; }
  bool HasNullAnimal() const { return LeftWeight == 0 && RightWeight == 0; }
  int DifferenceValue() const { return LeftWeight > RightWeight ? LeftWeight - RightWeight : RightWeight - LeftWeight; }
  void SetComplete(bool value) { Complete = value; }
  void SetLeftWeight(int value) { LeftWeight = value; }
  void SetRightWeight(int value) { RightWeight = value; }
  void SetLeftWeightList(AnimalList list) { LeftWeightList = std::move(list); }
  void SetRightWeightList(AnimalList list) { RightWeightList = std::move(list); }
};

// Every multiset of one to `max` kinds of a table, grouped by weight. Groups keep the order in which
// their weight first came up, combinations the depth-first order of the enumeration (kinds in table
// order). Each maximum is enumerated once and kept.
class AnimalCombinations {
 public:
  using Group = std::vector<AnimalList>;
  struct Groups {
    std::vector<int> order;  // weights in the order they first came up
    std::map<int, Group> byWeight;
    size_t Count() const;
  };
  explicit AnimalCombinations(AnimalList kinds) : _kinds(std::move(kinds)) {}

  const Groups& GetOrGenerateCombos(int maxAnimals);
  // Pairs of different combinations of one weight, the first enumerated first, within the side maxima.
  std::vector<std::pair<AnimalList, AnimalList>> BalancedPairs(int leftMaxCount, int rightMaxCount);
  size_t CachedMaxima() const { return _cachedCombos.size(); }

  static bool AreCombosIdentical(const AnimalList& a, const AnimalList& b);

 private:
  void GenerateCombosRecursive(size_t startIdx, int currentWeight, AnimalList& currentCombo, Groups& allCombos,
                               int maxAnimals) const;
  AnimalList _kinds;
  std::map<int, Groups> _cachedCombos;
};

// Heaviest first.
void SortAnimalsByWeight(AnimalList& list);

// Keeps the own object on `Target`'s world position, once per frame.
class SyncTargetPosition : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> Target;
  void Update() override;
};

}  // namespace orvo::balancebridge
