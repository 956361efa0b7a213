#pragma once
// A piece of act 1's clock: a number (twelve number children, the drawn one shown) or a hand. It is
// locked until the page frees dragging, follows the finger, and on release over its own place (among
// whatever else it touches) is placed; over other places only, the first one it entered answers.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/Collision2D.h"
#include "engine/ui/EventInterfaces.h"
#include "framework/kernel/EventHandlerBase.h"
#include "subgames/bus/act1/Task1ResponseItem.h"
#include "subgames/bus/shell/DragPiece.h"
#include "subgames/bus/shell/EventListeners.h"

namespace engine {
class SceneObject;
}  // namespace engine
namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

namespace orvo::bus {

class Task1DragItem : public engine::Behaviour,
                      public DragTargets<Task1ResponseItem>,
                      public engine::ui::IBeginDragHandler,
                      public engine::ui::IDragHandler,
                      public engine::ui::IEndDragHandler,
                      public engine::physics::ITriggerEnter2D,
                      public engine::physics::ITriggerStay2D,
                      public engine::physics::ITriggerExit2D {
 public:
  static constexpr float kHighlightSeconds = 1.0f;

  engine::Ref<engine::SceneObject> HighlightObj;
  bool m_isPrecision = false;
  engine::Vec3 m_offset{0, 0, 0};
  engine::Ref<engine::ui::RectTransform> m_rt;
  engine::Vec2 StartPos{0, 0};
  bool canDrag = false;
  engine::Ref<Task1ResponseItem> CorrectItem;
  bool IsSucc = false;

  void Start() override;
  void OnDestroy() override;

  // Gives the piece its place; a number piece shows the place's number and takes its highlight.
  void RefreshUI(Task1ResponseItem* correctItem);
  // Shows the highlight for a second.
  void SetHighLightState();

  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;
  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;
  void OnTriggerStay2D(engine::physics::Collider2D* other) override;
  void OnTriggerExit2D(engine::physics::Collider2D* other) override;

 private:
  bool Draggable() const { return canDrag && !IsSucc; }
  void OnDragBusy(OrvoFramework::EventHandlerBase& event);
  EventListeners listeners_;
};

}  // namespace orvo::bus
