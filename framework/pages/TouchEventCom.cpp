/*
 * Clears or raises all the events together, skipping those not yet created. Select and deselect
 * have another type and cannot join the loop's list, so they are handled after it; a new event has
 * to be added to both methods.
 */
#include "framework/pages/TouchEventCom.h"

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"

namespace OrvoFramework {

void TouchEventCom::RemoveAllListeners() {
  for (auto* event : {&pointerExitEvent, &pointerDownEvent, &pointerUpEvent, &pointerEnterEvent, &clickEvent,
                      &clickEndEvent, &clickBeginEvent, &dragEvent, &dragEndEvent, &dragBeginEvent}) {
    if (*event) (*event)->RemoveAllListeners();
  }
  if (selectEvent) selectEvent->RemoveAllListeners();
  if (deselectEvent) deselectEvent->RemoveAllListeners();
}

// Listeners receive null here and must cope with it.
void TouchEventCom::Invoke() {
  for (auto* event : {&pointerExitEvent, &pointerDownEvent, &pointerUpEvent, &pointerEnterEvent, &clickEvent,
                      &clickEndEvent, &clickBeginEvent, &dragEvent, &dragEndEvent, &dragBeginEvent}) {
    if (*event) (*event)->Invoke(nullptr);
  }
  if (selectEvent) selectEvent->Invoke(nullptr);
  if (deselectEvent) deselectEvent->Invoke(nullptr);
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::TouchEventCom, "OrvoFramework.TouchEventCom") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<engine::Behaviour>();
}
