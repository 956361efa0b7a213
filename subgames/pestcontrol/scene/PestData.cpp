/*
 * Turns the two configuration assets into the lists the game works with. SubsystemManager::Init
 * awaits LoadList twice, cars before levels; each call requests a configuration, builds a system
 * from its rows and puts it into the manager's member. The systems share out their items by
 * pointer, so a flag set through one holder is seen by the others. Lookups are linear, and the
 * first match wins.
 */
#include "subgames/pestcontrol/scene/PestData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/pestcontrol/shell/PestConstants.h"

namespace orvo::pestcontrol {

std::string ToString(CarType type) {
  switch (type) {
    case CarType::ExcavatorCar: return "ExcavatorCar";
    case CarType::WaterCar: return "WaterCar";
    case CarType::RouchCar: return "RouchCar";
    case CarType::ChongjiaoCar: return "ChongjiaoCar";
  }
  // A number outside the enum passes the switch and prints as itself, so 7 gives "7".
  return std::to_string(static_cast<int>(type));
}

void CarData::Describe(engine::StructSchema<CarData>& s) {
  s.Field("Index", &CarData::Index);
  s.Field("Name", &CarData::Name);
  s.Field("UIIcon", &CarData::UIIcon);
  s.Field("Type", &CarData::Type);
}

void LevelData::Describe(engine::StructSchema<LevelData>& s) {
  s.Field("ID", &LevelData::ID);
  s.Field("Name", &LevelData::Name);
  s.Field("TemplateLocation", &LevelData::TemplateLocation);
}

void CarDataConfig::RegisterAddress() {
  Dox44::Utils::ConfigAssetAddress::SetAddressPrefix<CarDataConfig>(std::string(kConfigFolder));
}
void LevelDataConfig::RegisterAddress() {
  Dox44::Utils::ConfigAssetAddress::SetAddressPrefix<LevelDataConfig>(std::string(kConfigFolder));
}

// The keys read the member Data, since the parameter has been moved from by then; Data must
// therefore stay declared before the two flags. Index 2 is stored under the key constants followed
// by "2".
CarItem::CarItem(CarData data)
    : Data(std::move(data)),
      IsUnlock(std::string(kCarUnlockKey) + std::to_string(Data.Index), Data.Index == 0),
      IsSelected(std::string(kCarSelectedKey) + std::to_string(Data.Index), Data.Index == 0) {}

CarSystem::CarSystem(const CarDataConfig& config) {
  for (const auto& row : config.AllCar) CarItemList.push_back(std::make_shared<CarItem>(row));
}

std::shared_ptr<CarItem> CarSystem::GetItem(CarType type) const {
  for (const auto& item : CarItemList)
    if (item->Data.Type == type) return item;
  return nullptr;
}

std::shared_ptr<CarItem> CarSystem::GetSelectedItem() const {
  for (const auto& item : CarItemList)
    if (item->IsSelected.Value()) return item;
  if (CarItemList.empty()) {
    engine::Log::Error(std::string(kSelectedItemError) + "(the car list is empty)");
    return nullptr;
  }
  // The first car stands in until one with Index 0 turns up. For the indices 3, 0, 5 the second
  // car is taken.
  auto fallback = CarItemList.front();
  for (const auto& item : CarItemList)
    if (item->Data.Index == 0) fallback = item;
  engine::Log::Error(std::string(kSelectedItemError) + "(no car is selected; " + fallback->Data.Name +
                     " with index " + std::to_string(fallback->Data.Index) + " is selected now)");
  // Unlocking goes along with selecting, so the chosen car is also an owned one.
  fallback->SetUnlock();
  fallback->SetSelected(true);
  return fallback;
}

void CarSystem::UnlockCar(CarType type) const {
  if (auto item = GetItem(type)) {
    item->SetUnlock();
  } else {
    engine::Log::Error("[pestcontrol] no car of type " + ToString(type) + " to unlock");
  }
}

// Nothing is put between the three parts, so any separator has to be in them already.
std::string LevelItem::GetLevelLocation() const {
  return std::string(kLevelFolder) + Data.TemplateLocation + std::string(kTemplateExtension);
}

LevelSystem::LevelSystem(const LevelDataConfig& config) {
  for (const auto& row : config.All) AllItem.push_back(std::make_shared<LevelItem>(row));
}

std::shared_ptr<LevelItem> LevelSystem::GetLevelByID(int id) const {
  for (const auto& item : AllItem)
    if (item->Data.ID == id) return item;
  return nullptr;
}

// Goes by ID and not by place in the list: with the IDs 1, 2, 4 nothing follows 2.
std::shared_ptr<LevelItem> LevelSystem::GetNextLevelItem(const LevelItem* item) const {
  return item ? GetLevelByID(item->Data.ID + 1) : nullptr;
}

// Goes by place in the list, so it agrees with GetNextLevelItem only while the rows are sorted by
// ID without gaps.
bool LevelSystem::IsLastLevel(const LevelItem* item) const {
  auto it = std::find_if(AllItem.begin(), AllItem.end(), [item](const auto& i) { return i.get() == item; });
  // An item that is not in the list, or null, counts as -1; -1 + 1 = 0 then equals the size of an
  // empty list only. In a list of three the last item has index 2, and 2 + 1 = 3.
  const long index = it == AllItem.end() ? -1 : static_cast<long>(it - AllItem.begin());
  return index + 1 == static_cast<long>(AllItem.size());
}

namespace {
// The callback may come after the manager is gone: it fills a state of its own, which the routine (which
// dies with its host) takes over when it resumes.
template <class Config, class System>
struct Arrival {
  // Kept apart from `system`, because an empty `system` is also what a failed load leaves behind.
  bool done = false;
  std::unique_ptr<System> system;
};

template <class Config, class System>
engine::Routine LoadList(std::unique_ptr<System>& out) {
  // The address prefix has to be set before the configuration is requested.
  Config::RegisterAddress();
  auto arrival = std::make_shared<Arrival<Config, System>>();
  Config::GetInstance([arrival](Config* config) {
    if (config) arrival->system = std::make_unique<System>(*config);
    arrival->done = true;
  });
  auto arrived = engine::Until([arrival] { return arrival->done; });
  co_await arrived;
  // A failed load puts null here, which is how the caller learns of it.
  out = std::move(arrival->system);
}
}  // namespace

engine::Routine SubsystemManager::Init() {
  // Inside the class the plain name means the member, so the type needs its namespace.
  co_await LoadList<CarDataConfig, orvo::pestcontrol::CarSystem>(CarSystem);
  co_await LoadList<LevelDataConfig, orvo::pestcontrol::LevelSystem>(LevelSystem);
}

}  // namespace orvo::pestcontrol

ENGINE_REGISTER_TYPE(orvo::pestcontrol::CarDataConfig, "PestControlPlan.CarDataConfig") {
  t.Base<engine::ConfigAsset>();
  t.Field("AllCar", &orvo::pestcontrol::CarDataConfig::AllCar);
}
ENGINE_REGISTER_TYPE(orvo::pestcontrol::LevelDataConfig, "PestControlPlan.LevelDataConfig") {
  t.Base<engine::ConfigAsset>();
  t.Field("All", &orvo::pestcontrol::LevelDataConfig::All);
}
