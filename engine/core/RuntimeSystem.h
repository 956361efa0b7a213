#pragma once
// Per-runtime services of the engine's libraries (input, physics, animation, tweens, audio, ...).
// Each library registers its system type once; every runtime creates one instance of each, so a fresh
// test runtime starts with fresh systems.
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace engine {

class Scene;
class Object;

class RuntimeSystem {
 public:
  virtual ~RuntimeSystem() = default;
  // Phase 2: turn queued input into polled state and dispatch it.
  virtual void OnInput() {}
  // Phase 3, once per fixed step, after FixedUpdate: physics sync, step, write back, callbacks.
  virtual void OnFixedStep(double /*dt*/) {}
  // Phase 6: animators, skeletal stand-ins, tweens (ordered by registration order value).
  virtual void OnAnimate() {}
  // Phase 7, after LateUpdate.
  virtual void OnLate() {}
  // Phase 8: only the window front end draws.
  virtual void OnRender() {}
  // Phase 9, after the end-of-frame routines.
  virtual void OnEndOfFrame() {}
  virtual void OnPause(bool /*paused*/) {}
  virtual void OnQuit() {}
  virtual void OnSceneUnloaded(Scene& /*scene*/) {}
};

class RuntimeSystems {
 public:
  using Factory = std::function<std::unique_ptr<RuntimeSystem>()>;
  struct Entry {
    std::type_index type;
    int order;
    Factory factory;
  };
  template <class T>
  static bool Register(int order) {
    Add({typeid(T), order, [] { return std::make_unique<T>(); }});
    return true;
  }
  static void Add(Entry entry);
  static std::vector<Entry> Entries();  // sorted by order, then registration
};

}  // namespace engine
