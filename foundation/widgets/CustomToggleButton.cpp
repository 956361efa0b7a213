/*
 * Passes toggle changes up in two steps: the engine toggle calls the button, which adds itself to
 * the report, and the group turns that button into its index. Both levels subscribe in OnEnable
 * and unsubscribe in OnDisable, so reports flow only while they are enabled.
 */
#include "foundation/widgets/CustomToggleButton.h"

#include "engine/core/TypeBuilder.h"

namespace Dox44::Utils {

namespace {
// Adding and removing both build their delegate here, so the removal names the same object and
// method as the subscription.
engine::Delegate<void(bool)> ValueHandler(CustomToggleButton* self, void (CustomToggleButton::*m)(bool)) {
  return engine::Delegate<void(bool)>::Bind(self, m);
}
}  // namespace

void CustomToggleButton::Selected() {
  if (auto* t = toggle()) t->SetIsOn(true);
}

void CustomToggleButton::ToggleValueChanged(bool isOn) { OnChange.Invoke(isOn, this); }

void CustomToggleButton::OnEnable() {
  if (auto* t = toggle()) t->onValueChanged.AddListener(ValueHandler(this, &CustomToggleButton::ToggleValueChanged));
}

void CustomToggleButton::OnDisable() {
  if (auto* t = toggle())
    t->onValueChanged.RemoveListener(ValueHandler(this, &CustomToggleButton::ToggleValueChanged));
}

void CustomToggleGroup::Init(int index) {
  if (index < 0 || index >= static_cast<int>(_buttons.size())) return;
  if (auto* b = _buttons[static_cast<size_t>(index)].get()) b->Selected();
}

void CustomToggleGroup::ToggleChange(bool isOn, CustomToggleButton* button) {
  // Moving from one button to another can report an off and an on; only the on is passed along.
  if (!isOn) return;
  for (size_t i = 0; i < _buttons.size(); ++i) {
    // A button that is not in the list raises no event.
    if (_buttons[i].get() == button) {
      OnToggleChange.Invoke(static_cast<int>(i));
      return;
    }
  }
}

void CustomToggleGroup::OnEnable() {
  for (auto& b : _buttons)
    if (b) b->OnChange.Add(engine::Delegate<void(bool, CustomToggleButton*)>::Bind(this, &CustomToggleGroup::ToggleChange));
}

// Walks the list again to unsubscribe, so _buttons should keep the same entries while the group is
// enabled.
void CustomToggleGroup::OnDisable() {
  for (auto& b : _buttons)
    if (b)
      b->OnChange.Remove(
          engine::Delegate<void(bool, CustomToggleButton*)>::Bind(this, &CustomToggleGroup::ToggleChange));
}

}  // namespace Dox44::Utils

ENGINE_REGISTER_TYPE(Dox44::Utils::CustomToggleButton, "Dox44.Utils.CustomToggleButton") {
  t.Base<engine::Behaviour>();
  t.Method("Selected", &Dox44::Utils::CustomToggleButton::Selected);
}

ENGINE_REGISTER_TYPE(Dox44::Utils::CustomToggleGroup, "Dox44.Utils.CustomToggleGroup") {
  t.Base<engine::Behaviour>();
  t.Field("_buttons", &Dox44::Utils::CustomToggleGroup::_buttons);
  t.Method("Init", &Dox44::Utils::CustomToggleGroup::Init);
}
