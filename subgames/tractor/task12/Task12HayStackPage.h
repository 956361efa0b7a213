#pragma once
// Task 12, loading the hay bales biggest first: four bales lie on the page, each with its own place on
// the trailer. The page announces the number of the bale expected next; a bale dropped on its own place
// in its turn is placed, with praise; out of turn, on another bale's place or on no place it is refused
// with a word of correction and a surprised sound, and goes back. After the fourth the closing line plays
// and the task records itself and moves on. A pointing hand shows how to drag after 10 s without a touch.
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/kernel/EventComponent.h"
#include "subgames/tractor/shell/TaskPage.h"
#include "subgames/tractor/shell/TractorDragItem.h"
#include "subgames/tractor/shell/TractorEvents.h"

namespace orvo::tractor {

// A bale's place on the trailer: its guide line shows while a bale is dragged until it holds its bale.
class Task12ResponseItem : public engine::Behaviour {
 public:
  static constexpr float kSparkleSeconds = 2.0f;

  engine::Ref<engine::SceneObject> Icon;
  engine::Ref<engine::SceneObject> Line;
  engine::Ref<engine::SceneObject> ParSystem;
  bool Succ = false;

  void Start() override;
  void ShowLine();
  void HideLine();
  void ShowIcon();
  void SetSucc() { Succ = true; }
};

class Task12StackDragItem : public TractorDragItemOf<HayStackBusyEvent>, public engine::physics::ITriggerStay2D {
 public:
  engine::Ref<Task12ResponseItem> TriggerObj;
  engine::Ref<engine::ui::CanvasGroup> Group;
  int CurrentID = 0;
  int ThisID = 0;

  void Awake() override;
  void OnDestroy() override;
  void SetCanvasGroupAlpha(float alpha);
  // Placed: touching a place, in its turn, and the place is its own.
  bool Fits() const;

  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;
  void OnTriggerStay2D(engine::physics::Collider2D* other) override;
  void OnTriggerExit2D(engine::physics::Collider2D* other) override;

 protected:
  void OnDragBegun() override;
  void OnDragStepped() override;
  void OnDropped() override;

 private:
  void Touch(engine::physics::Collider2D* other);
  void OnChangeID(OrvoFramework::EventHandlerBase& e);
  engine::Routine Answer(bool placed);
  OrvoFramework::EventObjectCallback changeID_;
};

class Task12HayStackPage : public TaskPage {
 public:
  static constexpr float kHintWait = 10.0f;
  static constexpr float kHandSeconds = 1.0f;
  static constexpr int kBales = 4;

  Task12HayStackPage() : TaskPage(12) {}

  std::vector<engine::Ref<Task12ResponseItem>> ResponseItems;
  engine::RoutineHandle cortinue;
  int CurrentID = 0;

  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnUpdate() override;
  void OnClose() override;

  void ReStartCheckHand();
  void AddCurrentID();

  engine::Routine StartScene();

 private:
  engine::Routine CheckHand();
  engine::Routine Outcome(float awaitTime, bool placed);
  void OnTask12DragEvent(OrvoFramework::EventHandlerBase& e);

  OrvoFramework::EventObjectCallback drag_;
  bool listening_ = false;
};

}  // namespace orvo::tractor
