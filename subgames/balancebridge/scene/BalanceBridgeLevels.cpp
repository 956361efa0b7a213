/*
 * Turns the configuration rows into a level list and answers which level has an ID, which is last
 * and which comes next. Init sets the asset address, requests the configuration and waits for its
 * callback, then publishes LevelSystem before Finished. The lookups hand out shared items, so a
 * caller can keep one for as long as it needs.
 */
#include "subgames/balancebridge/scene/BalanceBridgeLevels.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/balancebridge/shell/BalanceBridgeConstants.h"

namespace orvo::balancebridge {

void BalanceBridgeLevelData::Describe(engine::StructSchema<BalanceBridgeLevelData>& s) {
  s.Field("ID", &BalanceBridgeLevelData::ID);
  s.Field("Name", &BalanceBridgeLevelData::Name);
  s.Field("TemplateLocation", &BalanceBridgeLevelData::TemplateLocation);
  s.Field("UseCar", &BalanceBridgeLevelData::UseCar);
}

void BalanceBridgeLevelDataConfig::RegisterAddress() {
  Dox44::Utils::ConfigAssetAddress::SetAddressPrefix<BalanceBridgeLevelDataConfig>(std::string(kConfigFolder));
}

std::string BalanceBridgeLevelItem::GetLevelLocation() const {
  return std::string(kLevelFolder) + Data.TemplateLocation + std::string(kTemplateExtension);
}

BalanceBridgeLevelSystem::BalanceBridgeLevelSystem(const BalanceBridgeLevelDataConfig& config) {
  for (const auto& row : config.All) AllItem.push_back(std::make_shared<BalanceBridgeLevelItem>(row));
}

std::shared_ptr<BalanceBridgeLevelItem> BalanceBridgeLevelSystem::GetLevelByID(int id) const {
  for (const auto& item : AllItem)
    if (item->Data.ID == id) return item;
  return nullptr;
}

bool BalanceBridgeLevelSystem::IsLastLevel(const BalanceBridgeLevelItem* item) const {
  auto it = std::find_if(AllItem.begin(), AllItem.end(), [item](const auto& i) { return i.get() == item; });
  // An item outside the list, null included, gets index -1. With three items the last has index 2,
  // and 2 + 1 equals the size; -1 + 1 equals it only for an empty list.
  const long index = it == AllItem.end() ? -1 : static_cast<long>(it - AllItem.begin());
  return index + 1 == static_cast<long>(AllItem.size());
}

std::shared_ptr<BalanceBridgeLevelItem> BalanceBridgeLevelSystem::GetNextLevelItem(
    const BalanceBridgeLevelItem* current) const {
  if (current == nullptr || IsLastLevel(current)) return GetLevelByID(1);
  // Steps by ID, not by list position: after ID 2 comes the item with ID 3, or null if no row has
  // it.
  return GetLevelByID(current->Data.ID + 1);
}

engine::Routine BalanceBridgeSubsystemManager::Init() {
  BalanceBridgeLevelDataConfig::RegisterAddress();
  // The callback may come after this manager is gone: it fills a state of its own, which the routine
  // (which dies with its host) hands over when it resumes.
  struct Arrival {
    bool done = false;
    std::unique_ptr<BalanceBridgeLevelSystem> system;
  };
  auto arrival = std::make_shared<Arrival>();
  BalanceBridgeLevelDataConfig::GetInstance([arrival](BalanceBridgeLevelDataConfig* config) {
    if (config) arrival->system = std::make_unique<BalanceBridgeLevelSystem>(*config);
    // Set even without a configuration, or Init would wait forever; LevelSystem then stays null
    // and callers must check it.
    arrival->done = true;
  });
  auto arrived = engine::Until([arrival] { return arrival->done; });
  co_await arrived;
  LevelSystem = std::move(arrival->system);
  Finished = true;
}

}  // namespace orvo::balancebridge

ENGINE_REGISTER_TYPE(orvo::balancebridge::BalanceBridgeLevelDataConfig, "BalanceBridgeLevelDataConfig") {
  t.Base<engine::ConfigAsset>();
  t.Field("All", &orvo::balancebridge::BalanceBridgeLevelDataConfig::All);
}
