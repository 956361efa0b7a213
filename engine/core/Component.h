#pragma once
// Components live on one scene object. `Behaviour` adds the enabled flag, the per-frame hooks,
// routines and delayed calls.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class Routine;
class RoutineHandle;
class Runtime;

class Component : public Object {
 public:
  Component();
  ~Component() override;

  SceneObject* sceneObject() const { return owner_; }
  // Shorthand used everywhere: the owner object (never null for a live component).
  SceneObject& object() const { return *owner_; }
  Transform& transform() const;
  const std::string& objectName() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const { return tag() == t; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Plain components are always enabled; behaviours override.
  virtual bool IsEnabledFlag() const { return true; }
  // Enabled and on an object active in hierarchy.
  bool isActiveAndEnabled() const;

  bool HasAwoken() const { return awoken_; }

  // Hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Called after the owner's transform (or a parent's) changed parent.
  virtual void OnTransformParentChanged() {}

 protected:
  // Clone support: called on the copy after its fields were copied from `original`.
  virtual void OnCloned(const Component& /*original*/) {}

 private:
  friend class SceneObject;
  friend class Runtime;
  friend class TemplateBuilder;
  friend class CloneBuilder;
  friend class Behaviour;
  SceneObject* owner_ = nullptr;
  bool awoken_ = false;
  bool enableState_ = false;  // OnEnable ran and OnDisable did not yet
};

class Behaviour;

// A behaviour type's frame hooks as plain functions. Where the concrete type is known and its hook is
// public, the function calls that override directly, so a frame pass reaches it without reading the
// behaviour's vtable pointer (an empty hook then touches no memory of the behaviour at all); otherwise it
// makes the virtual call, and `virtualHooks` says so.
struct FrameCalls {
  void (*update)(Behaviour&);
  void (*lateUpdate)(Behaviour&);
  void (*fixedUpdate)(Behaviour&);
  uint8_t hooks;  // the ones the type overrides (Behaviour::FrameHook bits)
  uint8_t virtualHooks;
};

class Behaviour : public Component {
 public:
  Behaviour();
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool IsEnabledFlag() const final { return enabled_; }

  // The per-frame hooks a behaviour's type overrides. The runtime calls a hook only on behaviours whose
  // type has it, so the frame passes skip the rest without touching them. Known where the concrete type
  // is (AddComponent<T>, the catalogue's factory); every hook is assumed otherwise.
  enum FrameHook : uint8_t { kUpdateHook = 1, kLateUpdateHook = 2, kFixedUpdateHook = 4, kAllFrameHooks = 7 };
  template <class T>
  static constexpr uint8_t FrameHooksOf();
  template <class T>
  static const FrameCalls* FrameCallsOf();
  static const FrameCalls* VirtualFrameCalls();
  template <class T>
  static void DeclareFrameHooks(Component& component);

  virtual void Start() {}
  // A Start that runs as a routine: started right after Start().
  virtual Routine StartAsRoutine();
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

  // Routines: the first step runs inside this call.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Delayed calls of a bindable method, by name. They end with the component.
  void Invoke(const std::string& method, float seconds);
  void InvokeRepeating(const std::string& method, float seconds, float repeatRate);
  void CancelInvoke();
  void CancelInvoke(const std::string& method);
  bool IsInvoking(const std::string& method) const;
  // Delayed call of a plain callable, owned by this component.
  void InvokeLater(float seconds, std::function<void()> fn);

  bool HasStarted() const { return started_; }

 private:
  friend class Runtime;
  friend class SceneObject;
  friend class TemplateBuilder;
  friend class CloneBuilder;
  // Tells the runtime that a flag its update list mirrors changed.
  void SyncUpdateEntry();
  bool enabled_ = true;
  bool started_ = false;
  bool everEligible_ = false;
  const FrameCalls* frameCalls_ = VirtualFrameCalls();
  int updateSlot_ = -1;
  // Where this behaviour waits for Start: its index in the runtime's pending list, or in the list the
  // start pass is walking (until the pass reaches it). Checked against the list before use.
  int startSlot_ = -1;
};

namespace detail {
// True unless `&T::hook` names Behaviour's own (empty) hook. An overload set or a hook the type hides
// counts as overridden, which only costs a call.
#define ENGINE_DETAIL_OVERRIDES(hook)                                                          \
  template <class T>                                                                           \
  constexpr bool Overrides##hook() {                                                           \
    if constexpr (requires { &T::hook; })                                                      \
      return !std::is_same_v<decltype(&T::hook), void (Behaviour::*)()>;                       \
    else                                                                                       \
      return true;                                                                             \
  }
ENGINE_DETAIL_OVERRIDES(Update)
ENGINE_DETAIL_OVERRIDES(LateUpdate)
ENGINE_DETAIL_OVERRIDES(FixedUpdate)
#undef ENGINE_DETAIL_OVERRIDES
}  // namespace detail

template <class T>
constexpr uint8_t Behaviour::FrameHooksOf() {
  if constexpr (!std::is_base_of_v<Behaviour, T>) {
    return 0;
  } else {
    return static_cast<uint8_t>((detail::OverridesUpdate<T>() ? kUpdateHook : 0) |
                                (detail::OverridesLateUpdate<T>() ? kLateUpdateHook : 0) |
                                (detail::OverridesFixedUpdate<T>() ? kFixedUpdateHook : 0));
  }
}

namespace detail {
// The direct call of T's own hook where it is reachable from here, the virtual call otherwise.
#define ENGINE_DETAIL_HOOK_CALL(hook)                                                         \
  template <class T>                                                                          \
  constexpr bool Direct##hook() {                                                             \
    return requires(T& t) { t.T::hook(); };                                                   \
  }                                                                                           \
  template <class T>                                                                          \
  void Call##hook(Behaviour& b) {                                                             \
    if constexpr (Direct##hook<T>())                                                          \
      static_cast<T&>(b).T::hook();                                                           \
    else                                                                                      \
      b.hook();                                                                               \
  }
ENGINE_DETAIL_HOOK_CALL(Update)
ENGINE_DETAIL_HOOK_CALL(LateUpdate)
ENGINE_DETAIL_HOOK_CALL(FixedUpdate)
#undef ENGINE_DETAIL_HOOK_CALL

template <class T>
inline constexpr FrameCalls kFrameCalls{
    &CallUpdate<T>, &CallLateUpdate<T>, &CallFixedUpdate<T>, Behaviour::FrameHooksOf<T>(),
    static_cast<uint8_t>((DirectUpdate<T>() ? 0 : Behaviour::kUpdateHook) |
                         (DirectLateUpdate<T>() ? 0 : Behaviour::kLateUpdateHook) |
                         (DirectFixedUpdate<T>() ? 0 : Behaviour::kFixedUpdateHook))};
}  // namespace detail

template <class T>
const FrameCalls* Behaviour::FrameCallsOf() {
  return &detail::kFrameCalls<T>;
}

template <class T>
void Behaviour::DeclareFrameHooks(Component& component) {
  if constexpr (std::is_base_of_v<Behaviour, T>) static_cast<Behaviour&>(component).frameCalls_ = FrameCallsOf<T>();
}

}  // namespace engine
