#pragma once
// The road into the hub and the hub's set-up: the entrance object that the loading scene instantiates
// loads the permanent service object and then the hub scene under the black cover; the hub scene's
// component sets the hub up in a fixed order each time the scene loads, also on the way back from a
// sub-game, and opens the page "home".
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "foundation/elements/SceneElementConfig.h"

namespace orvo::shell {

// On the permanent service object: marks it loaded, names the main package, survives scene loads.
class AfterHotfixBasicComponent : public engine::Behaviour {
 public:
  void Awake() override;
};

class HotfixSceneEntrance : public engine::Behaviour {
 public:
  void Start() override;
  engine::Routine EnterMainGameScene();
};

class HomeScene : public engine::Behaviour {
 public:
  static constexpr const char* SubTaskInfoConfigPath =
      "Assets/ProjectSpace/0Main_Orvoland/BundlePacks/MergeConfig/SubTaskInfoConfigAsset.asset";

  engine::Ref<Dox44::SElement::SceneElementConfig> elementConfig;  // scene data, not used by code

  void Start() override;
  // The seven set-up steps, each waiting for the last.
  engine::Routine SetUp();
};

}  // namespace orvo::shell
