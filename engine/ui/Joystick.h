#pragma once
// An on-screen stick: dragging from a press moves the knob up to `radius` canvas units from the
// centre; direction() is the knob offset over the radius (length at most 1). A release recentres it at
// the end of that frame, so the frame's fixed steps, updates and late updates still read where it was
// let go (isHeld is false from the release on); a new press in the same frame keeps the new offset.
#include "engine/core/ListenerEvent.h"
#include "engine/math/Math.h"
#include "engine/ui/EventInterfaces.h"

#include "engine/core/Component.h"

namespace engine::ui {

class RectTransform;

class Joystick : public Behaviour,
                 public IPointerDownHandler,
                 public IDragHandler,
                 public IPointerUpHandler,
                 public IInitializePotentialDragHandler {
 public:
  Ref<RectTransform> knob;
  float radius = 100.0f;
  // Below this share of the radius the direction reads zero.
  float deadZone = 0.0f;
  ListenerEvent<Vec2> onValueChanged;

  Vec2 knobOffset() const { return offset_; }
  Vec2 direction() const;
  bool isHeld() const { return held_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;

 private:
  void MoveTo(const PointerEventData& e);
  void SetOffset(Vec2 offset);
  Vec2 offset_{0, 0};
  bool held_ = false;
  uint64_t presses_ = 0;
};

}  // namespace engine::ui
