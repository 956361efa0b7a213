#pragma once
// Act 6, putting on the work uniform: the wardrobe offers four pieces of clothing at a time; the right one
// dragged onto the driver stays on and the wardrobe closes and opens on the next set, a wrong one is tried
// on, named and taken off again. The fourth right piece ends the act.
#include <vector>

#include "engine/core/Routine.h"
#include "subgames/bus/act6/Task6Items.h"
#include "subgames/bus/shell/BusTaskPage.h"

namespace orvo::bus {

class Task6Page : public BusTaskPage {
 public:
  static constexpr int kStages = 4;
  static constexpr float kClosedSeconds = 0.5f;

  Task6Page() : BusTaskPage(6) {}

  int CurrentEquipmentIndex = 0;
  std::vector<engine::Ref<engine::SceneObject>> DoorsSprites;  // open, closed
  std::vector<engine::Ref<engine::SceneObject>> DragItems;     // one group per stage
  std::vector<engine::Ref<Task6ResponseItem>> Task6ResponseItems;

  bool OpenDoor() const { return openDoor_; }
  void SetOpenDoor(bool open);

  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnTask6DragResponseEvent(OrvoFramework::EventHandlerBase& event);
  // The piece of that name in the stage's group, or null.
  Task6DragItem* Piece(int stage, const char* name) const;

 private:
  engine::Routine SetEquipmentIndex();
  engine::Routine Intro();
  engine::Routine AudioClipWaitEnd(float waitTime, bool right);

  bool openDoor_ = true;
};

}  // namespace orvo::bus
