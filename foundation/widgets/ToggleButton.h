#pragma once
// A toggle made of a button and two objects (one shown while on, one while off), and a group of them
// of which exactly one is on.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {
class Button;
}

namespace Dox44::Utils {

class ToggleButton : public engine::Behaviour {
 public:
  engine::MulticastDelegate<void(bool, ToggleButton*)> OnChange;
  engine::Ref<engine::ui::Button> _button;
  engine::Ref<engine::SceneObject> _onObject;   // required
  engine::Ref<engine::SceneObject> _offObject;  // may be absent
  bool _enableSwitchOff = false;
  bool _isOn = false;

  bool IsOn() const { return _isOn; }
  // A different value is stored, shown and reported; the same value does nothing.
  void SetIsOn(bool on);
  void SetObjectState();
  // Stores and shows the value without an event.
  void Reset(bool isOn);
  void ClickButton();

  void OnEnable() override;
  void OnDisable() override;
};

class ToggleGroup : public engine::Behaviour {
 public:
  engine::MulticastDelegate<void(int)> OnToggleChange;
  int Index = 0;
  std::vector<engine::Ref<ToggleButton>> _buttons;

  // Selects without events.
  void Init(int index);
  // Selects with every button's event, in list order.
  void SetIndex(int index);
  void AddToggle(ToggleButton* button);
  void ToggleChange(bool isOn, ToggleButton* button);
  void SwithOtherOff(ToggleButton* button);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Dox44::Utils
