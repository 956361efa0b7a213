#pragma once
// Pointer and selection handlers. A component implements the ones it wants; the event system sends an
// event to every enabled component implementing it on the first object, from the hit object up
// through its parents, that has one.
namespace engine::ui {

class PointerEventData;

class IEventSystemHandler {
 public:
  virtual ~IEventSystemHandler() = default;
};

#define ENGINE_UI_HANDLER(Name, Method, Arg)        \
  class Name : public virtual IEventSystemHandler { \
   public:                                          \
    virtual void Method(Arg eventData) = 0;         \
  }

ENGINE_UI_HANDLER(IPointerDownHandler, OnPointerDown, PointerEventData&);
ENGINE_UI_HANDLER(IPointerUpHandler, OnPointerUp, PointerEventData&);
ENGINE_UI_HANDLER(IPointerClickHandler, OnPointerClick, PointerEventData&);
ENGINE_UI_HANDLER(IPointerEnterHandler, OnPointerEnter, PointerEventData&);
ENGINE_UI_HANDLER(IPointerExitHandler, OnPointerExit, PointerEventData&);
ENGINE_UI_HANDLER(IInitializePotentialDragHandler, OnInitializePotentialDrag, PointerEventData&);
ENGINE_UI_HANDLER(IBeginDragHandler, OnBeginDrag, PointerEventData&);
ENGINE_UI_HANDLER(IDragHandler, OnDrag, PointerEventData&);
ENGINE_UI_HANDLER(IEndDragHandler, OnEndDrag, PointerEventData&);
ENGINE_UI_HANDLER(IDropHandler, OnDrop, PointerEventData&);
ENGINE_UI_HANDLER(IScrollHandler, OnScroll, PointerEventData&);
// Selection events carry the pointer that caused them, or null when code changed the selection.
ENGINE_UI_HANDLER(ISelectHandler, OnSelect, PointerEventData*);
ENGINE_UI_HANDLER(IDeselectHandler, OnDeselect, PointerEventData*);

#undef ENGINE_UI_HANDLER

}  // namespace engine::ui
