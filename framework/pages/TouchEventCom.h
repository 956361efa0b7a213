#pragma once
// Relays a node's pointer, drag and selection input to twelve events, each with at most one action
// added by code. Events are created by their first add; input for an event that does not exist is
// ignored. Click-begin and click-end are raised only by Invoke.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/ListenerEvent.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/PointerEventData.h"

namespace OrvoFramework {

// Pointer events carry the engine's pointer data; raised without data they carry null.
class TouchEvent : public engine::ListenerEvent<engine::ui::PointerEventData*> {};
// Selection events carry the pointer that caused them, or null.
class TouchBaseEvent : public engine::ListenerEvent<engine::ui::PointerEventData*> {};

using TouchAction = engine::Delegate<void(engine::ui::PointerEventData*)>;

class TouchEventCom : public engine::Behaviour,
                      public engine::ui::IPointerDownHandler,
                      public engine::ui::IPointerUpHandler,
                      public engine::ui::IPointerClickHandler,
                      public engine::ui::IPointerEnterHandler,
                      public engine::ui::IPointerExitHandler,
                      public engine::ui::IBeginDragHandler,
                      public engine::ui::IDragHandler,
                      public engine::ui::IEndDragHandler,
                      public engine::ui::ISelectHandler,
                      public engine::ui::IDeselectHandler {
 public:
  std::unique_ptr<TouchEvent> clickBeginEvent;
  std::unique_ptr<TouchEvent> clickEndEvent;
  std::unique_ptr<TouchEvent> clickEvent;
  std::unique_ptr<TouchEvent> dragBeginEvent;
  std::unique_ptr<TouchEvent> dragEndEvent;
  std::unique_ptr<TouchEvent> dragEvent;
  std::unique_ptr<TouchEvent> pointerUpEvent;
  std::unique_ptr<TouchEvent> pointerEnterEvent;
  std::unique_ptr<TouchEvent> pointerDownEvent;
  std::unique_ptr<TouchEvent> pointerExitEvent;
  std::unique_ptr<TouchBaseEvent> selectEvent;
  std::unique_ptr<TouchBaseEvent> deselectEvent;

  // Each replaces the event's earlier code-added action: earlier actions are removed, the event is
  // raised once without data (only listeners stored with the template run then), then the action added.
  void AddDragBeginListener(TouchAction action) { Replace(dragBeginEvent, std::move(action)); }
  void AddDragEndListener(TouchAction action) { Replace(dragEndEvent, std::move(action)); }
  void AddDragListener(TouchAction action) { Replace(dragEvent, std::move(action)); }
  void AddClickBeginListener(TouchAction action) { Replace(clickBeginEvent, std::move(action)); }
  void AddClickEndListener(TouchAction action) { Replace(clickEndEvent, std::move(action)); }
  void AddClickListener(TouchAction action) { Replace(clickEvent, std::move(action)); }
  void AddPointerEnterListener(TouchAction action) { Replace(pointerEnterEvent, std::move(action)); }
  void AddPointerUpListener(TouchAction action) { Replace(pointerUpEvent, std::move(action)); }
  void AddPointerDownListener(TouchAction action) { Replace(pointerDownEvent, std::move(action)); }
  void AddPointerExitListener(TouchAction action) { Replace(pointerExitEvent, std::move(action)); }
  void AddSelectListener(TouchAction action) { Replace(selectEvent, std::move(action)); }
  void AddDeSelectListener(TouchAction action) { Replace(deselectEvent, std::move(action)); }

  // Removes the code-added actions of every existing event.
  void RemoveAllListeners();
  // Raises every existing event once without data.
  void Invoke();

  void OnPointerDown(engine::ui::PointerEventData& eventData) override { Raise(pointerDownEvent, &eventData); }
  void OnPointerUp(engine::ui::PointerEventData& eventData) override { Raise(pointerUpEvent, &eventData); }
  void OnPointerClick(engine::ui::PointerEventData& eventData) override { Raise(clickEvent, &eventData); }
  void OnPointerEnter(engine::ui::PointerEventData& eventData) override { Raise(pointerEnterEvent, &eventData); }
  void OnPointerExit(engine::ui::PointerEventData& eventData) override { Raise(pointerExitEvent, &eventData); }
  void OnBeginDrag(engine::ui::PointerEventData& eventData) override { Raise(dragBeginEvent, &eventData); }
  void OnDrag(engine::ui::PointerEventData& eventData) override { Raise(dragEvent, &eventData); }
  void OnEndDrag(engine::ui::PointerEventData& eventData) override { Raise(dragEndEvent, &eventData); }
  void OnSelect(engine::ui::PointerEventData* eventData) override { Raise(selectEvent, eventData); }
  void OnDeselect(engine::ui::PointerEventData* eventData) override { Raise(deselectEvent, eventData); }

 private:
  template <class E>
  static void Replace(std::unique_ptr<E>& event, TouchAction action) {
    if (!event) event = std::make_unique<E>();
    event->RemoveAllListeners();
    event->Invoke(nullptr);
    event->AddListener(std::move(action));
  }
  template <class E>
  static void Raise(const std::unique_ptr<E>& event, engine::ui::PointerEventData* data) {
    if (event) event->Invoke(data);
  }
};

}  // namespace OrvoFramework
