/*
 * Connects a scene component to an AnimatorStateMachine that is built lazily from the controller
 * field. Parameter calls, Play, queries and Animate reach it through machine(), which rebuilds it
 * when the field holds another asset. Calls that change something go through Need and log a
 * warning without a controller, while queries quietly return a zero value. Animate passes binder_
 * to the machine as both property sink and event sink.
 */
#include "engine/anim/Animator.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"

namespace engine::anim {

// Builds the new machine right away instead of on the next call.
void Animator::SetController(std::shared_ptr<AnimatorControllerAsset> asset) {
  controller = std::move(asset);
  machine();
}

bool Animator::hasController() const { return controller && controller->controller; }

AnimatorStateMachine* Animator::machine() {
  // Compares the asset pointer, not its contents, so a change inside the same asset does not
  // rebuild. built_ shares ownership, which keeps the old asset's address from being reused by a
  // new one and mistaken for it. A rebuild drops the old machine's parameter values and current
  // states.
  if (controller != built_) {
    built_ = controller;
    machine_.reset();
    if (controller && controller->controller)
      machine_ = std::make_unique<AnimatorStateMachine>(controller->controller, controller->clips);
    binder_.SetRoot(sceneObject());
  }
  return machine_.get();
}

AnimatorStateMachine* Animator::Need(const char* what) {
  AnimatorStateMachine* m = machine();
  if (!m) Log::Warning(std::string("Animator on '") + objectName() + "': " + what + " without a controller");
  return m;
}

void Animator::SetTrigger(std::string_view name) {
  if (auto* m = Need("SetTrigger")) m->SetTrigger(name);
}
void Animator::SetTrigger(int nameHash) {
  if (auto* m = Need("SetTrigger")) m->SetTrigger(nameHash);
}
void Animator::ResetTrigger(std::string_view name) {
  if (auto* m = Need("ResetTrigger")) m->ResetTrigger(name);
}
void Animator::ResetTrigger(int nameHash) {
  if (auto* m = Need("ResetTrigger")) m->ResetTrigger(nameHash);
}
void Animator::SetBool(std::string_view name, bool value) {
  if (auto* m = Need("SetBool")) m->SetBool(name, value);
}
void Animator::SetBool(int nameHash, bool value) {
  if (auto* m = Need("SetBool")) m->SetBool(nameHash, value);
}
void Animator::SetInteger(std::string_view name, int value) {
  if (auto* m = Need("SetInteger")) m->SetInteger(name, value);
}
void Animator::SetInteger(int nameHash, int value) {
  if (auto* m = Need("SetInteger")) m->SetInteger(nameHash, value);
}
void Animator::SetFloat(std::string_view name, float value) {
  if (auto* m = Need("SetFloat")) m->SetFloat(name, value);
}
void Animator::SetFloat(int nameHash, float value) {
  if (auto* m = Need("SetFloat")) m->SetFloat(nameHash, value);
}
// Uses machine() rather than Need, so polling without a controller logs nothing.
bool Animator::GetBool(std::string_view name) {
  auto* m = machine();
  return m && m->GetBool(name);
}
int Animator::GetInteger(std::string_view name) {
  auto* m = machine();
  return m ? m->GetInteger(name) : 0;
}
float Animator::GetFloat(std::string_view name) {
  auto* m = machine();
  return m ? m->GetFloat(name) : 0.0f;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  if (auto* m = Need("Play")) m->Play(stateName, layer, normalizedTime);
}
void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
  if (auto* m = Need("Play")) m->Play(stateNameHash, layer, normalizedTime);
}

void Animator::Rebind() {
  // Runs even without a controller, and before the machine returns to its default states.
  binder_.SetRoot(sceneObject());
  if (auto* m = machine()) m->Rebind();
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
  auto* m = machine();
  return m ? m->GetCurrentAnimatorStateInfo(layer) : AnimatorStateInfo{};
}

bool Animator::HasState(int layer, int stateNameHash) {
  auto* m = machine();
  return m && m->HasState(layer, stateNameHash);
}

int Animator::layerCount() {
  auto* m = machine();
  return m ? m->layerCount() : 0;
}

void Animator::BoundSetTrigger(std::string name) { SetTrigger(std::string_view(name)); }
void Animator::BoundResetTrigger(std::string name) { ResetTrigger(std::string_view(name)); }
// Uses Play's default layer and time, so a state that is already current continues instead of
// restarting.
void Animator::BoundPlay(std::string state) { Play(std::string_view(state)); }

void Animator::Animate(float dt) {
  AnimatorStateMachine* m = machine();
  if (!m) return;
  // Copied on every frame because speed is a plain field that may change at any time, and a
  // rebuilt machine starts at 1.
  m->speed = speed;
  m->Update(dt, &binder_, &binder_);
}

ENGINE_REGISTER_TYPE(AnimatedBehaviour, "AnimatedBehaviour") {
  t.Base<Behaviour>();
  t.Field("unscaledTime", &AnimatedBehaviour::unscaledTime);
}

ENGINE_REGISTER_TYPE(Animator, "Animator") {
  t.Base<AnimatedBehaviour>();
  // Registered as a bare member, so a write here bypasses SetController; machine() notices the new
  // asset on its next call.
  t.Field("controller", &Animator::controller);
  t.Field("runtimeAnimatorController", &Animator::controller);  // the name some content uses
  t.Field("speed", &Animator::speed);
  t.Method("SetTrigger", &Animator::BoundSetTrigger);
  t.Method("ResetTrigger", &Animator::BoundResetTrigger);
  t.Method("Play", &Animator::BoundPlay);
  t.Method("Rebind", &Animator::Rebind);
}

}  // namespace engine::anim
