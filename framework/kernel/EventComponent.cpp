/*
 * Fetches the event module when the component awakes and guards each forwarded call against its
 * absence.
 */
#include "framework/kernel/EventComponent.h"

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/GameFrameworkException.h"

namespace OrvoFramework {

void EventComponent::Awake() { m_EventManager = AwakeService<IEventManager>("Event manager is invalid."); }

IEventManager& EventComponent::Module() const {
  // Operations called before Awake has set the pointer end here, whereas Manager() just returns
  // null.
  if (!m_EventManager) throw GameFrameworkException("Event manager is invalid.");
  return *m_EventManager;
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::EventComponent, "OrvoFramework.EventComponent") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<OrvoFramework::GameFrameworkComponent>();
}
