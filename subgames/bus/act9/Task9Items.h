#pragma once
// Act 9's pieces: a character who is unhappy in the rain until served, and an item that slides along
// its row (its height never changes) onto the character it belongs to, enabled in its turn by the page.
#include "engine/core/Component.h"
#include "engine/physics/Collision2D.h"
#include "engine/ui/EventInterfaces.h"
#include "framework/kernel/EventHandlerBase.h"
#include "subgames/bus/shell/DragPiece.h"
#include "subgames/bus/shell/EventListeners.h"

namespace engine::ui {
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui

namespace orvo::bus {

class Task9ResponseItem : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> KaiXin;
  engine::Ref<engine::SceneObject> BuKaiXin;
  engine::Ref<engine::SceneObject> San;

  void ShowSan();
};

class Task9DragItem : public engine::Behaviour,
                      public DragTargets<Task9ResponseItem>,
                      public engine::ui::IBeginDragHandler,
                      public engine::ui::IDragHandler,
                      public engine::ui::IEndDragHandler,
                      public engine::physics::ITriggerEnter2D,
                      public engine::physics::ITriggerExit2D {
 public:
  engine::Ref<engine::ui::RectTransform> m_rt;
  engine::Vec2 StartPos{0, 0};
  bool isDrag = false;
  int DragID = 0;
  engine::Ref<Task9ResponseItem> Posobj;
  engine::Ref<engine::ui::CanvasGroup> CanvasGroup;
  bool IsSucc = false;
  float Posy = 0.0f;

  void Start() override;
  void OnDestroy() override { listeners_.RemoveAll(); }

  bool Draggable() const { return isDrag && !IsSucc; }
  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;
  void SetDraggedPosition(const engine::ui::PointerEventData& eventData);
  // The item's own target when it is among the touched ones, or null.
  Task9ResponseItem* CheckEquals() const { return Touches(Posobj.get()) ? Posobj.get() : nullptr; }

  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;
  void OnTriggerExit2D(engine::physics::Collider2D* other) override;

 private:
  // A target bearing the name of this item's own, or null.
  Task9ResponseItem* Named(engine::physics::Collider2D* other) const;
  void OnBusy(OrvoFramework::EventHandlerBase& event);
  EventListeners listeners_;
};

}  // namespace orvo::bus
