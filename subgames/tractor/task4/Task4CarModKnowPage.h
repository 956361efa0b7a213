#pragma once
// Task 4, assembling the tractor: seven parts lie beside the tractor's outline; a part dropped on the
// slot of its own name vanishes from the tray and shows on the outline with a sparkle and the success
// sound, anywhere else it plays the failure sound. The seventh fitted part brings the closing line, the
// finishing picture and a magic chime, and the task records itself and moves on.
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/kernel/EventComponent.h"
#include "subgames/tractor/shell/TaskPage.h"
#include "subgames/tractor/shell/TractorDragItem.h"
#include "subgames/tractor/shell/TractorEvents.h"

namespace orvo::tractor {

// A slot of the tractor's outline; its object name names the part it takes.
class Task4CarEquipmentItem : public engine::Behaviour {
 public:
  static constexpr float kParticleSeconds = 2.0f;

  engine::Ref<engine::SceneObject> Icon;
  engine::Ref<engine::SceneObject> patSysObj;

  void Start() override;
  // The fitted look: the part's picture instead of the outline, with a 2-s sparkle.
  void ShowItem();
  void HideItem();
  bool Fitted() const;

 private:
  engine::SceneObject* IconObject();
  void SetOutline(bool shown);
};

class Task4EquipmentDragItem : public TractorDragItemOf<SelectModMainBusyEvent>,
                               public engine::physics::ITriggerStay2D {
 public:
  std::vector<engine::Ref<Task4CarEquipmentItem>> TriggerObjs;
  engine::Ref<engine::ui::CanvasGroup> Group;
  engine::Ref<engine::SceneObject> Selected;
  engine::Vec3 IconScale{1.2f, 1.2f, 1.2f};

  void Awake() override;
  // The slot touched last of those bearing this piece's name; null when none.
  Task4CarEquipmentItem* CheckEquals() const;
  void SetCanvasGroupAlpha(float alpha);

  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;
  void OnTriggerStay2D(engine::physics::Collider2D* other) override;
  void OnTriggerExit2D(engine::physics::Collider2D* other) override;

 protected:
  void OnDragBegun() override;
  void OnDragStepped() override;
  void OnDropped() override;

 private:
  void Touch(engine::physics::Collider2D* other);
  engine::Routine Answer(bool right);
};

class Task4CarModKnowPage : public TaskPage {
 public:
  static constexpr int kParts = 7;
  static constexpr float kEndShownAfterLine = 3.0f;

  Task4CarModKnowPage() : TaskPage(4) {}

  std::vector<engine::Ref<Task4CarEquipmentItem>> CarItems;
  std::vector<engine::Ref<Task4EquipmentDragItem>> DragItems;
  int CurrentCount = 0;

  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClose() override;
  void OnSelectModDragResponseEvent(OrvoFramework::EventHandlerBase& e);

  engine::Routine InitTaskProcedure(OrvoFramework::GameUtility::AudioClipPtr clip);
  engine::Routine AudioClipWaitEnd(float waitTime, bool right);

 private:
  engine::Routine Opening();
  OrvoFramework::EventObjectCallback response_;
  bool listening_ = false;
};

}  // namespace orvo::tractor
