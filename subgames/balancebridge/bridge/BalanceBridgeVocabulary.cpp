/*
 * Implements the shared rules for animals and their weights. A kind's enum value is its weight, so
 * sums, comparisons and sorting all work from the enum without a table. The enumeration walks the
 * multisets of kinds depth first, groups them by weight and keeps the result per maximum; balanced
 * pairs are then read from groups holding at least two sets. The bridge model compares its two
 * sides by weight and by content, and the template holder turns a kind into a scene object.
 */
#include "subgames/balancebridge/bridge/BalanceBridgeVocabulary.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/balancebridge/shell/BalanceBridgeConstants.h"

namespace orvo::balancebridge {

using Kind = BalanceBridgeLevel1AnimalType;

std::string ToString(Kind kind) {
  switch (kind) {
    case Kind::老鼠: return "老鼠";
    case Kind::鸡: return "鸡";
    case Kind::猪: return "猪";
    case Kind::狮子: return "狮子";
    case Kind::大象: return "大象";
  }
  // Reached only by a number cast to the enum that is none of the five kinds.
  return std::to_string(static_cast<int>(kind));
}

std::string ToString(const AnimalList& list) {
  std::string out = "[";
  for (size_t i = 0; i < list.size(); ++i) out += (i ? ", " : "") + ToString(list[i]);
  return out + "]";
}

// Sums such as 3 or 6 are weights of several animals, not kinds, and are refused.
bool IsAnimalKind(int value) { return value == 1 || value == 2 || value == 4 || value == 8 || value == 16; }

int WeightOf(Kind kind) { return static_cast<int>(kind); }
int WeightOf(const AnimalList& list) {
  int sum = 0;
  for (Kind kind : list) sum += WeightOf(kind);
  return sum;
}

std::string ToString(BalanceBridgeElementState state) {
  switch (state) {
    case BalanceBridgeElementState::Null: return "Null";
    case BalanceBridgeElementState::Standby: return "Standby";
    case BalanceBridgeElementState::Playing: return "Playing";
    case BalanceBridgeElementState::Win: return "Win";
  }
  return std::to_string(static_cast<int>(state));
}

engine::SceneObject* LevelTemplates::GenAnimal(Kind kind) {
  // Points at the member rather than copying it, so a null pointer means an unknown kind and an
  // empty member means a kind whose template was not set.
  const std::shared_ptr<engine::TemplateAsset>* chosen = nullptr;
  switch (kind) {
    case Kind::老鼠: chosen = &MouseTemplate; break;
    case Kind::鸡: chosen = &ChickenTemplate; break;
    case Kind::猪: chosen = &PigTemplate; break;
    case Kind::狮子: chosen = &LionTemplate; break;
    case Kind::大象: chosen = &ElephantTemplate; break;
  }
  if (!chosen) throw std::invalid_argument(std::string(kInvalidAnimalType));
  if (!*chosen) {
    engine::Log::Error("[balancebridge] LevelTemplates has no template for " + ToString(kind));
    return nullptr;
  }
  return engine::Instantiate(**chosen, &object());
}

bool BalanceBridgePartModel::IsSame() const {
  if (LeftWeightList.size() != RightWeightList.size()) return false;
  // Each right animal strikes one equal animal from this copy, so counts matter as well as kinds.
  // With 鸡, 鸡 on the left and 鸡, 猪 on the right, the first 鸡 is struck, 猪 is not found and the
  // result is false.
  AnimalList rest = LeftWeightList;
  for (Kind kind : RightWeightList) {
    auto it = std::find(rest.begin(), rest.end(), kind);
    if (it == rest.end()) return false;
    rest.erase(it);
  }
  return rest.empty();
}

BalanceBridgeWeightType BalanceBridgePartModel::GetDirByWeight() const {
  // Two empty sides are 0 to 0 and also give Center.
  if (LeftWeight == RightWeight) return BalanceBridgeWeightType::Center;
  return LeftWeight > RightWeight ? BalanceBridgeWeightType::Left : BalanceBridgeWeightType::Right;
}

size_t AnimalCombinations::Groups::Count() const {
  size_t n = 0;
  for (const auto& [weight, group] : byWeight) n += group.size();
  return n;
}

// The returned reference stays valid when other maxima are added later, because a std::map does
// not move its entries.
const AnimalCombinations::Groups& AnimalCombinations::GetOrGenerateCombos(int maxAnimals) {
  auto found = _cachedCombos.find(maxAnimals);
  if (found != _cachedCombos.end()) return found->second;
  Groups groups;
  AnimalList current;
  GenerateCombosRecursive(0, 0, current, groups, maxAnimals);
  return _cachedCombos.emplace(maxAnimals, std::move(groups)).first->second;
}

// Extends the current set only with kinds from `startIdx` on, so a kind may repeat but no set
// appears in two orders. With all five kinds and a maximum of 2 it visits 老鼠 (1), 老鼠 老鼠 (2), 老鼠 鸡
// (3) and so on; 鸡 alone comes later and joins the group of weight 2.
void AnimalCombinations::GenerateCombosRecursive(size_t startIdx, int currentWeight, AnimalList& currentCombo,
                                                 Groups& allCombos, int maxAnimals) const {
  if (!currentCombo.empty()) {
    auto [it, added] = allCombos.byWeight.try_emplace(currentWeight);
    // The map sorts by weight, so the order of first appearance has to be kept separately, once
    // per weight.
    if (added) allCombos.order.push_back(currentWeight);
    it->second.push_back(currentCombo);
  }
  if (static_cast<int>(currentCombo.size()) >= maxAnimals) return;
  for (size_t i = startIdx; i < _kinds.size(); ++i) {
    currentCombo.push_back(_kinds[i]);
    GenerateCombosRecursive(i, currentWeight + WeightOf(_kinds[i]), currentCombo, allCombos, maxAnimals);
    // Undoes the push, so the next kind starts from the same prefix and `currentWeight` still fits
    // it.
    currentCombo.pop_back();
  }
}

std::vector<std::pair<AnimalList, AnimalList>> AnimalCombinations::BalancedPairs(int leftMaxCount, int rightMaxCount) {
  // Enumerates for the larger side; the smaller limit is applied to each pair below.
  const Groups& groups = GetOrGenerateCombos(std::max(leftMaxCount, rightMaxCount));
  std::vector<std::pair<AnimalList, AnimalList>> pairs;
  for (int weight : groups.order) {
    const Group& group = groups.byWeight.at(weight);
    if (group.size() < 2) continue;
    // Starting `j` after `i` gives each pair once, with the earlier set on the left. In the group
    // of weight 2, two 老鼠 go left and 鸡 goes right.
    for (size_t i = 0; i < group.size(); ++i)
      for (size_t j = i + 1; j < group.size(); ++j)
        if (!AreCombosIdentical(group[i], group[j]) && static_cast<int>(group[i].size()) <= leftMaxCount &&
            static_cast<int>(group[j].size()) <= rightMaxCount)
          pairs.emplace_back(group[i], group[j]);
  }
  return pairs;
}

bool AnimalCombinations::AreCombosIdentical(const AnimalList& a, const AnimalList& b) {
  if (a.size() != b.size()) return false;
  // Sorts copies, so hanging order does not count and the callers' lists keep theirs.
  AnimalList x = a, y = b;
  std::sort(x.begin(), x.end());
  std::sort(y.begin(), y.end());
  return x == y;
}

void SortAnimalsByWeight(AnimalList& list) {
  std::stable_sort(list.begin(), list.end(), [](Kind a, Kind b) { return WeightOf(a) > WeightOf(b); });
}

void SyncTargetPosition::Update() {
  // Rotation and scale stay the object's own; without a target it stays where it is.
  if (Target) transform().SetPosition(Target->position());
}

}  // namespace orvo::balancebridge

namespace B = orvo::balancebridge;

ENGINE_REGISTER_TYPE(B::LevelTemplates, "LevelTemplates") {
  t.Base<engine::Behaviour>();
  t.Field("ElephantTemplate", &B::LevelTemplates::ElephantTemplate);
  t.Field("LionTemplate", &B::LevelTemplates::LionTemplate);
  t.Field("PigTemplate", &B::LevelTemplates::PigTemplate);
  t.Field("ChickenTemplate", &B::LevelTemplates::ChickenTemplate);
  t.Field("MouseTemplate", &B::LevelTemplates::MouseTemplate);
}
ENGINE_REGISTER_TYPE(B::SyncTargetPosition, "SyncTargetPosition") {
  t.Base<engine::Behaviour>();
  t.Field("Target", &B::SyncTargetPosition::Target);
}
