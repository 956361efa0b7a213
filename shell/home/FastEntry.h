#pragma once
// The persistent back-to-hub button: inside a sub-game it goes back to the hub; elsewhere its canvas group
// keeps it out of sight and out of reach.
#include "engine/core/Object.h"
#include "foundation/runtime/BehaviourSingleton.h"

namespace engine::ui {
class Button;
}

namespace orvo::shell {

class FastEntry : public Dox44::Utils::BehaviourSingleton<FastEntry> {
 public:
  engine::Ref<engine::ui::Button> btnClick;

  void HandleAwake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void ClickFastEntry();

 private:
  engine::Delegate<void()> onClick_;
};

}  // namespace orvo::shell
