/*
 * Turns clicks into on/off state and keeps a group's buttons exclusive. A click runs ClickButton,
 * then SetIsOn, which swaps the two objects and raises OnChange; an enabled group hears that,
 * switches the other buttons off, records the position and raises OnToggleChange. Listeners are
 * attached in OnEnable and detached in OnDisable, so a disabled group does not follow clicks.
 */
#include "foundation/widgets/ToggleButton.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"

namespace Dox44::Utils {

namespace {
using GroupHandler = engine::Delegate<void(bool, ToggleButton*)>;
GroupHandler Handler(ToggleGroup* g) { return GroupHandler::Bind(g, &ToggleGroup::ToggleChange); }
engine::Delegate<void()> Click(ToggleButton* b) { return engine::Delegate<void()>::Bind(b, &ToggleButton::ClickButton); }
}  // namespace

void ToggleButton::SetIsOn(bool on) {
  if (on == _isOn) return;
  // Stored before the event, so a listener that calls SetIsOn with the same value stops at the
  // check above instead of recursing.
  _isOn = on;
  SetObjectState();
  OnChange.Invoke(on, this);
}

void ToggleButton::SetObjectState() {
  if (auto* o = _onObject.get()) o->SetActive(_isOn);
  if (auto* o = _offObject.get()) o->SetActive(!_isOn);
}

void ToggleButton::Reset(bool isOn) {
  _isOn = isOn;
  SetObjectState();
}

void ToggleButton::ClickButton() {
  if (!_isOn) SetIsOn(true);
  else if (_enableSwitchOff) SetIsOn(false);
}

void ToggleButton::OnEnable() {
  if (auto* b = _button.get()) b->onClick.AddListener(Click(this));
  SetObjectState();
}

void ToggleButton::OnDisable() {
  if (auto* b = _button.get()) b->onClick.RemoveListener(Click(this));
}

void ToggleGroup::Init(int index) {
  Index = index;
  for (size_t i = 0; i < _buttons.size(); ++i)
    if (auto* b = _buttons[i].get()) b->Reset(static_cast<int>(i) == index);
}

void ToggleGroup::SetIndex(int index) {
  Index = index;
  // With button 2 on and index 0, button 0 goes on first and an enabled group turns 2 off through
  // ToggleChange, so the loop's own call for 2 changes nothing; in a disabled group the loop does
  // it.
  for (size_t i = 0; i < _buttons.size(); ++i)
    if (auto* b = _buttons[i].get()) b->SetIsOn(static_cast<int>(i) == index);
}

void ToggleGroup::AddToggle(ToggleButton* button) {
  if (!button) return;
  _buttons.emplace_back(button);
  // Skipped while disabled because OnEnable subscribes the whole list; adding here too would
  // subscribe the button twice.
  if (isActiveAndEnabled()) button->OnChange.Add(Handler(this));
}

void ToggleGroup::SwithOtherOff(ToggleButton* button) {
  for (auto& b : _buttons)
    if (b && b.get() != button) b->SetIsOn(false);
}

void ToggleGroup::ToggleChange(bool isOn, ToggleButton* button) {
  // Switching the others off below raises their OnChange and re-enters this method; ignoring off
  // events ends that echo.
  if (!isOn) return;
  SwithOtherOff(button);
  for (size_t i = 0; i < _buttons.size(); ++i) {
    if (_buttons[i].get() == button) {
      Index = static_cast<int>(i);
      break;
    }
  }
  OnToggleChange.Invoke(Index);
}

void ToggleGroup::OnEnable() {
  for (auto& b : _buttons)
    if (b) b->OnChange.Add(Handler(this));
}

void ToggleGroup::OnDisable() {
  for (auto& b : _buttons)
    if (b) b->OnChange.Remove(Handler(this));
}

}  // namespace Dox44::Utils

ENGINE_REGISTER_TYPE(Dox44::Utils::ToggleButton, "Dox44.Utils.ToggleButton") {
  using T = Dox44::Utils::ToggleButton;
  t.Base<engine::Behaviour>();
  t.Field("_button", &T::_button);
  t.Field("_onObject", &T::_onObject);
  t.Field("_offObject", &T::_offObject);
  t.Field("_enableSwitchOff", &T::_enableSwitchOff);
  t.Field("_isOn", &T::_isOn);
  t.Method("ClickButton", &T::ClickButton);
  t.Method("Reset", &T::Reset);
}

ENGINE_REGISTER_TYPE(Dox44::Utils::ToggleGroup, "Dox44.Utils.ToggleGroup") {
  using T = Dox44::Utils::ToggleGroup;
  t.Base<engine::Behaviour>();
  t.Field("Index", &T::Index);
  t.Field("_buttons", &T::_buttons);
  t.Method("Init", &T::Init);
  t.Method("SetIndex", &T::SetIndex);
}
