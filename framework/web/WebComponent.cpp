/*
 * Connects the component to the web manager in Awake and keeps the time-out in a field of its own,
 * which is handed over once the manager is there.
 */
#include "framework/web/WebComponent.h"

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/GameFrameworkException.h"

namespace OrvoFramework {

void WebComponent::Awake() {
  m_WebManager = AwakeService<IWebManager>("Web manager is invalid.");
  if (m_WebManager) m_WebManager->SetTimeout(m_Timeout);
}

// Raises until Awake has obtained a manager.
IWebManager& WebComponent::Module() const {
  if (!m_WebManager) throw GameFrameworkException("Web manager is invalid.");
  return *m_WebManager;
}

void WebComponent::SetTimeout(float seconds) {
  // Stored even without a manager, so a value set before Awake is applied by Awake.
  m_Timeout = seconds;
  if (m_WebManager) m_WebManager->SetTimeout(seconds);
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::WebComponent, "OrvoFramework.WebComponent") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<OrvoFramework::GameFrameworkComponent>();
  t.Field("m_Timeout", &OrvoFramework::WebComponent::m_Timeout);
}
