/*
 * Connects a scene's settings component to the settings module and its helper. Awake must run
 * before Start, because it fetches the manager and installs the helper that Start's load goes
 * through. If the manager is missing, both methods return quietly, while the forwarding calls of
 * the header raise through Module().
 */
#include "framework/settings/SettingComponent.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/GameFrameworkException.h"
#include "framework/kernel/Helper.h"
#include "framework/kernel/Log.h"

namespace OrvoFramework {

void SettingComponent::Awake() {
  m_SettingManager = AwakeService<ISettingManager>("Setting manager is invalid.");
  if (!m_SettingManager) return;
  // The type name and the scene's custom helper are both handed over; CreateHelper picks between
  // them.
  SettingHelperBase* helper =
      Helper::CreateHelper<SettingHelperBase>(m_SettingHelperTypeName, m_CustomSettingHelper.get());
  if (helper == nullptr) {
    Log::Error("Can not create setting helper.");
    return;
  }
  engine::SceneObject* host = helper->sceneObject();
  // The helper is itself a component, so naming and parenting go through the scene object that
  // carries it.
  host->SetName("SettingHelper");
  host->SetParent(sceneObject(), false);
  host->transform().SetLocalScale({1, 1, 1});
  m_SettingManager->SetSettingHelper(helper);
}

void SettingComponent::Start() {
  if (!m_SettingManager) return;
  if (!m_SettingManager->Load()) Log::Error("Load settings failure.");
}

ISettingManager& SettingComponent::Module() const {
  // Turns a missing manager into an exception, so the forwarding methods can dereference the
  // result without a test of their own.
  if (!m_SettingManager) throw GameFrameworkException("Setting manager is invalid.");
  return *m_SettingManager;
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::SettingComponent, "OrvoFramework.SettingComponent") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<OrvoFramework::GameFrameworkComponent>();
  // The registered names are string literals, so renaming a member does not rename its field here.
  t.Field("m_SettingHelperTypeName", &OrvoFramework::SettingComponent::m_SettingHelperTypeName);
  t.Field("m_CustomSettingHelper", &OrvoFramework::SettingComponent::m_CustomSettingHelper);
}
