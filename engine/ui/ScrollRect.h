#pragma once
// Scrolls a content rect inside a viewport by dragging or the wheel. Movement types: unrestricted,
// elastic (pulled back after release), clamped (never past the edges). normalizedPosition is 0 at the
// left/bottom edge of the content and 1 at the right/top; content smaller than the viewport counts as 0.
#include "engine/core/ListenerEvent.h"
#include "engine/math/Math.h"
#include "engine/ui/EventInterfaces.h"

#include "engine/core/Component.h"

namespace engine::ui {

class RectTransform;
class Scrollbar;

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // null: this object's own rect
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1.0f;
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;
  ListenerEvent<Vec2> onValueChanged;

  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 v);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float v);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float v);
  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {0, 0}; }
  bool isDragging() const { return dragging_; }

  void Start() override;
  void LateUpdate() override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

 private:
  RectTransform* ViewRect() const;
  // Content bounds and view bounds in the viewport's local space.
  void Bounds(Rect& view, Rect& contentBounds) const;
  // How far the content must move so that it covers the view (zero for unrestricted movement).
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentPosition(Vec2 anchored);
  void SetAxisNormalized(int axis, float v);
  void AfterMove();

  bool dragging_ = false;
  Vec2 velocity_{0, 0};
  Vec2 pointerStart_{0, 0};
  Vec2 contentStart_{0, 0};
  Vec2 prevPosition_{0, 0};
  Vec2 lastReported_{-1, -1};
};

}  // namespace engine::ui
