#pragma once
// The level list: the configuration rows, an item per row and the lookups the scene flow walks with.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Routine.h"
#include "engine/core/Log.h"
#include "services/config/ConfigSingletons.h"
#include "subgames/kit/shellapi/PackageConfigSingleton.h"

namespace engine {
template <class T>
class StructSchema;
}

namespace orvo::balancebridge {

struct BalanceBridgeLevelData {
  int ID = 0;
  std::string Name;
  std::string TemplateLocation;  // below the level folder, without the extension
  bool UseCar = false;
  static void Describe(engine::StructSchema<BalanceBridgeLevelData>& s);
};

// The sub-game's configuration assets, loaded from its package through the hub's middleware.
template <class T>
using BalanceBridgeConfigSingleton = kit::PackageConfigSingleton<T>;

class BalanceBridgeLevelDataConfig : public BalanceBridgeConfigSingleton<BalanceBridgeLevelDataConfig> {
 public:
  std::vector<BalanceBridgeLevelData> All;
  // Makes the asset's address this sub-game's configuration folder.
  static void RegisterAddress();
};

class BalanceBridgeLevelItem {
 public:
  explicit BalanceBridgeLevelItem(BalanceBridgeLevelData data) : Data(std::move(data)) {}
  BalanceBridgeLevelData Data;
  std::string GetLevelLocation() const;
};

class BalanceBridgeLevelSystem {
 public:
  explicit BalanceBridgeLevelSystem(const BalanceBridgeLevelDataConfig& config);
  std::vector<std::shared_ptr<BalanceBridgeLevelItem>> AllItem;

  // The first item with that ID, or none.
  std::shared_ptr<BalanceBridgeLevelItem> GetLevelByID(int id) const;
  // Whether the item is the list's last one.
  bool IsLastLevel(const BalanceBridgeLevelItem* item) const;
  // The item after `current`; the one with ID 1 after the last (or for none).
  std::shared_ptr<BalanceBridgeLevelItem> GetNextLevelItem(const BalanceBridgeLevelItem* current) const;
};

class BalanceBridgeSubsystemManager {
 public:
  // Finishes once the configuration arrived; the level system exists only when it did.
  engine::Routine Init();
  std::unique_ptr<BalanceBridgeLevelSystem> LevelSystem;
  bool Finished = false;
};

}  // namespace orvo::balancebridge
