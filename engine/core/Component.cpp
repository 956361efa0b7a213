/*
 * Connects components to their owner object and behaviours to the current runtime. Enabling or
 * disabling updates the flag and the runtime's mirror of it before any hook runs, while routines
 * and delayed calls are forwarded to the runtime with the behaviour as their owner. Those forwards
 * need a current runtime.
 */
#include "engine/core/Component.h"

#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

Component::Component() = default;
Component::~Component() { SceneObject::NoteStructureChange(); }

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::objectName() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }

bool Component::isActiveAndEnabled() const {
  // The owner is tested first because a component without one has no hierarchy to ask; one waiting
  // to be destroyed already counts as inactive.
  return owner_ && owner_->activeInHierarchy() && IsEnabledFlag() && !IsDestroyPending();
}

Behaviour::Behaviour() = default;
Behaviour::~Behaviour() = default;

// The table a behaviour holds until its concrete type is declared. Every hook bit is set, so no
// frame pass skips an override it cannot know about.
const FrameCalls* Behaviour::VirtualFrameCalls() {
  static constexpr FrameCalls calls{[](Behaviour& b) { b.Update(); }, [](Behaviour& b) { b.LateUpdate(); },
                                    [](Behaviour& b) { b.FixedUpdate(); }, kAllFrameHooks, kAllFrameHooks};
  return &calls;
}

void Behaviour::SyncUpdateEntry() {
  // A negative slot means there is no entry to update. The runtime is looked up with TryCurrent
  // because flags may change while none exists.
  if (updateSlot_ < 0) return;
  if (Runtime* rt = Runtime::TryCurrent()) rt->SyncUpdateEntry(this);
}

void Behaviour::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  SceneObject::NoteStructureChange();
  SyncUpdateEntry();
  SceneObject* o = sceneObject();
  // Under an inactive object only the flag and its mirror change; no hook runs from here.
  if (!o || !o->activeInHierarchy()) return;
  if (value) {
    o->ActivateComponent(this);
  } else if (enableState_) {
    // OnDisable runs only to match an earlier OnEnable. Clearing the mark before the call keeps a
    // nested toggle from running it twice for the same OnEnable.
    enableState_ = false;
    Runtime::SafeCall(this, "OnDisable", [&] { OnDisable(); });
  }
}

Routine Behaviour::StartAsRoutine() { return Routine(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  return Runtime::Current().scheduler().Start(this, std::move(routine));
}
void Behaviour::StopRoutine(const RoutineHandle& handle) { Runtime::Current().scheduler().Stop(handle); }
void Behaviour::StopAllRoutines() { Runtime::Current().scheduler().StopOwnedBy(this); }

void Behaviour::Invoke(const std::string& method, float seconds) {
  // The zero is the repeat rate, making this a single call; with no callable passed, the method is
  // identified by name.
  Runtime::Current().AddDelayedCall(this, method, seconds, 0, nullptr);
}
void Behaviour::InvokeRepeating(const std::string& method, float seconds, float repeatRate) {
  Runtime::Current().AddDelayedCall(this, method, seconds, repeatRate, nullptr);
}
void Behaviour::InvokeLater(float seconds, std::function<void()> fn) {
  Runtime::Current().AddDelayedCall(this, "", seconds, 0, std::move(fn));
}
// A null pointer means no name filter, so calls go whatever their method; the overload below
// passes a name to narrow it.
void Behaviour::CancelInvoke() { Runtime::Current().CancelDelayedCalls(this, nullptr); }
void Behaviour::CancelInvoke(const std::string& method) { Runtime::Current().CancelDelayedCalls(this, &method); }
bool Behaviour::IsInvoking(const std::string& method) const {
  return Runtime::Current().HasDelayedCall(this, method);
}

// Both types are registered as abstract, with Component as the base of Behaviour.
ENGINE_REGISTER_TYPE(Component, "Engine.Component") { t.Abstract(); }
ENGINE_REGISTER_TYPE(Behaviour, "Engine.Behaviour") { t.Base<Component>().Abstract(); }

}  // namespace engine
