#pragma once
// The hub's scene element and its entrance controller: taps on the entrance buttons (a cool-down in real
// seconds, the drop animation, then, 1.5 s later, the sub-game opener and the game box), and the
// entrance buttons themselves.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "foundation/elements/ElementParts.h"
#include "foundation/elements/GenericSceneElement.h"
#include "shell/gamebox/OrvolandMergeConfig.h"

namespace orvo::services {
class DX44F_Scale;
}

namespace orvo::shell {

enum class HomeState { Null = 0, Standby = 1, ShowLevel = 2, Idle = 3 };
std::string ToString(HomeState state);

class Home : public Dox44::SElement::GenericSceneElement<Home, HomeState> {
 public:
  std::shared_ptr<OrvolandMergeConfig> MergeConfig;  // the project list, set at hub set-up
  engine::Ref<engine::SceneObject> UIRoot;           // scene data, not used by code

  void OnInit(std::any data) override;
  // Keeps the list (none when it did not load) and logs how many projects it holds.
  void SetMergeConfig(std::shared_ptr<OrvolandMergeConfig> config);
};

class HomeStandbyState : public Dox44::StateKit::SKState<Home> {
 public:
  void begin() override;
};

class SubLevelEntrance;

class HomeInputController : public Dox44::SElement::ElementBehavior<Home> {
 public:
  static constexpr float kEnterDelay = 1.5f;

  float lastClickedTime = 0;  // real seconds since start-up of the last tap that passed the cool-down
  float intervalTime = 5;     // the cool-down, real seconds
  std::vector<engine::Ref<SubLevelEntrance>> subLevelEntrance;
  engine::Ref<engine::ui::RectTransform> rectTrans;

  using Dox44::SElement::ElementBehavior<Home>::Init;  // the element kit's own set-up stays callable
  // Wires a tap listener on each entrance's button, in order; a second call adds them again.
  void Init();
  void OnClickEntrance(SubLevelEntrance* entrance);
  void HandleEnterScene(const std::string& projectEnName);

  void OnEnable() override;
};

// Declared for the scene data; nothing registers it.
class HomeBeginStageAnim : public Dox44::SElement::ElementBehavior<Home> {};

class SubLevelEntrance : public engine::Behaviour {
 public:
  std::string ProjetEnName;  // the English project name (spelled so)
  bool isOpen = false;
  engine::Ref<engine::SceneObject> objWait;
  engine::Ref<engine::SceneObject> objDrop;  // the second child
  engine::Ref<services::DX44F_Scale> anim;

  bool IsUnlock() const { return !ProjetEnName.empty() && isOpen; }
  // Shows the drop decoration and plays the scale effect, without a completion callback.
  void PlayDropAnim();

  void Start() override;
};

// An empty marker of entrances.
class SubLevelType : public engine::Behaviour {};

}  // namespace orvo::shell
