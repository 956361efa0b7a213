/*
 * Runs, in list order, the callbacks of the entries whose eventID matches the incoming pointer
 * event.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/core/TypeBuilder.h"

namespace engine::ui {

void EventTrigger::Execute(EventTriggerType kind, PointerEventData& e) {
  const auto entries = triggers;  // a listener may change the list
  // The copy shares ownership, so an entry removed by a listener stays alive and still runs in
  // this pass, while one added waits for the next event.
  for (const auto& entry : entries)
    if (entry && entry->eventID == kind) entry->callback.Invoke(e);
}

ENGINE_REGISTER_TYPE(EventTrigger, "EventTrigger") {
  t.Base<Behaviour>();
  t.Interface<IPointerEnterHandler>();
  t.Interface<IPointerExitHandler>();
  t.Interface<IPointerDownHandler>();
  t.Interface<IPointerUpHandler>();
  t.Interface<IPointerClickHandler>();
  t.Interface<IInitializePotentialDragHandler>();
  t.Interface<IBeginDragHandler>();
  t.Interface<IDragHandler>();
  t.Interface<IEndDragHandler>();
  t.Interface<IDropHandler>();
  t.Interface<IScrollHandler>();
}

}  // namespace engine::ui
