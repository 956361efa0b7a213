#pragma once
// Act 6's pieces: a place on the driver that shows the piece being worn (and a short effect for the right
// one), and a piece of clothing in the wardrobe that is dragged onto its place and tried on.
#include <string>

#include "engine/core/Component.h"
#include "subgames/bus/shell/BusDragItem.h"
#include "subgames/bus/shell/BusEvents.h"

namespace engine::ui {
class Image;
}  // namespace engine::ui

namespace orvo::kit {
class SkeletonControl;
}  // namespace orvo::kit

namespace orvo::bus {

class Task6ResponseItem : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> Error1;
  engine::Ref<engine::SceneObject> Error2;
  engine::Ref<engine::SceneObject> Error3;
  engine::Ref<engine::SceneObject> Correct;
  engine::Ref<kit::SkeletonControl> patSysObj;

  // Shows the driver wearing the piece of that name ("Correct" also plays the effect).
  void ShowItem(const std::string& showName);
  void RestItem();
  // The name of the piece now worn, or "".
  std::string Worn() const;
};

class Task6DragItem : public BusDragItem<Task6ResponseItem, Task6DragBusyEvent> {
 public:
  static constexpr const char* kRightName = "Correct";

  engine::Ref<engine::SceneObject> Mask;  // may be absent
  std::string Clip;

  // Shows the piece in the wardrobe (alpha 1) or hides it while worn (alpha 0).
  void SetShown(bool shown);
  bool Shown() const;

 protected:
  // Only the piece's own place counts, by its name.
  bool Counts(const Task6ResponseItem& place) const override;
  bool KeepsStay() const override { return false; }
  void OnDropped() override;

 private:
  void ShowMask(bool shown);
  engine::ui::Image* Picture() const;
};

}  // namespace orvo::bus
