/*
 * Turns queued pointer events into handler calls on scene objects. Each event is raycast first,
 * against the registered graphics and then, if none is hit, the 2D raycasters; the hit then drives
 * hover, press, drag and release. State that must last between events is kept per pointer id,
 * while the selection is shared by all pointers. Handlers may destroy objects or change the
 * pointer's state, so targets are held in Refs and read again after a dispatch.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScratchMask.h"

namespace engine::ui {

namespace {

// The variable exists for its initializer, which registers the system during static
// initialization.
[[maybe_unused]] const bool kRegistered = RuntimeSystems::Register<UISystem>(10);

// A hit and its place in the draw order (drawn later is hit first).
struct Candidate {
  Graphic* graphic = nullptr;
  SceneObject* object = nullptr;
  Camera* camera = nullptr;
  Vec3 world{0, 0, 0};
  float distance = 0;
  DrawOrderKey key;
};

bool Above(const Candidate& a, const Candidate& b) { return DrawnOver(a.key, b.key); }

DrawOrderKey WorldKey(const RaycastResult& r) {
  DrawOrderKey k;
  // The raycaster's depth takes the cameraDepth slot, so world hits are ordered by the same
  // DrawnOver rule as UI hits.
  k.cameraDepth = static_cast<float>(r.depth);
  k.sortingLayer = r.sortingLayer;
  k.sortingOrder = r.sortingOrder;
  k.distance = r.distance;
  k.object = r.gameObject.get();
  return k;
}

bool WorldAbove(const RaycastResult& a, const RaycastResult& b) { return DrawnOver(WorldKey(a), WorldKey(b)); }

// Whether clippers and canvas groups above the graphic let the hit through.
bool PassesParents(const Graphic& g, const Ray& ray) {
  // Cleared once a group with ignoreParentGroups is met: canvas groups on higher objects no longer
  // count, but clippers up there still do. The change waits until all components of the current
  // object are seen, so their order on it does not matter.
  bool groupsApply = true;
  for (const SceneObject* o = &g.object(); o; o = o->parent()) {
    bool stopGroups = false;
    for (auto& c : o->components()) {
      Component* comp = c.get();
      if (!comp->IsEnabledFlag() || comp->IsDestroyPending()) continue;
      if (groupsApply) {
        if (auto* group = dynamic_cast<CanvasGroup*>(comp)) {
          if (!group->blocksRaycasts) return false;
          stopGroups = stopGroups || group->ignoreParentGroups;
          continue;
        }
      }
      if (auto* clip = dynamic_cast<IClipper*>(comp))
        if (!clip->ClipAllows(ray)) return false;
    }
    if (stopGroups) groupsApply = false;
  }
  return true;
}

struct CanvasInfo {
  Canvas* canvas;
  // False when the point is outside the camera's pixel rectangle, or when a canvas that is not an
  // overlay has no camera.
  bool usable;
  Camera* camera;
  Ray ray;
  DrawOrderKey key;
};

}  // namespace

void events::CallSafely(Component* c, const char* what, const std::function<void()>& fn) {
  Runtime::SafeCall(c, what, fn);
}

Camera* PointerEventData::pressCamera() const { return pressEventCamera.get(); }

UISystem* UISystem::Current() {
  Runtime* rt = Runtime::TryCurrent();
  return rt ? rt->GetSystem<UISystem>() : nullptr;
}

void UISystem::RegisterGraphic(Graphic* g) {
  if (g->registry_) return;
  g->registry_ = this;
  g->registryIndex_ = static_cast<int>(graphics_.size());
  graphics_.push_back(g);
}

// Removes in constant time by moving the last graphic into the gap: taking A out of [A, B, C]
// leaves [C, B], with C's index now 0. List order therefore means nothing, and hits are ranked by
// their keys. The index is reset to -1 last, because when g is itself the last entry the move
// writes its old index back.
void UISystem::UnregisterGraphic(Graphic* g) {
  if (g->registry_ != this) return;
  const int i = g->registryIndex_;
  if (i >= 0 && i < static_cast<int>(graphics_.size()) && graphics_[i] == g) {
    graphics_[i] = graphics_.back();
    graphics_[i]->registryIndex_ = i;
    graphics_.pop_back();
  }
  g->registry_ = nullptr;
  g->registryIndex_ = -1;
}

void UISystem::AddRaycaster2D(IRaycaster2D* r) {
  if (r && std::find(raycasters_.begin(), raycasters_.end(), r) == raycasters_.end()) raycasters_.push_back(r);
}
void UISystem::RemoveRaycaster2D(IRaycaster2D* r) {
  raycasters_.erase(std::remove(raycasters_.begin(), raycasters_.end(), r), raycasters_.end());
}

namespace {

template <class Sink>
void CollectUIHits(const std::vector<Graphic*>& graphics, Vec2 screen, Sink&& sink) {
  // Camera, ray and sort key are worked out once per canvas and shared by its graphics; the list
  // is cleared on each call but keeps its capacity.
  thread_local std::vector<CanvasInfo> canvases;
  canvases.clear();
  for (Graphic* g : graphics) {
    if (!g->raycastTarget) continue;
    Canvas* canvas = g->canvas();
    if (!canvas) continue;
    CanvasInfo* info = nullptr;
    for (auto& ci : canvases)
      if (ci.canvas == canvas) info = &ci;
    if (!info) {
      CanvasInfo ci{canvas, true, canvas->eventCamera(), {}, DrawOrderOfCanvas(*canvas, nullptr)};
      if (ci.key.overlay) ci.camera = nullptr;
      if (ci.camera) {
        ci.usable = ci.camera->pixelRect().Contains(screen);
      } else if (!ci.key.overlay) {
        ci.usable = false;  // world space without any camera
      }
      ci.ray = RectTransformUtility::ScreenPointToRay(ci.camera, screen);
      canvases.push_back(ci);
      info = &canvases.back();
    }
    if (!info->usable) continue;
    const RectTransform& rt = g->rectTransform();
    const Mat4& w2l = rt.CachedWorldToLocal();
    // Testing in the graphic's own plane lets one rectangle check serve rotated and scaled
    // graphics too.
    auto local = RectTransformUtility::IntersectLocalPlane(w2l, info->ray);
    if (!local) continue;
    Rect r = rt.rect();
    const Vec4& pad = g->raycastPadding;
    // Padding is left, bottom, right, top, and positive values shrink the target: a rect at x 0 of
    // width 100 with left 10 and right 20 becomes x 10, width 70. Negative values enlarge it.
    r = Rect(r.x + pad.x, r.y + pad.y, r.width - pad.x - pad.z, r.height - pad.y - pad.w);
    const Vec2 p(*local);
    if (!r.Contains(p)) continue;
    if (!g->IsRaycastLocationValid(p)) continue;
    // The walk up the parents comes last, so it runs only for graphics that are really under the
    // point.
    if (!PassesParents(*g, info->ray)) continue;
    Candidate c;
    c.graphic = g;
    c.object = &g->object();
    c.camera = info->camera;
    c.world = Vec3(rt.CachedLocalToWorld() * Vec4(p, 0.0f, 1.0f));
    c.distance = glm::length(c.world - info->ray.origin);
    c.key = info->key;
    // The canvas key is shared, so the object is filled in per graphic to let DrawnOver rank
    // graphics of one canvas.
    c.key.object = c.object;
    sink(c);
  }
}

RaycastResult ToResult(const Candidate& c, Vec2 screen, int depth) {
  RaycastResult r;
  r.gameObject = c.object;
  r.graphic = c.graphic;
  r.eventCamera = c.camera;
  r.worldPosition = c.world;
  r.screenPosition = screen;
  r.distance = c.distance;
  r.sortingLayer = c.key.sortingLayer;
  r.sortingOrder = c.key.sortingOrder;
  r.depth = depth;
  r.isUI = true;
  return r;
}

}  // namespace

RaycastResult UISystem::RaycastUI(Vec2 screen) const {
  Candidate best;
  bool found = false;
  CollectUIHits(graphics_, screen, [&](const Candidate& c) {
    if (!found || Above(c, best)) {
      best = c;
      found = true;
    }
  });
  return found ? ToResult(best, screen, 0) : RaycastResult{};
}

std::vector<RaycastResult> UISystem::RaycastAll(Vec2 screen) const {
  std::vector<Candidate> hits;
  CollectUIHits(graphics_, screen, [&](const Candidate& c) { hits.push_back(c); });
  std::stable_sort(hits.begin(), hits.end(), Above);
  std::vector<RaycastResult> out;
  // Depth counts down from the front: three UI hits get 3, 2 and 1.
  for (size_t i = 0; i < hits.size(); ++i) out.push_back(ToResult(hits[i], screen, static_cast<int>(hits.size() - i)));
  std::vector<RaycastResult> world;
  for (IRaycaster2D* r : raycasters_) {
    RaycastResult hit = r->Raycast2D(screen);
    if (hit.isValid()) world.push_back(hit);
  }
  // World hits are sorted among themselves and appended, so even a high sorting layer does not
  // lift one above a UI hit.
  std::stable_sort(world.begin(), world.end(), WorldAbove);
  out.insert(out.end(), world.begin(), world.end());
  return out;
}

RaycastResult UISystem::Raycast(Vec2 screen) const {
  RaycastResult ui = RaycastUI(screen);
  if (ui.isValid()) return ui;
  RaycastResult best;
  for (IRaycaster2D* r : raycasters_) {
    RaycastResult hit = r->Raycast2D(screen);
    if (hit.isValid() && (!best.isValid() || WorldAbove(hit, best))) best = hit;
  }
  return best;
}

bool UISystem::IsPointerOverUI(int pointerId) const {
  // Any negative id means pointer 0. The test is a new raycast at the pointer's last known
  // position, so it also reflects UI that has moved since.
  auto it = pointers_.find(pointerId < 0 ? 0 : pointerId);
  if (it == pointers_.end()) return false;
  return RaycastUI(it->second.position).isValid();
}

const PointerEventData* UISystem::pointer(int id) const {
  auto it = pointers_.find(id);
  return it == pointers_.end() ? nullptr : &it->second;
}

PointerEventData& UISystem::Pointer(int id) {
  auto [it, inserted] = pointers_.try_emplace(id);
  if (inserted) it->second.pointerId = id;
  return it->second;
}

void UISystem::SetSelectedGameObject(SceneObject* object, PointerEventData* data) {
  // A handler that changes the selection from within OnSelect or OnDeselect would nest one change
  // in another, so such calls are dropped.
  if (selecting_) {
    Log::Warning("selection changed while a selection change is being delivered; ignored");
    return;
  }
  if (object == selected_.get()) return;
  selecting_ = true;
  Ref<SceneObject> old = selected_;
  if (old) events::Execute<IDeselectHandler>(old.get(), [&](IDeselectHandler& h) { h.OnDeselect(data); });
  // Assigned between the two calls: during OnDeselect the current selection is still the old
  // object, during OnSelect it is already the new one.
  selected_ = object;
  if (object) events::Execute<ISelectHandler>(object, [&](ISelectHandler& h) { h.OnSelect(data); });
  selecting_ = false;
}

void UISystem::UpdateHover(PointerEventData& data, SceneObject* newEnter) {
  SceneObject* old = data.pointerEnter.get();
  if (old == newEnter) return;
  // Objects that both chains share keep the pointer and get neither event.
  SceneObject* common = nullptr;
  // Finds the nearest shared ancestor. Moving between siblings A and B under P gives P, so A gets
  // the exit, B the enter, and P hears nothing.
  if (old && newEnter)
    for (SceneObject* a = old; a && !common; a = a->parent())
      if (newEnter->IsChildOf(a)) common = a;
  // Runs from the innermost object outwards, while pointerEnter still names the old object. The
  // Ref ends the walk if a handler destroys the object it stands on.
  for (Ref<SceneObject> t(old); t && t.get() != common; t = t->parent())
    events::Execute<IPointerExitHandler>(t.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
  data.pointerEnter = newEnter;
  data.enterEventCamera = data.pointerCurrentRaycast.eventCamera;
  for (Ref<SceneObject> t(newEnter); t && t.get() != common; t = t->parent())
    events::Execute<IPointerEnterHandler>(t.get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void UISystem::ProcessDown(PointerEventData& data) {
  SceneObject* hit = data.pointerCurrentRaycast.gameObject.get();
  // Reset before any handler runs, so that what a handler changes, such as useDragThreshold, stays
  // in force for this press.
  data.pressed = true;
  data.eligibleForClick = true;
  data.dragging = false;
  data.useDragThreshold = true;
  data.delta = {0, 0};
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  data.pressEventCamera = data.pointerCurrentRaycast.eventCamera;
  data.used = false;

  // A press outside the selected object's own select handler clears the selection. Nothing is
  // selected here; that is left to the handlers.
  SceneObject* selectHandler = events::GetEventHandler<ISelectHandler>(hit);
  if (selectHandler != selected_.get()) SetSelectedGameObject(nullptr, &data);

  Ref<SceneObject> hitRef(hit);
  SceneObject* pressed =
      events::ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  hit = hitRef.get();
  // Without a pointer down handler the nearest click handler takes the press, so an element that
  // handles only clicks can still be clicked.
  if (!pressed) pressed = events::GetEventHandler<IPointerClickHandler>(hit);

  const float now = Time::unscaledTime();
  // Counts presses on the same object, each within kDoubleClickTime of the previous one: presses
  // at 1.0, 1.2 and 1.4 s count 1, 2, 3, and another at 1.8 s starts again at 1.
  if (pressed && pressed == data.lastPress.get() && now - data.clickTime < kDoubleClickTime) ++data.clickCount;
  else data.clickCount = 1;
  data.clickTime = now;

  data.pointerPress = pressed;
  data.rawPointerPress = hit;
  // Looked up apart from the press, so a button inside a scroll area can take the press while the
  // area takes the drag.
  data.pointerDrag = events::GetEventHandler<IDragHandler>(hit);
  if (data.pointerDrag)
    events::Execute<IInitializePotentialDragHandler>(
        data.pointerDrag.get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void UISystem::ProcessMove(PointerEventData& data) {
  if (!data.pressed || !data.pointerDrag) return;
  // The threshold is a straight distance from the press position: with 10, going from (100, 100)
  // to (106, 108) is exactly 10 and begins the drag.
  if (!data.dragging && (!data.useDragThreshold || glm::length(data.position - data.pressPosition) >= dragThreshold)) {
    events::Execute<IBeginDragHandler>(data.pointerDrag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    data.dragging = true;
  }
  // pointerDrag is tested again because OnBeginDrag may have destroyed its object.
  if (!data.dragging || !data.IsPointerMoving() || !data.pointerDrag) return;
  // On later moves pointerPress is null and still differs from pointerDrag, but Execute ignores a
  // null target, so the pointer up is sent once.
  if (data.pointerPress.get() != data.pointerDrag.get()) {
    // The drag takes over the press: its element sees the pointer go up and gets no click.
    events::Execute<IPointerUpHandler>(data.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  events::Execute<IDragHandler>(data.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void UISystem::ProcessUp(PointerEventData& data, bool removePointer) {
  SceneObject* hit = data.pointerCurrentRaycast.gameObject.get();
  Ref<SceneObject> hitRef(hit);
  Ref<SceneObject> press = data.pointerPress;
  events::Execute<IPointerUpHandler>(press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  hit = hitRef.get();
  SceneObject* clickHandler = events::GetEventHandler<IPointerClickHandler>(hit);
  // A click needs the release to resolve to the object that took the press; pressing one button
  // and releasing over another clicks neither.
  if (press && press.get() == clickHandler && data.eligibleForClick)
    events::Execute<IPointerClickHandler>(press.get(), [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  // Drop comes before end drag, so the dragged object's OnEndDrag can act on what the drop target
  // did. Both still see dragging and pointerDrag set.
  if (data.pointerDrag && data.dragging) {
    events::ExecuteHierarchy<IDropHandler>(hitRef.get(), [&](IDropHandler& h) { h.OnDrop(data); });
    events::Execute<IEndDragHandler>(data.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  }
  // The press state is cleared only now, after the handlers that read it; lastPress is kept for
  // the click count of the next press.
  data.lastPress = press;
  data.pressed = false;
  data.eligibleForClick = false;
  data.dragging = false;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  data.pointerDrag = nullptr;
  // A pointer about to be removed leaves everything it was over; one that stays goes on hovering
  // over what is under it.
  UpdateHover(data, removePointer ? nullptr : hitRef.get());
}

void UISystem::ProcessEvent(const PointerEvent& e) {
  // An object a handler destroys at once stays in memory until this event is through.
  CallbackScope scope;
  PointerEventData& data = Pointer(e.pointerId);
  data.delta = e.position - data.position;
  data.position = e.position;
  data.pointerCurrentRaycast = Raycast(e.position);
  switch (e.kind) {
    case PointerEvent::Kind::Down:
      UpdateHover(data, data.pointerCurrentRaycast.gameObject.get());
      ProcessDown(data);
      break;
    case PointerEvent::Kind::Move:
      UpdateHover(data, data.pointerCurrentRaycast.gameObject.get());
      ProcessMove(data);
      break;
    case PointerEvent::Kind::Up: {
      // Delivers travel since the last event before the release. It can even start a drag, which
      // costs a different pressed element its click.
      ProcessMove(data);
      const bool touch = e.pointerId != 0;
      ProcessUp(data, touch);
      // Erased last, because data refers into the map. Pointer 0 is kept, so its hover and click
      // count carry on.
      if (touch) pointers_.erase(e.pointerId);
      break;
    }
  }
}

void UISystem::SendScroll(Vec2 screen, Vec2 scrollDelta) {
  CallbackScope scope;
  // Scrolling uses pointer 0, creating it if needed, and leaves hover and press state alone.
  PointerEventData& data = Pointer(0);
  data.position = screen;
  data.scrollDelta = scrollDelta;
  data.pointerCurrentRaycast = Raycast(screen);
  events::ExecuteHierarchy<IScrollHandler>(data.pointerCurrentRaycast.gameObject.get(),
                                           [&](IScrollHandler& h) { h.OnScroll(data); });
  data.scrollDelta = {0, 0};
}

void UISystem::OnInput() {
  // Canvases are brought up to date first, so that the raycasts below test current rectangles.
  Canvas::ForceUpdateCanvases();
  InputSystem* input = Runtime::Current().GetSystem<InputSystem>();
  if (!input) return;
  // A copy, so handlers that cause new input cannot disturb the loop.
  const auto events = input->frameEvents();
  for (const PointerEvent& e : events) ProcessEvent(e);
  ScratchMask::TakePointerEvents(events);
}

void UISystem::OnLate() {
  // A task may add to or clear lateTasks; the copy keeps this run intact, and added tasks first
  // run in the next late phase.
  const auto tasks = lateTasks;
  for (auto& t : tasks) t();
  // Runs after the tasks so that their layout changes reach the canvases in the same frame.
  Canvas::ForceUpdateCanvases();
}

}  // namespace engine::ui
