#include "shell/middleware/OrvolandMiddleWareSceneObject.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"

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
  Held() = this;
  engine::Object::DontDestroyOnLoad(&object());
}

void OrvolandMiddleWareSceneObject::OnDestroy() {
  if (Held().get() == this) Held() = nullptr;
}

void OrvolandMiddleWareSceneObject::OnApplicationQuit() {
  Held() = nullptr;
  IsQuiting = true;
}

}  // namespace Dox44::PMiddleWare

ENGINE_REGISTER_TYPE(Dox44::PMiddleWare::OrvolandMiddleWareSceneObject, "Dox44.PMiddleWare.OrvolandMiddleWareSceneObject") {
  t.Base<engine::Behaviour>();
  t.Field("DummyAD", &Dox44::PMiddleWare::OrvolandMiddleWareSceneObject::DummyAD);
}
