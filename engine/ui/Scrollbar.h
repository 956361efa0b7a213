/*
 * Holds the state behind a draggable scroll handle: both value setters funnel into one private
 * Set, and the two drag handlers share an offset taken when the drag begins.
 */
#pragma once
// A scroll position 0..1 with a handle covering `size` of the track; dragging the handle moves it.
#include "engine/core/ListenerEvent.h"
#include "engine/math/Math.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class RectTransform;

class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  // Above 1, the position snaps to that many stops; anything lower leaves it continuous.
  int numberOfSteps = 0;
  ListenerEvent<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float size() const { return size_; }
  void SetSize(float s);

  void Awake() override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  float value_ = 0.0f;
  float size_ = 0.2f;
  // Grab point relative to the handle's centre, zero when the press missed the handle.
  Vec2 dragOffset_{0, 0};
};

}  // namespace engine::ui
