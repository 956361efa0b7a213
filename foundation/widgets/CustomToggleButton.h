#pragma once
// Thin wrappers over the engine toggle: the button reports the toggle's changes with itself, the group
// reports which button was switched on (switching the others off is the engine toggle group's job).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/ui/Toggle.h"
#include "foundation/runtime/DelayGetComponent.h"

namespace Dox44::Utils {

class CustomToggleButton : public engine::Behaviour {
 public:
  engine::MulticastDelegate<void(bool, CustomToggleButton*)> OnChange;

  void Selected();
  engine::ui::Toggle* toggle() { return _toggle.Get(*this); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ToggleValueChanged(bool isOn);
  DelayGetComponent<engine::ui::Toggle> _toggle;
};

class CustomToggleGroup : public engine::Behaviour {
 public:
  engine::MulticastDelegate<void(int)> OnToggleChange;
  std::vector<engine::Ref<CustomToggleButton>> _buttons;

  void Init(int index);
  void ToggleChange(bool isOn, CustomToggleButton* button);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Dox44::Utils
