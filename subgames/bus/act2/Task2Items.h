#pragma once
// The pieces of act 2: a pancake (raw, one side done, both sides done) that is dragged into the pan, the
// pan with its two places and its frying turn, and the keypad that enters the answer.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/physics/Collision2D.h"
#include "engine/ui/EventInterfaces.h"
#include "framework/kernel/EventHandlerBase.h"
#include "subgames/bus/shell/DragPiece.h"
#include "subgames/bus/shell/EventListeners.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui
namespace orvo::kit {
class IDIdentification;
class SkeletonControl;
}  // namespace orvo::kit

namespace orvo::bus {

enum class FlatbreadState : int { UnRipe = 0, HalfBaked = 1, Ripe = 2 };

class Task2ResponseItem;

class Task2DragItem : public engine::Behaviour,
                      public DragTargets<Task2ResponseItem>,
                      public engine::ui::IBeginDragHandler,
                      public engine::ui::IDragHandler,
                      public engine::ui::IEndDragHandler,
                      public engine::physics::ITriggerEnter2D,
                      public engine::physics::ITriggerStay2D,
                      public engine::physics::ITriggerExit2D {
 public:
  static constexpr float kHighlightSeconds = 3.0f;
  static constexpr float kReturnSeconds = 1.0f;
  static constexpr float kScaleInPan = 0.3f;

  bool m_isPrecision = false;
  engine::Vec3 m_offset{0, 0, 0};
  engine::Ref<engine::ui::RectTransform> m_rt;
  engine::Vec2 StartPos{0, 0};
  engine::Ref<engine::SceneObject> StartParent;
  bool canDrag = false;
  engine::Ref<Task2ResponseItem> CorrectItem;
  int FlatbreadID = 0;
  engine::Ref<kit::SkeletonControl> FlatSpint;
  engine::Ref<engine::SceneObject> AlphaObj;
  engine::Ref<engine::SceneObject> LightObj;
  bool IsInThePot = false;

  FlatbreadState State() const { return _state; }
  void SetState(FlatbreadState state) { _state = state; }

  void Start() override;
  void OnDestroy() override;

  void HightLit();
  void UnHightLit();
  // Shows the highlight for three seconds.
  void HightLit3Min();
  // Back home in a second, and the page marks the minute this pancake was fried in.
  void ResetItem();
  // One more side done.
  void SkeletonPlay();

  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;
  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;
  void OnTriggerStay2D(engine::physics::Collider2D* other) override;
  void OnTriggerExit2D(engine::physics::Collider2D* other) override;

 private:
  bool Movable() const { return canDrag && !IsInThePot && _state != FlatbreadState::Ripe; }
  void OnDragBusy(OrvoFramework::EventHandlerBase& event);
  void OnRestart(OrvoFramework::EventHandlerBase& event);
  void BackHome();
  void GoHome();
  FlatbreadState _state = FlatbreadState::UnRipe;
  EventListeners listeners_;
};

class Task2ResponseItem : public engine::Behaviour {
 public:
  static constexpr float kLeverSeconds = 0.5f;
  static constexpr float kFrySeconds = 0.667f;

  engine::Ref<engine::Transform> Point1;
  engine::Ref<engine::Transform> Point2;
  engine::Ref<engine::SceneObject> point1Obj;
  engine::Ref<engine::SceneObject> point2Obj;
  engine::Ref<engine::Transform> BtnStart;
  bool IsPoint1Place = false;
  bool IsPoint2Place = false;
  engine::Ref<Task2DragItem> Point1DragItem;
  engine::Ref<Task2DragItem> Point2DragItem;
  engine::Ref<kit::SkeletonControl> FrieSkeleton;

  void Start() override;
  void OnDestroy() override;

  bool CanPlace() const { return !IsPoint1Place || !IsPoint2Place; }
  // Point1 when free, else Point2 when free, else none.
  engine::Transform* GetCanPlacePoint() const;
  void Place(engine::Transform* point, Task2DragItem* item);
  int GetPlaceCount() const { return (IsPoint1Place ? 1 : 0) + (IsPoint2Place ? 1 : 0); }
  // One frying turn: the lever, one side of both pancakes, the pancakes home, the minute told.
  engine::Routine OpenFire();

 private:
  void OnRestart(OrvoFramework::EventHandlerBase& event);
  void ShowFire(bool shown);
  void Free(bool first);
  EventListeners listeners_;
};

class Task2NumericKeypad : public engine::Behaviour {
 public:
  std::vector<engine::Ref<kit::IDIdentification>> Nums;

  void Start() override;
  void OnDestroy() override;

 private:
  struct Key {
    engine::Ref<engine::ui::Button> button;
    engine::Delegate<void()> click;
  };
  std::vector<Key> keys_;
};

}  // namespace orvo::bus
