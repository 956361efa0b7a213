#pragma once
// Task 3, putting on work clothes: five steps, each opening the wardrobe on a group of garments; the
// child drags one onto the figure, which wears it; the right one earns the success sound and its own
// line and the next step, a wrong one the failure sound and its line, after which it comes off again.
// After the fifth right garment the closing line plays and the task records itself and moves on.
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "framework/kernel/EventComponent.h"
#include "subgames/tractor/shell/TaskPage.h"
#include "subgames/tractor/shell/TractorDragItem.h"
#include "subgames/tractor/shell/TractorEvents.h"

namespace orvo::tractor {

// A slot of the figure: the figure wearing each candidate garment of its step.
class PlayerEquipmentItem : public engine::Behaviour {
 public:
  static constexpr float kParticleSeconds = 2.0f;

  engine::Ref<engine::SceneObject> Error1;
  engine::Ref<engine::SceneObject> Error2;
  engine::Ref<engine::SceneObject> Error3;
  engine::Ref<engine::SceneObject> Correct;
  engine::Ref<engine::SceneObject> patSysObj;

  // Shows the look named `showName` alone ("Correct" also shows the particle for 2 s); any other name
  // leaves the figure bare.
  void ShowItem(const std::string& showName);
  void RestItem();
};

class EquipmentDragItem : public TractorDragItemOf<ReloadingMainBusyEvent> {
 public:
  engine::Ref<engine::SceneObject> Mask;
  std::vector<engine::Ref<engine::SceneObject>> TriggrtObj;

  bool IsRight() const;
  // Whether the piece touches its own slot of the figure.
  bool TouchesSlot() const;
  PlayerEquipmentItem* Slot() const;

  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;
  void OnTriggerExit2D(engine::physics::Collider2D* other) override;

 protected:
  void OnDropped() override;

 private:
  void SetImageAlpha(float alpha);
  engine::Routine Answer(bool right);
};

class Task3ReloadingPage : public TaskPage {
 public:
  static constexpr int kSteps = 5;
  static constexpr float kDoorClosedSeconds = 0.5f;

  Task3ReloadingPage() : TaskPage(3) {}

  int CurrentEquipmentIndex = 0;
  std::vector<engine::Ref<engine::SceneObject>> DoorsSprites;
  std::vector<engine::Ref<engine::SceneObject>> DragItems;
  std::vector<engine::Ref<PlayerEquipmentItem>> PlayerDragItems;

  bool OpenDoor() const { return openDoor; }
  void SetOpenDoor(bool open);

  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClose() override;
  void OnReloadingDragResponseEvent(OrvoFramework::EventHandlerBase& e);

  engine::Routine SetEquipmentIndex();
  engine::Routine AudioClipWaitEnd(float waitTime, bool right);

 private:
  static void PublishBusy(bool busy);
  void ShowGroup(int index);

  bool openDoor = false;
  OrvoFramework::EventObjectCallback response_;
};

}  // namespace orvo::tractor
