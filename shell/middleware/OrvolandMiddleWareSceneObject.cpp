/*
 * Keeps track of the one host in use and ties the sub-games' shell port to its lifetime. Awake
 * records the host and installs a port, and OnDestroy undoes both. Instance() falls back to a
 * scene search when none is held, until quitting ends the searches.
 */
#include "shell/middleware/OrvolandMiddleWareSceneObject.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "shell/middleware/MiddleWareShellPort.h"

namespace Dox44::PMiddleWare {

bool OrvolandMiddleWareSceneObject::IsQuiting = false;

engine::Ref<OrvolandMiddleWareSceneObject>& OrvolandMiddleWareSceneObject::Held() {
  static engine::Ref<OrvolandMiddleWareSceneObject> held;
  return held;
}

OrvolandMiddleWareSceneObject* OrvolandMiddleWareSceneObject::Instance() {
  auto& held = Held();
  if (held) return held.get();
  if (IsQuiting) return nullptr;
  // A found host is kept, so later calls skip the search. A failed search is repeated, and logged,
  // on each call.
  held = engine::SceneObject::FindObjectOfType<OrvolandMiddleWareSceneObject>();
  if (!held) engine::Log::Error("Problem during the creation of OrvolandMiddleWareSceneObject");
  return held.get();
}

bool OrvolandMiddleWareSceneObject::IsInited() { return static_cast<bool>(Held()); }

void OrvolandMiddleWareSceneObject::ResetForTests() {
  Held() = nullptr;
  IsQuiting = false;
}

void OrvolandMiddleWareSceneObject::Awake() {
  // The last host to wake becomes the held one.
  Held() = this;
  engine::Object::DontDestroyOnLoad(&object());
  // From now on the sub-games' shell calls reach this host.
  port_ = std::make_shared<MiddleWareShellPort>();
  orvo::kit::ShellPort::Install(port_);
}

void OrvolandMiddleWareSceneObject::OnDestroy() {
  // Clears the slot only if it still names this host, so that destroying an older one does not
  // drop its successor.
  if (Held().get() == this) Held() = nullptr;
  if (port_) orvo::kit::ShellPort::Uninstall(port_.get());
  port_.reset();
}

void OrvolandMiddleWareSceneObject::OnApplicationQuit() {
  Held() = nullptr;
  // Without the flag, the next Instance() call would search again and could pick up a host that is
  // being torn down.
  IsQuiting = true;
}

}  // namespace Dox44::PMiddleWare

ENGINE_REGISTER_TYPE(Dox44::PMiddleWare::OrvolandMiddleWareSceneObject, "Dox44.PMiddleWare.OrvolandMiddleWareSceneObject") {
  t.Base<engine::Behaviour>();
  t.Field("DummyAD", &Dox44::PMiddleWare::OrvolandMiddleWareSceneObject::DummyAD);
}
