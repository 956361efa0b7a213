#pragma once
// The car list and the level list built from the sub-game's two configuration assets, the two stored
// flags per car (unlocked, selected), and the manager that loads both lists.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/ui/Sprite.h"
#include "foundation/store/PersistenceData.h"
#include "subgames/kit/shellapi/PackageConfigSingleton.h"

namespace engine {
template <class T>
class StructSchema;
}

namespace orvo::pestcontrol {

// Also the index into every per-type list of the vehicle.
enum class CarType { ExcavatorCar = 0, WaterCar = 1, RouchCar = 2, ChongjiaoCar = 3 };
std::string ToString(CarType type);

struct CarData {
  int Index = 0;
  std::string Name;
  std::shared_ptr<engine::ui::Sprite> UIIcon;
  CarType Type = CarType::ExcavatorCar;
  static void Describe(engine::StructSchema<CarData>& s);
};

struct LevelData {
  int ID = 0;
  std::string Name;
  std::string TemplateLocation;  // below the level folder, without the extension
  static void Describe(engine::StructSchema<LevelData>& s);
};

class CarDataConfig : public kit::PackageConfigSingleton<CarDataConfig> {
 public:
  std::vector<CarData> AllCar;
  static void RegisterAddress();
};

class LevelDataConfig : public kit::PackageConfigSingleton<LevelDataConfig> {
 public:
  std::vector<LevelData> All;
  static void RegisterAddress();
};

// One car with its stored flags; the car with Index 0 is owned and chosen from the first run.
class CarItem {
 public:
  explicit CarItem(CarData data);
  CarData Data;
  Dox44::Utils::PersistenceData<bool> IsUnlock;
  Dox44::Utils::PersistenceData<bool> IsSelected;

  void SetUnlock() { IsUnlock.SetValue(true); }
  void SetSelected(bool value) { IsSelected.SetValue(value); }
};

class CarSystem {
 public:
  explicit CarSystem(const CarDataConfig& config);
  std::vector<std::shared_ptr<CarItem>> CarItemList;

  // The first item of that type, or none.
  std::shared_ptr<CarItem> GetItem(CarType type) const;
  // The first selected item. With none selected (a content update dropped the chosen car) the car with
  // Index 0, else the first car, becomes the selected one, stored and logged.
  std::shared_ptr<CarItem> GetSelectedItem() const;
  // Unlocks and stores; a type with no car logs and does nothing.
  void UnlockCar(CarType type) const;
};

class LevelItem {
 public:
  explicit LevelItem(LevelData data) : Data(std::move(data)) {}
  LevelData Data;
  std::string GetLevelLocation() const;
};

class LevelSystem {
 public:
  explicit LevelSystem(const LevelDataConfig& config);
  std::vector<std::shared_ptr<LevelItem>> AllItem;

  std::shared_ptr<LevelItem> GetLevelByID(int id) const;
  // The level with the item's ID + 1; none after the last.
  std::shared_ptr<LevelItem> GetNextLevelItem(const LevelItem* item) const;
  bool IsLastLevel(const LevelItem* item) const;
};

class SubsystemManager {
 public:
  // Loads the car list, then the level list; a list whose configuration did not arrive stays none.
  engine::Routine Init();
  std::unique_ptr<orvo::pestcontrol::CarSystem> CarSystem;
  std::unique_ptr<orvo::pestcontrol::LevelSystem> LevelSystem;
};

}  // namespace orvo::pestcontrol
