/*
 * Hands pixelDragThreshold to the running UISystem when enabled; this class passes on a later
 * change only at the next enable.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/TypeBuilder.h"

namespace engine::ui {

void EventSystem::OnEnable() {
  if (UISystem* s = current()) s->dragThreshold = static_cast<float>(pixelDragThreshold);
}

ENGINE_REGISTER_TYPE(EventSystem, "EventSystem") {
  t.Base<Behaviour>();
  t.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
  t.Field("sendNavigationEvents", &EventSystem::sendNavigationEvents);
}

}  // namespace engine::ui
