#pragma once
// The drag piece of the dropping acts: set up on its first active frame (its resting place and its act's
// busy event), guarded (no drag while busy or once placed), following the finger on its own plane, back
// at its resting place on every drop, with the targets its collider touches. Each act says what counts
// as touching a target and what a drop does, through the hooks below.
#include <string>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/Collision2D.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/EventHandlerBase.h"
#include "subgames/bus/shell/BusConstants.h"
#include "subgames/bus/shell/DragPiece.h"
#include "subgames/bus/shell/EventListeners.h"

namespace orvo::bus {

// BusyEvent: the act's event that locks and frees dragging (its flag named IsBusy or Busy), or void.
template <class Target, class BusyEvent>
class BusDragItem : public engine::Behaviour,
                    public DragTargets<Target>,
                    public engine::ui::IBeginDragHandler,
                    public engine::ui::IDragHandler,
                    public engine::ui::IEndDragHandler,
                    public engine::physics::ITriggerEnter2D,
                    public engine::physics::ITriggerStay2D,
                    public engine::physics::ITriggerExit2D {
 public:
  bool m_isPrecision = false;
  engine::Vec3 m_offset{0, 0, 0};
  engine::Ref<engine::ui::RectTransform> m_rt;
  engine::Vec2 StartPos{0, 0};
  bool isDrag = false;
  bool IsSucc = false;
  engine::Ref<Target> Posobj;

  void Start() override {
    m_rt = engine::Ref<engine::ui::RectTransform>(sceneObject()->template GetComponent<engine::ui::RectTransform>());
    if (auto* rt = m_rt.get()) StartPos = rt->anchoredPosition();
    // A piece with no busy event is freed by its act directly.
    if constexpr (!std::is_void_v<BusyEvent>) listeners_.Add<BusyEvent>(this, &BusDragItem::OnBusy);
  }
  void OnDestroy() override { listeners_.RemoveAll(); }

  bool Draggable() const { return isDrag && !Placed(); }

  void OnBeginDrag(engine::ui::PointerEventData& eventData) override {
    if (!Draggable()) return;
    if (PlaysSelectClip())
      StartRoutine(OrvoFramework::GameUtility::PlayMultipleSoundAudioClip(Constants::CommonSelect));
    if (auto* rt = m_rt.get()) m_offset = DragPiece::GrabOffset(*rt, eventData, m_isPrecision);
    if (ComesToFront()) transform().SetAsLastSibling();
    OnPicked();
  }
  void OnDrag(engine::ui::PointerEventData& eventData) override {
    if (!Draggable()) return;
    auto* rt = m_rt.get();
    if (rt != nullptr && DragPiece::Follow(*rt, eventData, m_offset)) OnMoved();
  }
  void OnEndDrag(engine::ui::PointerEventData& eventData) override {
    if (!Draggable()) return;
    if (auto* rt = m_rt.get()) {
      DragPiece::Follow(*rt, eventData, m_offset);
      rt->SetAnchoredPosition(StartPos);
    }
    this->DropGoneTargets();
    OnDropped();
  }

  // The contacts of the piece's collider, also forwarded from a child that carries it.
  void TriggerEnter2D(engine::physics::Collider2D* other) {
    if (Target* target = Counted(other)) this->Touch(target);
  }
  void TriggerStay2D(engine::physics::Collider2D* other) {
    if (!KeepsStay()) return;
    if (Target* target = Counted(other)) this->Touch(target);
  }
  void TriggerExit2D(engine::physics::Collider2D* other) {
    if (Target* target = Counted(other)) this->Leave(target);
  }
  void OnTriggerEnter2D(engine::physics::Collider2D* other) override { TriggerEnter2D(other); }
  void OnTriggerStay2D(engine::physics::Collider2D* other) override { TriggerStay2D(other); }
  void OnTriggerExit2D(engine::physics::Collider2D* other) override { TriggerExit2D(other); }

 protected:
  // Whether this piece is placed for good (its own IsSucc unless the act shares one flag).
  virtual bool Placed() const { return IsSucc; }
  // Whether touching this target counts (every target unless the act says otherwise).
  virtual bool Counts(const Target&) const { return true; }
  // Whether a continued contact adds its target again after it was left.
  virtual bool KeepsStay() const { return true; }
  virtual bool PlaysSelectClip() const { return true; }
  // Whether a picked-up piece is drawn above its siblings (it becomes the last one).
  virtual bool ComesToFront() const { return true; }
  virtual void OnPicked() {}
  virtual void OnMoved() {}
  // The drop, with the piece back at its resting place and the touched targets current.
  virtual void OnDropped() = 0;

  static const std::string& NameOf(const engine::Component& c) { return c.sceneObject()->name(); }
  // Whether `target` bears the name of this piece's own place (a look-alike counts too).
  bool BearsPosobjName(const Target& target) const { return Posobj && NameOf(target) == NameOf(*Posobj); }

 private:
  Target* Counted(engine::physics::Collider2D* other) const {
    Target* target = DragTargets<Target>::TargetOf(other);
    return target != nullptr && Counts(*target) ? target : nullptr;
  }
  void OnBusy(OrvoFramework::EventHandlerBase& event) {
    auto* busy = dynamic_cast<BusyEvent*>(&event);
    if (busy == nullptr) return;
    if constexpr (requires { busy->IsBusy; }) {
      isDrag = !busy->IsBusy;
    } else {
      isDrag = !busy->Busy;
    }
  }

  EventListeners listeners_;
};

}  // namespace orvo::bus
