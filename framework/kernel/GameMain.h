#pragma once
// Static access to the most used framework components. Each call looks the component up in the
// component registry: nothing is cached, so after a scene change the new scene's component is returned.
// (The sound and page components join here with their modules.)
#include "framework/kernel/EventComponent.h"
#include "framework/kernel/GameComponentEntry.h"
#include "framework/kernel/GlobalControlComponent.h"

namespace OrvoFramework {

class GameMain {
 public:
  // The registered data-model component, or null.
  static GlobalControlComponent* DataModel() { return GameComponentEntry::GetComponent<GlobalControlComponent>(); }
  // The registered event component, or null.
  static EventComponent* Event() { return GameComponentEntry::GetComponent<EventComponent>(); }
};

}  // namespace OrvoFramework
