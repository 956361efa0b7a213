#pragma once
// A hold button: a press on it runs OnButtonDown, the release of that press runs OnButtonUp. Callers add
// their actions when their page is enabled and remove them when it is disabled.
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/ui/EventInterfaces.h"

namespace orvo::kit {

class PressButton : public engine::Behaviour,
                    public engine::ui::IPointerDownHandler,
                    public engine::ui::IPointerUpHandler {
 public:
  using Action = engine::Delegate<void()>;
  PressButton();

  engine::MulticastDelegate<void()> OnButtonDown;
  engine::MulticastDelegate<void()> OnButtonUp;

  void OnPointerDown(engine::ui::PointerEventData& eventData) override;
  void OnPointerUp(engine::ui::PointerEventData& eventData) override;
};

}  // namespace orvo::kit
