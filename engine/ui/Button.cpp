/*
 * Funnels both a left click and a Press call from code into onClick, with the interactable check
 * kept in Press so that both routes obey it.
 */
#include "engine/ui/Button.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  Press();
}

ENGINE_REGISTER_TYPE(Button, "Button") {
  t.Base<Selectable>();
  t.Interface<IPointerClickHandler>();
  t.Field("onClick", &Button::onClick);
  t.Method("Press", &Button::Press);
}

}  // namespace engine::ui
