#include "subgames/kit/widgets/PressButton.h"

#include "engine/core/TypeBuilder.h"
#include "subgames/kit/KitModule.h"

namespace orvo::kit {

PressButton::PressButton() {
  // Both lists start with one action that does nothing, so raising them never needs a check.
  OnButtonDown.Add(Action([] {}));
  OnButtonUp.Add(Action([] {}));
}

void PressButton::OnPointerDown(engine::ui::PointerEventData&) { OnButtonDown.Invoke(); }

void PressButton::OnPointerUp(engine::ui::PointerEventData&) { OnButtonUp.Invoke(); }

}  // namespace orvo::kit

ENGINE_REGISTER_TYPE(orvo::kit::PressButton, "PressButton") {
  t.Module(std::string(orvo::kit::kKitModule));
  t.Base<engine::Behaviour>();
}
