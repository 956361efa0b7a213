/*
 * Ties scene objects to the app object: one component creates it on Awake, another tells it on
 * Start that the basic object is loaded. The developer tools are hidden at that point and can be
 * switched by a static command, which has to search for the component first.
 */
#include "services/app/AppComponents.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "services/app/App.h"

namespace orvo::services {

void AppStarter::Awake() { App::Instance(); }

void BasicComponent::Start() {
  engine::Object::DontDestroyOnLoad(&object());
  App::Instance().IsBasicComponentLoaded = true;
  if (_debugObject) _debugObject->SetActive(false);
}

bool BasicComponent::CommandOpenDevConsole(bool isOpen) {
  auto* basic = engine::SceneObject::FindObjectOfType<BasicComponent>(true);
  if (!basic) {
    engine::Log::Error("CommandOpenDevConsole: no BasicComponent is loaded");
    return false;
  }
  // A component without a debug object still yields true: the result tells only whether a
  // component was found.
  if (basic->_debugObject) basic->_debugObject->SetActive(isOpen);
  return true;
}

}  // namespace orvo::services

ENGINE_REGISTER_TYPE(orvo::services::AppStarter, "AppStarter") { t.Base<engine::Behaviour>(); }
ENGINE_REGISTER_TYPE(orvo::services::BasicComponent, "BasicComponent") {
  t.Base<engine::Behaviour>();
  t.Field("_debugObject", &orvo::services::BasicComponent::_debugObject);
}
ENGINE_REGISTER_TYPE(orvo::services::BasicCheck, "BasicCheck") { t.Base<engine::Behaviour>(); }
