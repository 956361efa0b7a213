#pragma once
// The switch between the hub and a sub-game: entering a project, going back to the hub, the level and
// currency models, and the one-time load of the permanent service object. Main thread only.
#include <cstdint>
#include <optional>

#include "engine/core/Routine.h"
#include "foundation/runtime/Singleton.h"
#include "foundation/store/PersistenceData.h"
#include "services/app/App.h"
#include "services/currency/PersistenceCurrency.h"
#include "shell/gamebox/OrvolandMergeConfig.h"

namespace orvo::shell {

class GameBoxLevelModel {
 public:
  std::optional<OrvolandMergeSubLevelData> CurrentSubLevel;
  bool IsInSubLevel() const { return CurrentSubLevel.has_value(); }
  void SetEnterSubLevel(const OrvolandMergeSubLevelData& data) { CurrentSubLevel = data; }
  void SetExitSubLevel() { CurrentSubLevel.reset(); }
};

// Nothing reads or changes these yet.
class GameBoxCurrencyModel {
 public:
  services::PersistenceCurrency<int32_t> Coin{"GameBoxCurrencyModel_Coin", 0, services::CurrencyType::Coin};
  // The stored key says Cash.
  services::PersistenceCurrency<int32_t> Star{"GameBoxCurrencyModel_Cash", 0, services::CurrencyType::Star};
};

class GameBox : public Dox44::Utils::Singleton<GameBox> {
 public:
  static constexpr const char* AfterHotfixBasicComponentPath =
      "Assets/ProjectSpace/0Main_Orvoland/BundlePacks/Utils/AfterHotfixBasicComponent.template";
  static constexpr const char* MainPackageName = "MainPackage";

  GameBoxCurrencyModel CurrencyModel;
  GameBoxLevelModel BoxLevelModel;
  // Set by the permanent service object when it is made.
  bool IsAfterHotfixBasicComponentLoad = false;
  Dox44::Utils::PersistenceData<bool> hasOInitSystem{"GameBox_hasOInitSystem", false};

  // The hub side of entering a project whose package is up to date and whose entrance scene is loading
  // (the caller opened it first): hub music off, hub pages closed, current sub-task, overlay page,
  // current level, scene bookkeeping. Loads no scene.
  void EnterGame(const OrvolandMergeSubLevelData& data);
  // The main package is the default again, the level is cleared, the hub scene loads as the only one.
  void BackHome();
  // Loads and instantiates the permanent service object unless it already exists.
  static engine::Routine TryLoadAHBComponent();

  template <class T>
  static T* GetSystem() {
    return services::App::Instance().GetSystem<T>();
  }
  void InitInstance() {}
  void InitSystem() {}
  void InitDebug() {}

 private:
  friend class Dox44::Utils::Singleton<GameBox>;
  GameBox();
};

}  // namespace orvo::shell
