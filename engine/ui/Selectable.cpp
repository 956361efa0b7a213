/*
 * Tracks three flags from pointer and selection events and derives a single state from them on
 * request. The state is not stored, so a change to the interactable flag shows at the next call.
 * Pressing also asks for selection, but selected_ itself changes only in OnSelect and OnDeselect.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(object());
}

void Selectable::Select() {
  if (UISystem* s = UISystem::Current()) s->SetSelectedGameObject(&object());
}

// The order of the tests is the priority: a selected widget under the pointer reports Selected,
// not Highlighted, and Disabled overrides all the flags.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (selected_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
  pointerDown_ = pointerInside_ = false;
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pointerDown_ = true;
  Select();
}
// Clears without asking IsInteractable, so a widget made non-interactable during a press does not
// stay pressed.
void Selectable::OnPointerUp(PointerEventData&) { pointerDown_ = false; }
void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }
void Selectable::OnSelect(PointerEventData*) { selected_ = true; }
void Selectable::OnDeselect(PointerEventData*) { selected_ = false; }

ENGINE_REGISTER_TYPE(Selectable, "Selectable") {
  t.Base<Behaviour>();
  t.Field("interactable", &Selectable::interactable);
  t.Field("targetGraphic", &Selectable::targetGraphic);
  t.Method("Select", &Selectable::Select);
}

}  // namespace engine::ui
