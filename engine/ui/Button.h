#pragma once
// A button: onClick runs when a press and its release land on it while it is interactable.
#include "engine/core/ListenerEvent.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
 public:
  ListenerEvent<> onClick;

  // Clicks the button from code (ignored when not interactable).
  void Press();
  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine::ui
