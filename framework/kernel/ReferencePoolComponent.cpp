/*
 * Turns the scene's strict-check setting into the process-wide flag of the reference pool. Start
 * maps the setting to a bool and passes it through the setter. The component keeps no copy, so its
 * getter shows what the pool holds now, even after other code has changed it.
 */
#include "framework/kernel/ReferencePoolComponent.h"

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/ReferencePool.h"

namespace OrvoFramework {

ReferencePoolComponent::ReferencePoolComponent() { SetAutoRegister(false); }

// The flag is cleared again ahead of the base call, so the base Awake runs with it off.
void ReferencePoolComponent::Awake() {
  SetAutoRegister(false);
  GameFrameworkComponent::Awake();
}

void ReferencePoolComponent::Start() { SetEnableStrictCheck(StrictCheckFor(m_EnableStrictCheck)); }

// With no default label, a compiler can warn about an enumerator that has no case; a stored value
// such as 7 leaves the switch and gives false.
bool ReferencePoolComponent::StrictCheckFor(ReferenceStrictCheckType setting) {
  switch (setting) {
    case ReferenceStrictCheckType::AlwaysEnable: return true;
#ifdef NDEBUG
    case ReferenceStrictCheckType::OnlyEnableWhenDevelopment: return false;
#else
    case ReferenceStrictCheckType::OnlyEnableWhenDevelopment: return true;
#endif
    case ReferenceStrictCheckType::OnlyEnableInEditor: return false;
    case ReferenceStrictCheckType::AlwaysDisable: return false;
  }
  return false;  // any other value
}

bool ReferencePoolComponent::EnableStrictCheck() const { return ReferencePool::EnableStrictCheck(); }

void ReferencePoolComponent::SetEnableStrictCheck(bool value) {
  ReferencePool::SetEnableStrictCheck(value);
  if (value) Log::Info("Strict checking is enabled for the Reference Pool. It will drastically affect the performance.");
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::ReferencePoolComponent, "OrvoFramework.ReferencePoolComponent") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<OrvoFramework::GameFrameworkComponent>();
  t.Field("m_EnableStrictCheck", &OrvoFramework::ReferencePoolComponent::m_EnableStrictCheck);
}
