#pragma once
// The scene's event system object. The work is done by the runtime's UISystem, which exists whether or
// not a scene has this component; the component lets content set the drag threshold and gives the
// familiar `EventSystem::current()` access.
#include "engine/core/Component.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

class EventSystem : public Behaviour {
 public:
  int pixelDragThreshold = static_cast<int>(UISystem::kDefaultDragThreshold);
  bool sendNavigationEvents = true;

  // The running runtime's event system (null outside a runtime).
  static UISystem* current() { return UISystem::Current(); }

  void OnEnable() override;
};

}  // namespace engine::ui
