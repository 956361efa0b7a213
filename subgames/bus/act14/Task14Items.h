#pragma once
// Act 14's scenes: the clock at nine o'clock with the cab's clock light going out, and a row of clock
// faces whose gap the child fills with the one face that continues the pattern.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "subgames/bus/shell/BusDragItem.h"
#include "subgames/bus/shell/BusEvents.h"
#include "subgames/bus/shell/EventListeners.h"
#include "subgames/bus/shell/TaskNodeBase.h"

namespace orvo::kit {
class SkeletonControl;
}  // namespace orvo::kit

namespace orvo::bus {

class Task14Game1 : public TaskNodeBase {
 public:
  static constexpr float kLightSeconds = 3.0f;
  static constexpr float kEndSeconds = 2.0f;

  engine::Ref<engine::SceneObject> ClockLight;
  // The clock light of the cab view beside this scene, taken when the scene starts (null without one).
  engine::Ref<engine::SceneObject> NumLight;

  void StartGame() override;

 private:
  engine::Routine IEStart();
};

// A gap in the row of faces; what it shows once the right face is placed on it.
class Task14Game2ResponseItem : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::SceneObject>> SuccObj;
};

// A candidate face. Once the right one is placed no candidate moves again: the flag is one for all.
class Task14Game2DragItem : public BusDragItem<Task14Game2ResponseItem, Task14Game2BusyEvent> {
 public:
  static inline bool IsSucc = false;

  bool Correct = false;
  std::vector<engine::Ref<Task14Game2ResponseItem>> Posobjs;
  engine::Ref<engine::anim::Animator> errorAnimator;

  void Start() override;

 protected:
  bool Placed() const override { return IsSucc; }
  void OnDropped() override;
};

class Task14Game2 : public TaskNodeBase {
 public:
  engine::Ref<engine::SceneObject> guideDragObj;
  engine::Ref<kit::SkeletonControl> SmallBoomStarSkeletonControl;
  int _count = 0;

  void Start() override;
  void OnDestroy() override { listeners_.RemoveAll(); }
  void StartGame() override;

  void OnTask14Game2DragResultEvent(OrvoFramework::EventHandlerBase& event);

 private:
  engine::Routine IEStart();
  engine::Routine Closing();
  EventListeners listeners_;
};

}  // namespace orvo::bus
