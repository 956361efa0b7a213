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
#include "subgames/kit/shellapi/OrvolandMiddleWare.h"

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

// The sub-game's configuration assets: addressed as the app's package configurations are (the type's
// short name in this sub-game's folder), loaded from the sub-game's package through the hub's middleware.
// Every request made while nothing is cached starts a load; all callers waiting then are called once, at
// the first completion, before any routine waiting on a load resumes.
template <class T>
class BalanceBridgeConfigSingleton : public Dox44::Utils::ConfigBundleAsyncSingleton<T> {
 public:
  using Callback = std::function<void(T*)>;
  static inline std::shared_ptr<T> cachedInstance;
  static inline std::vector<Callback> _onCompleted;

  static void GetInstance(Callback onCompleted) {
    if (cachedInstance) {
      if (onCompleted) onCompleted(cachedInstance.get());
      return;
    }
    _onCompleted.push_back(std::move(onCompleted));
    kit::OrvolandMiddleWare::LoadAsync<T>(T::ResourcePath(), [](std::shared_ptr<T> asset) { OnLoadAssetCompleted(asset); });
  }
  // Forgets the cached asset (tests start from none).
  static void Reset() {
    cachedInstance.reset();
    _onCompleted.clear();
  }

 private:
  static void OnLoadAssetCompleted(std::shared_ptr<T> asset) {
    if (!cachedInstance) cachedInstance = std::move(asset);
    if (!cachedInstance) engine::Log::Error("[balancebridge] no configuration at " + T::ResourcePath());
    auto waiting = std::move(_onCompleted);
    _onCompleted.clear();
    for (auto& call : waiting)
      if (call) call(cachedInstance.get());
  }
};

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
