#pragma once
// The UI event system: a runtime system that runs right after input (input phase, order 10). Each
// frame it fits the root canvases to the screen, then turns this frame's pointer events into handler
// calls: raycast, enter/exit, down, click, drag (after a 10 px threshold), drop, up, with the press
// captured by the handler that took it. Each pointer id (mouse or finger) is its own pointer.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/RuntimeSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

class Graphic;

// World objects (2D colliders) hit by pointers; the physics layer implements and registers one. UI hits
// win over world hits; between raycasters the higher sorting layer, then sorting order, then depth wins.
class IRaycaster2D {
 public:
  virtual ~IRaycaster2D() = default;
  // Best world hit at a screen point, or an invalid result.
  virtual RaycastResult Raycast2D(Vec2 screenPosition) = 0;
};

class UISystem : public RuntimeSystem {
 public:
  static constexpr float kDefaultDragThreshold = 10.0f;
  static constexpr float kDoubleClickTime = 0.3f;

  static UISystem* Current();

  void OnInput() override;
  void OnLate() override;

  // Pixels a pressed pointer travels before a drag begins.
  float dragThreshold = kDefaultDragThreshold;

  // Hits at a screen point, best first (UI by sorting, then world objects of the 2D raycasters).
  std::vector<RaycastResult> RaycastAll(Vec2 screenPosition) const;
  RaycastResult Raycast(Vec2 screenPosition) const;
  RaycastResult RaycastUI(Vec2 screenPosition) const;

  // True when the pointer (-1: the mouse or first finger) is over a UI raycast target.
  bool IsPointerOverUI(int pointerId = -1) const;
  bool IsPointerOverUIAt(Vec2 screenPosition) const { return RaycastUI(screenPosition).isValid(); }

  SceneObject* currentSelectedGameObject() const { return selected_.get(); }
  // Deselects the old object and selects the new one (either may be null).
  void SetSelectedGameObject(SceneObject* object, PointerEventData* eventData = nullptr);

  // Sends a scroll (wheel) event at a screen point.
  void SendScroll(Vec2 screenPosition, Vec2 scrollDelta);

  // The state of a pointer that is down or hovering; null when unknown.
  const PointerEventData* pointer(int pointerId) const;

  void AddRaycaster2D(IRaycaster2D* raycaster);
  void RemoveRaycaster2D(IRaycaster2D* raycaster);

  // Processes one pointer event at once (the input phase does this for every queued event).
  void ProcessEvent(const PointerEvent& e);

  // Graphic registry (Graphic does this in OnEnable/OnDisable).
  void RegisterGraphic(Graphic* g);
  void UnregisterGraphic(Graphic* g);
  size_t graphicCount() const { return graphics_.size(); }

  // Hook run at the end of the late phase (layout rebuilds register here).
  std::vector<std::function<void()>> lateTasks;

 private:
  PointerEventData& Pointer(int id);
  void UpdateHover(PointerEventData& data, SceneObject* newEnter);
  void ProcessDown(PointerEventData& data);
  void ProcessMove(PointerEventData& data);
  void ProcessUp(PointerEventData& data, bool removePointer);

  std::map<int, PointerEventData> pointers_;
  Ref<SceneObject> selected_;
  bool selecting_ = false;
  std::vector<IRaycaster2D*> raycasters_;
  std::vector<Graphic*> graphics_;
};

// Handler lookup and dispatch, usable by widgets that forward events (a scroll rect passing drags on).
namespace events {

template <class I>
bool HasHandler(const SceneObject& o) {
  for (auto& c : o.components())
    if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled() && !c->IsDestroyPending()) return true;
  return false;
}

// The first object from `start` up through its parents with an enabled handler of I.
template <class I>
SceneObject* GetEventHandler(SceneObject* start) {
  for (SceneObject* o = start; o; o = o->parent())
    if (HasHandler<I>(*o)) return o;
  return nullptr;
}

void CallSafely(Component* c, const char* what, const std::function<void()>& fn);

// Calls f(handler) on every enabled component of `target` implementing I. True when one ran.
template <class I, class F>
bool Execute(SceneObject* target, F&& f) {
  if (!target) return false;
  std::vector<Ref<Component>> handlers;
  for (auto& c : target->components())
    if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled() && !c->IsDestroyPending()) handlers.emplace_back(c.get());
  for (auto& h : handlers) {
    Component* c = h.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    CallSafely(c, typeid(I).name(), [&] { f(*dynamic_cast<I*>(c)); });
  }
  return !handlers.empty();
}

template <class I, class F>
SceneObject* ExecuteHierarchy(SceneObject* start, F&& f) {
  SceneObject* target = GetEventHandler<I>(start);
  if (target) Execute<I>(target, std::forward<F>(f));
  return target;
}

}  // namespace events

}  // namespace engine::ui
