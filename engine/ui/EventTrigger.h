#pragma once
// Pointer events routed to listeners by kind, for objects that want to react to a tap or a drag without a
// widget of their own. Entries run in the order they were added; one kind may have several entries.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ListenerEvent.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

enum class EventTriggerType {
  PointerEnter = 0,
  PointerExit = 1,
  PointerDown = 2,
  PointerUp = 3,
  PointerClick = 4,
  Drag = 5,
  Drop = 6,
  Scroll = 7,
  InitializePotentialDrag = 12,
  BeginDrag = 13,
  EndDrag = 14,
};

class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler {
 public:
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    ListenerEvent<PointerEventData&> callback;
  };
  // Shared so that an owner may keep and reuse entries it takes out.
  std::vector<std::shared_ptr<Entry>> triggers;

  void OnPointerEnter(PointerEventData& e) override { Execute(EventTriggerType::PointerEnter, e); }
  void OnPointerExit(PointerEventData& e) override { Execute(EventTriggerType::PointerExit, e); }
  void OnPointerDown(PointerEventData& e) override { Execute(EventTriggerType::PointerDown, e); }
  void OnPointerUp(PointerEventData& e) override { Execute(EventTriggerType::PointerUp, e); }
  void OnPointerClick(PointerEventData& e) override { Execute(EventTriggerType::PointerClick, e); }
  void OnInitializePotentialDrag(PointerEventData& e) override { Execute(EventTriggerType::InitializePotentialDrag, e); }
  void OnBeginDrag(PointerEventData& e) override { Execute(EventTriggerType::BeginDrag, e); }
  void OnDrag(PointerEventData& e) override { Execute(EventTriggerType::Drag, e); }
  void OnEndDrag(PointerEventData& e) override { Execute(EventTriggerType::EndDrag, e); }
  void OnDrop(PointerEventData& e) override { Execute(EventTriggerType::Drop, e); }
  void OnScroll(PointerEventData& e) override { Execute(EventTriggerType::Scroll, e); }

  // Runs the listeners of every entry of that kind; listeners may add or remove entries meanwhile.
  void Execute(EventTriggerType kind, PointerEventData& e);
};

}  // namespace engine::ui
