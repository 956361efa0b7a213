/*
 * Fetches the FSM module when the component wakes and guards the calls forwarded to it.
 */
#include "framework/fsm/FsmComponent.h"

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"

namespace OrvoFramework {

void FsmComponent::Awake() { m_FsmManager = AwakeService<IFsmManager>("Fsm manager is invalid."); }

// The pointer is null until Awake has run, so an earlier call throws too.
IFsmManager& FsmComponent::Module() const {
  if (!m_FsmManager) throw GameFrameworkException("Fsm manager is invalid.");
  return *m_FsmManager;
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::FsmComponent, "OrvoFramework.FsmComponent") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<OrvoFramework::GameFrameworkComponent>();
}
