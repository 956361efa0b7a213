#pragma once
// Small gesture components for draggable, selectable items (the garden, the racer):
//   SelectGesture              tap selects the item (event system selection); a press elsewhere deselects;
//                              with deselectOnRelease the release of the selecting press deselects too
//   LongPressGesture           fires once after the pointer is held `duration` seconds (unscaled) on it
//   FingerDragGesture          drags the item with the finger while dragEnabled is on
//   PinchScaleGesture          two fingers scale the item by their distance ratio, clamped; only the item
//                              under the fingers' midpoint when the second finger lands
//   SwipeGesture               a released drag longer than minDistance reports its direction and its
//                              vertical movement
//   AnchoredPositionConstraint keeps a rect transform's anchored position inside a box
#include "engine/core/Component.h"
#include "engine/core/ListenerEvent.h"
#include "engine/math/Math.h"
#include "engine/ui/EventInterfaces.h"

namespace engine::ui {

class SelectGesture : public Behaviour,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public ISelectHandler,
                      public IDeselectHandler {
 public:
  // The item stays selected only while it is held: the release deselects it.
  bool deselectOnRelease = false;
  ListenerEvent<> onSelected;
  ListenerEvent<> onDeselected;
  bool isSelected() const { return selected_; }
  void Deselect();

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnSelect(PointerEventData* e) override;
  void OnDeselect(PointerEventData* e) override;

 private:
  bool selected_ = false;
};

class LongPressGesture : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerExitHandler {
 public:
  float duration = 2.0f;
  ListenerEvent<> onLongPress;
  bool isHeld() const { return held_; }

  void Update() override;
  void OnDisable() override { held_ = false; }
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

 private:
  bool held_ = false;
  bool fired_ = false;
  float heldFor_ = 0;
};

class FingerDragGesture : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  bool dragEnabled = true;
  ListenerEvent<> onDragBegin;
  ListenerEvent<> onDragEnd;
  bool isDragging() const { return dragging_; }

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

 private:
  bool MoveBy(const PointerEventData& e);
  bool dragging_ = false;
};

class PinchScaleGesture : public Behaviour {
 public:
  float minScale = 0.5f;
  float maxScale = 3.0f;
  bool scaleEnabled = true;
  ListenerEvent<float> onScaleChanged;

  void Update() override;

 private:
  bool pinching_ = false;
  bool elsewhere_ = false;  // this two-finger touch began over another item
  float startDistance_ = 0;
  Vec3 startScale_{1, 1, 1};
};

class SwipeGesture : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  enum class Direction { Left = 0, Right = 1, Up = 2, Down = 3 };
  float minDistance = 50.0f;
  ListenerEvent<int> onSwipe;                 // Direction as a number
  ListenerEvent<float> onVerticalMovement;    // screen pixels, up positive
  float lastVerticalMovement() const { return lastVertical_; }

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

 private:
  float lastVertical_ = 0;
};

class AnchoredPositionConstraint : public Behaviour {
 public:
  Vec2 min{-1e9f, -1e9f};
  Vec2 max{1e9f, 1e9f};
  bool constrainX = true;
  bool constrainY = true;

  // Clamps now; LateUpdate does it every frame.
  void Apply();
  void LateUpdate() override { Apply(); }
};

}  // namespace engine::ui
