#pragma once
// What the sub-game's drag pieces share: a piece starts locked and follows its page's busy event from
// its creation; unlocked and not yet placed it follows the pointer (keeping the offset between the piece
// and the point the finger pressed when m_isPrecision is set, else its centre jumps to the pointer; a
// pointer that cannot be projected onto the piece's plane leaves it where it is), is drawn above its
// siblings while dragged, goes back to StartPos when dropped and then judges the drop from the targets
// it touches, in first-contact order.
// A locked or placed piece ignores begin, step and end alike.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collision2D.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "framework/kernel/EventComponent.h"
#include "framework/kernel/GameMain.h"

namespace orvo::tractor {

class TractorDragItem : public engine::Behaviour,
                        public engine::ui::IBeginDragHandler,
                        public engine::ui::IDragHandler,
                        public engine::ui::IEndDragHandler,
                        public engine::physics::ITriggerEnter2D,
                        public engine::physics::ITriggerExit2D {
 public:
  bool m_isPrecision = false;
  engine::Vec3 m_offset{0, 0, 0};
  engine::Ref<engine::ui::RectTransform> m_rt;
  engine::Vec2 StartPos{0, 0};
  bool isDrag = false;
  bool _isTrigger = false;
  engine::Ref<engine::SceneObject> Posobj;
  bool IsSucc = false;
  std::string Clip;

  void Awake() override;

  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;
  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;
  void OnTriggerExit2D(engine::physics::Collider2D* other) override;

  // The targets touched now, in the order they were first touched.
  const std::vector<engine::Ref<engine::SceneObject>>& Contacts() const { return contacts_; }
  bool CanDrag() const { return isDrag && !IsSucc; }

 protected:
  // Members that stay below their siblings while dragged (task 5) clear it.
  virtual bool DrawnOnTopWhileDragged() const { return true; }
  virtual void OnDragBegun() {}
  // After each step of a drag moved the piece.
  virtual void OnDragStepped() {}
  // The drop, after the piece went back to StartPos.
  virtual void OnDropped() {}

 private:
  void MoveTo(const engine::ui::PointerEventData& eventData);
  std::vector<engine::Ref<engine::SceneObject>> contacts_;
};

// A piece that takes its lock from the busy event `Busy` (isDrag becomes the opposite of IsBusy).
template <class Busy>
class TractorDragItemOf : public TractorDragItem {
 public:
  void Awake() override {
    TractorDragItem::Awake();
    handler_ = OrvoFramework::EventObjectCallback(this, &TractorDragItemOf::OnBusy);
    if (auto* events = OrvoFramework::GameMain::Event()) events->template AddListener<Busy>(handler_);
  }
  void OnDestroy() override {
    // Only while the scene's event component is still there.
    if (auto* events = OrvoFramework::GameMain::Event()) events->template RemoveListener<Busy>(handler_);
    TractorDragItem::OnDestroy();
  }

 private:
  void OnBusy(OrvoFramework::EventHandlerBase& e) {
    if (auto* busy = dynamic_cast<Busy*>(&e)) isDrag = !busy->IsBusy;
  }
  OrvoFramework::EventObjectCallback handler_;
};

}  // namespace orvo::tractor
