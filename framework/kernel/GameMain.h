#pragma once
// Static access to the most used framework components. Each call looks the component up in the
// component registry: nothing is cached, so after a scene change the new scene's component is returned.
#include "framework/kernel/EventComponent.h"
#include "framework/kernel/GameComponentEntry.h"
#include "framework/kernel/GlobalControlComponent.h"
#include "framework/pages/UIComponent.h"
#include "framework/sound/SoundComponent.h"

namespace OrvoFramework {

class GameMain {
 public:
  // The registered data-model component, or null.
  static GlobalControlComponent* DataModel() { return GameComponentEntry::GetComponent<GlobalControlComponent>(); }
  // The registered event component, or null.
  static EventComponent* Event() { return GameComponentEntry::GetComponent<EventComponent>(); }
  // The registered sound component, or null.
  static SoundComponent* Audio() { return GameComponentEntry::GetComponent<SoundComponent>(); }
  // The registered page component, or null.
  static UIComponent* UI() { return GameComponentEntry::GetComponent<UIComponent>(); }
};

}  // namespace OrvoFramework
