#pragma once
// The drag items and drop targets the chapters build their games from. An item follows the pointer
// while dragged, returns to where it started on every release, and then checks what it was released
// over: its own target (the one it overlaps in the last physics step, when that is its Posobj) or none.
// A correct drop stops its dragging, makes it transparent and calls the target's Succ; a wrong one leaves
// it draggable. What a chapter adds (sounds, hiding, reparenting) goes in the virtual steps.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/Collision2D.h"
#include "engine/ui/EventInterfaces.h"

namespace engine::ui {
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui

namespace orvo::rubbish {

class RResponseItem : public engine::Behaviour {
 public:
  bool isComplete = false;
  bool IsComplete() const { return isComplete; }
  void SetIsComplete(bool complete) { isComplete = complete; }
  // A correct drop of one of its items.
  virtual void Succ() {}
};

class RDragItem : public engine::Behaviour,
                  public engine::ui::IBeginDragHandler,
                  public engine::ui::IDragHandler,
                  public engine::ui::IEndDragHandler,
                  public engine::physics::ITriggerStay2D,
                  public engine::physics::ITriggerExit2D {
 public:
  bool m_isPrecision = false;
  engine::Vec3 m_offset{0, 0, 0};
  engine::Ref<engine::ui::RectTransform> m_rt;
  engine::Vec2 StartPos{0, 0};
  bool isDrag = true;
  bool _isTrigger = false;
  engine::Ref<engine::ui::CanvasGroup> canvasGroup;
  engine::Ref<RResponseItem> Posobj;
  bool IsSucc = false;
  engine::Ref<RResponseItem> TriggrtObj;

  void Start() override;

  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;
  void OnTriggerStay2D(engine::physics::Collider2D* other) override;
  void OnTriggerExit2D(engine::physics::Collider2D* other) override;

  // The overlapped target when it is this item's own, else none.
  virtual RResponseItem* CheckEquals() const;
  bool CanDrag() const { return isDrag && !IsSucc; }

 protected:
  // This chapter's drop target on `other`, or none.
  virtual RResponseItem* TargetOn(engine::SceneObject& other) const;
  // Chapter steps around a drag (reparenting while dragged and back on release).
  virtual void OnDragBegun() {}
  virtual void OnReleased() {}
  // The result of a release: the common core runs first, then these.
  virtual engine::Routine OnCorrectDrop(RResponseItem& target);
  virtual engine::Routine OnWrongDrop();

 private:
  void SetDraggedPosition(const engine::ui::PointerEventData& eventData);
  engine::Routine CheckDragResult(engine::Ref<RResponseItem> target);
};

// An item whose targets are the chapter's own class T.
template <class T>
class RDragItemOf : public RDragItem {
 protected:
  RResponseItem* TargetOn(engine::SceneObject& other) const override { return other.GetComponent<T>(); }
};

// An item of class-T targets drawn above its siblings while dragged and put back to its place among
// them on release.
template <class T>
class RSiblingDragItemOf : public RDragItemOf<T> {
 public:
  int originalSiblingIndex = 0;

 protected:
  void OnDragBegun() override {
    originalSiblingIndex = this->transform().GetSiblingIndex();
    this->transform().SetAsLastSibling();
  }
  void OnReleased() override { this->transform().SetSiblingIndex(originalSiblingIndex); }
};

// Scales its button to pressedScale (an absolute scale) while pressed and back to the scale it had
// when created on release.
class ButtonScaleEffect : public engine::Behaviour,
                          public engine::ui::IPointerDownHandler,
                          public engine::ui::IPointerUpHandler {
 public:
  engine::Vec3 pressedScale{0.8f, 0.8f, 0.8f};
  engine::Vec3 originalScale{1, 1, 1};

  void Awake() override;
  void OnPointerDown(engine::ui::PointerEventData& eventData) override;
  void OnPointerUp(engine::ui::PointerEventData& eventData) override;
};

}  // namespace orvo::rubbish
