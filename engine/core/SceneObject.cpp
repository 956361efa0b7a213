/*
 * Maintains the object tree and decides when component hooks run. A parent or a scene's root list
 * owns each attached object; attaching, re-parenting and toggling all end in RefreshActiveTrees.
 * That first settles the active-in-hierarchy flags, then wakes the objects that became active,
 * while deactivation runs its hooks during the flag walk. Hooks may destroy, move or toggle
 * objects, so the walks hold Ref handles and check state again after each call. Changes to the
 * tree raise a global structure version. Lookups by path, name or tag read the same tree.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <map>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// One counter for the whole process, shared by all runtimes. It only grows, so a caller can tell
// that something changed by comparing it with a value read earlier.
uint64_t gStructureVersion = 1;
}  // namespace

uint64_t SceneObject::structureVersion() { return gStructureVersion; }
void SceneObject::NoteStructureChange() { ++gStructureVersion; }

// The transform is created with the object and sits at index 0 of the component list;
// ReplaceTransform depends on that position.
SceneObject::SceneObject(const std::string& name) {
  SetName(name);
  auto t = std::make_unique<Transform>();
  t->owner_ = this;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

SceneObject::~SceneObject() {
  // Children and components go with the object; their hooks already ran when it was destroyed.
  children_.clear();
  components_.clear();
  NoteStructureChange();
}

std::unique_ptr<SceneObject> SceneObject::CreateDetached(const std::string& name) {
  return std::unique_ptr<SceneObject>(new SceneObject(name));
}

SceneObject* SceneObject::Create(const std::string& name, SceneObject* parent) {
  return Attach(CreateDetached(name), parent, nullptr);
}

// Takes ownership and puts the object under the parent, or among the scene's roots when there is
// no parent; a null scene then means the active one. The scene argument is ignored when a parent
// is given. The flags are refreshed last, because Awake and OnEnable run from there and need the
// object fully linked. Under a parent that is in no scene nothing wakes, so a tree can be
// assembled first and activated as a whole when its root is attached.
SceneObject* SceneObject::Attach(std::unique_ptr<SceneObject> obj, SceneObject* parent, Scene* scene) {
  SceneObject* raw = obj.get();
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(obj));
    raw->SetSceneRecursive(parent->scene_);
  } else {
    if (!scene) scene = Runtime::Current().scenes().activeScene();
    raw->parent_ = nullptr;
    scene->roots_.push_back(std::move(obj));
    raw->SetSceneRecursive(scene);
  }
  raw->transform_->Touch();
  raw->RefreshActive();
  return raw;
}

void SceneObject::AttachRoots(std::vector<std::unique_ptr<SceneObject>> detached, Scene& scene) {
  std::vector<SceneObject*> added;
  added.reserve(detached.size());
  for (auto& obj : detached) {
    SceneObject* raw = obj.get();
    raw->parent_ = nullptr;
    scene.roots_.push_back(std::move(obj));
    raw->SetSceneRecursive(&scene);
    raw->transform_->Touch();
    added.push_back(raw);
  }
  // One refresh for the whole batch. Refreshing inside the loop would let an Awake of the first
  // root run before the later roots are in the scene.
  RefreshActiveTrees(added);
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->SetSceneRecursive(scene);
}

std::vector<SceneObject*> SceneObject::children() const {
  std::vector<SceneObject*> out;
  out.reserve(children_.size());
  for (auto& c : children_) out.push_back(c.get());
  return out;
}

// Changes only the object's own flag. Under an inactive parent the hierarchy flag stays false, so
// no hook runs until the parent becomes active.
void SceneObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  RefreshActive();
}

void SceneObject::RefreshActive() { RefreshActiveTrees({this}); }

void SceneObject::RefreshActiveTrees(const std::vector<SceneObject*>& tops) {
  // Every object of the new trees is active in hierarchy before the first Awake, so a lookup from an
  // Awake sees the whole tree; the hooks then run object by object in hierarchy order.
  std::vector<Ref<SceneObject>> woken;
  for (SceneObject* top : tops) top->UpdateActiveFlags(woken);
  // An earlier Awake or OnEnable may have destroyed or deactivated an object further down the
  // list, so each one is checked again before its turn.
  for (auto& o : woken)
    if (o && o->activeInHierarchy_) o->ActivateComponents();
}

void SceneObject::UpdateActiveFlags(std::vector<Ref<SceneObject>>& woken) {
  // A root counts as having an active parent only once it is in a scene, which keeps detached
  // trees asleep.
  const bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ != nullptr);
  const bool now = activeSelf_ && parentActive && !destroying_;
  // Children depend on this flag and their own, so an unchanged flag means the subtree can be
  // skipped.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  NoteStructureChange();
  // The runtime's update list mirrors this flag. Without the sync, a behaviour could still be
  // called after deactivation or be passed over after activation.
  for (auto& c : components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->SyncUpdateEntry();
  if (now) {
    // No hook runs in this pass, so the tree cannot change under the walk.
    woken.emplace_back(this);
    for (auto& c : children_) c->UpdateActiveFlags(woken);
    return;
  }
  // Deactivation runs its hooks as it goes, parents first.
  Ref<SceneObject> self(this);
  DeactivateComponents();
  Runtime::Current().scheduler().StopOwnedByObject(this);
  if (!self) return;
  std::vector<Ref<SceneObject>> kids;
  kids.reserve(children_.size());
  for (auto& c : children_) kids.emplace_back(c.get());
  // The children were copied to handles because hooks can change the list. A child that was
  // destroyed or moved to another parent meanwhile is left alone.
  for (auto& k : kids)
    if (k && k->parent_ == this) k->UpdateActiveFlags(woken);
}

// Awake runs once in a component's life, even if the component is disabled; OnEnable needs the
// enabled flag as well. Both state flags are set before their hook is called, so a hook that leads
// back here does not trigger the same call again.
void SceneObject::ActivateComponent(Component* c) {
  if (!activeInHierarchy_ || c->IsDestroyPending()) return;
  Ref<Component> ref(c);
  if (!c->awoken_) {
    c->awoken_ = true;
    Runtime::SafeCall(c, "Awake", [&] { c->Awake(); });
  }
  // Awake may have destroyed or disabled the component, or deactivated the object. If it toggled
  // the object off and on, the nested activation has already delivered OnEnable, and enableState_
  // stops a second one.
  if (!ref || !activeInHierarchy_ || !c->IsEnabledFlag() || c->enableState_) return;
  c->enableState_ = true;
  if (auto* b = dynamic_cast<Behaviour*>(c)) Runtime::Current().RegisterEligible(b);
  Runtime::SafeCall(c, "OnEnable", [&] { c->OnEnable(); });
}

void SceneObject::ActivateComponents() {
  // Goes by index because a hook may add components, which can reallocate the vector. Components
  // added that way are activated by AttachComponent, so reaching them here changes nothing. The
  // loop stops as soon as a hook deactivates the object.
  for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) ActivateComponent(components_[i].get());
}

void SceneObject::DeactivateComponents() {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    // Only components whose OnEnable has run get OnDisable, which keeps the two paired. The flag
    // is cleared before the call so that a nested pass does not repeat it.
    if (!c->enableState_) continue;
    c->enableState_ = false;
    Runtime::SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
  }
}

// On an active object Awake and OnEnable run before this returns; on an inactive one they wait for
// its activation. The owner is set first because those hooks may use it.
Component* SceneObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  if (auto* t = dynamic_cast<Transform*>(raw)) {
    // A second transform replaces the first (a rect transform on a plain object).
    component.release();
    ReplaceTransform(std::unique_ptr<Transform>(t));
    return transform_;
  }
  raw->owner_ = this;
  components_.push_back(std::move(component));
  NoteStructureChange();
  if (activeInHierarchy_) ActivateComponent(raw);
  return raw;
}

// Returns null when the type cannot be created or is not a component. Ownership is released only
// after the cast succeeds, so an object of another kind is still freed here.
Component* SceneObject::AddComponent(const TypeInfo& type) {
  if (!type.CanCreate()) return nullptr;
  auto obj = type.factory();
  auto* c = dynamic_cast<Component*>(obj.get());
  if (!c) return nullptr;
  obj.release();
  return AttachComponent(std::unique_ptr<Component>(c));
}

// Carries over the local pose, and also the awoken and enabled state, so the replacement does not
// get Awake or OnEnable a second time. The old values must be read before slot 0 is overwritten,
// since that assignment frees the old transform; raw pointers to it are dead afterwards.
void SceneObject::ReplaceTransform(std::unique_ptr<Transform> t) {
  Transform* old = transform_;
  t->owner_ = this;
  t->localPosition_ = old->localPosition_;
  t->localRotation_ = old->localRotation_;
  t->localScale_ = old->localScale_;
  t->awoken_ = old->awoken_;
  t->enableState_ = old->enableState_;
  transform_ = t.get();
  components_[0] = std::move(t);
  transform_->Touch();
}

Component* SceneObject::GetComponentExact(const TypeInfo& type) const {
  for (auto& c : components_) {
    // typeid on a reference gives the dynamic type, so a component of a derived class does not
    // match the base type asked for.
    const Component& comp = *c;
    if (!comp.IsDestroyPending() && std::type_index(typeid(comp)) == type.type) return c.get();
  }
  return nullptr;
}

// Unlike GetComponentExact, this accepts subclasses as the type catalogue knows them. The first
// match in component order is returned; an unknown type name gives null.
Component* SceneObject::GetComponentByName(std::string_view typeName) const {
  const TypeInfo* t = TypeCatalogue::Instance().FindByName(typeName);
  if (!t) return nullptr;
  for (auto& c : components_) {
    if (c->IsDestroyPending()) continue;
    if (const TypeInfo* ct = c->GetTypeInfo(); ct && ct->IsSubclassOf(*t)) return c.get();
  }
  return nullptr;
}

int SceneObject::siblingIndex() const {
  // An object with neither parent nor scene searches its own children, where it cannot be found,
  // and so gets 0.
  const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

// The index is the final position, counted after the object has been taken out. Moving B to 2 in
// A, B, C, D leaves A, C, D and then gives A, C, B, D. Out-of-range values are clamped: with four
// siblings, 10 becomes 3 and -1 becomes 0.
void SceneObject::SetSiblingIndex(int index) {
  auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!list) return;
  const int cur = siblingIndex();
  index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
  if (cur == index) return;
  auto owned = std::move((*list)[cur]);
  list->erase(list->begin() + cur);
  list->insert(list->begin() + index, std::move(owned));
  transform_->Touch();
  NoteStructureChange();
}

void SceneObject::SetAsLastSibling() {
  auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (list) SetSiblingIndex(static_cast<int>(list->size()) - 1);
}

// Hands ownership to the caller, or returns null when no list holds the object. The scene pointer
// and the active flag keep their old values, so the caller has to update them, as SetParent does.
std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
  auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!list) return nullptr;
  // From the back: a scene unload destroys its roots last first, which keeps that linear.
  for (auto it = list->rbegin(); it != list->rend(); ++it) {
    if (it->get() == this) {
      auto owned = std::move(*it);
      // Turns the reverse iterator into a forward one for the same element; base() alone would
      // point one past it.
      list->erase(std::next(it).base());
      parent_ = nullptr;
      NoteStructureChange();
      return owned;
    }
  }
  return nullptr;
}

// An object counts as a child of itself, which also lets SetParent refuse to parent an object
// under itself.
bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

SceneObject* SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

// Moves the object with its subtree to the new parent, or to the roots of its scene when that is
// null. Under a parent in another scene, the whole subtree changes scene too. Without
// worldPositionStays the local values are kept, so the object moves with its new parent's frame.
void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
  if (newParent == parent_ && (newParent || scene_)) return;
  if (newParent && newParent->IsChildOf(this)) {
    Log::Error("cannot parent '" + name() + "' under its own child '" + newParent->name() + "'");
    return;
  }
  // The world pose must be read before detaching, while the old parents still contribute to it.
  const Vec3 worldPos = transform_->position();
  const Quat worldRot = transform_->rotation();
  const Vec3 worldScale = transform_->lossyScale();
  Scene* targetScene = newParent ? newParent->scene_ : (scene_ ? scene_ : Runtime::Current().scenes().activeScene());
  auto owned = DetachFromParent();
  if (!owned) return;  // an object held outside any scene cannot be re-parented this way
  if (newParent) {
    parent_ = newParent;
    newParent->children_.push_back(std::move(owned));
  } else {
    parent_ = nullptr;
    targetScene->roots_.push_back(std::move(owned));
  }
  SetSceneRecursive(targetScene);
  if (worldPositionStays) {
    transform_->SetPosition(worldPos);
    transform_->SetRotation(worldRot);
    const Vec3 ps = newParent ? newParent->transform().lossyScale() : Vec3(1);
    // Local scale is the world scale divided by the parent's: 2 under a parent of 4 becomes 0.5.
    // On an axis where the parent's scale is 0 the world value is used as it is, which avoids a
    // division by zero.
    auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
    transform_->SetLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
  }
  transform_->Touch();
  // The new parent may differ in active state, so this can wake the subtree or put it to sleep. It
  // comes after the pose is set, so those hooks see the final position.
  RefreshActive();
  std::vector<Component*> notify;
  std::function<void(SceneObject*)> collect = [&](SceneObject* o) {
    for (auto& c : o->components_) notify.push_back(c.get());
    for (auto& ch : o->children_) collect(ch.get());
  };
  collect(this);
  for (auto* c : notify) Runtime::SafeCall(c, "OnTransformParentChanged", [&] { c->OnTransformParentChanged(); });
}

// Follows the path one name at a time and takes the first child that matches, without going back
// to try a sibling of the same name. Inactive children are found, those being destroyed are not.
// Empty parts are skipped, so "a//b/" equals "a/b", and an empty path returns this object.
SceneObject* SceneObject::FindChild(const std::string& path) const {
  const SceneObject* cur = this;
  size_t start = 0;
  while (start <= path.size() && cur) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!part.empty()) {
      const SceneObject* next = nullptr;
      for (auto& ch : cur->children_) {
        if (ch->name() == part && !ch->destroying_) {
          next = ch.get();
          break;
        }
      }
      cur = next;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<SceneObject*>(cur);
}

// The ancestor's own name is left out: for A/B/C, the path of C from A is "B/C". If the given
// object is not among the ancestors, the path starts at the root.
std::string SceneObject::PathFrom(const SceneObject* ancestor) const {
  std::vector<const SceneObject*> chain;
  for (const SceneObject* o = this; o && o != ancestor; o = o->parent_) chain.push_back(o);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += (*it)->name();
  }
  return out;
}

std::string SceneObject::Path() const { return PathFrom(nullptr); }

// A leading slash ties the first name to a root: "/UI/Panel" looks for a root UI and then its
// child Panel. Without the slash, the first name may match at any depth, searched parents before
// children. Only objects active in hierarchy are returned.
SceneObject* SceneObject::Find(const std::string& nameOrPath) {
  auto* rt = Runtime::TryCurrent();
  if (!rt || nameOrPath.empty()) return nullptr;
  const bool anchored = nameOrPath[0] == '/';
  const std::string path = anchored ? nameOrPath.substr(1) : nameOrPath;
  const auto slash = path.find('/');
  const std::string first = path.substr(0, slash);
  const std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
  std::function<SceneObject*(SceneObject*, bool)> search = [&](SceneObject* o, bool isRoot) -> SceneObject* {
    // Everything below an inactive object is inactive too, so the branch can be dropped.
    if (!o->activeInHierarchy_) return nullptr;
    if (o->name() == first && (!anchored || isRoot)) {
      SceneObject* hit = rest.empty() ? o : o->FindChild(rest);
      // When the rest of the path is missing or inactive under this match, an unanchored search
      // goes on to the children and other branches.
      if (hit && hit->activeInHierarchy_) return hit;
    }
    if (anchored) return nullptr;
    for (auto& ch : o->children_)
      if (auto* r = search(ch.get(), false)) return r;
    return nullptr;
  };
  for (auto* root : LoadedRoots())
    if (auto* r = search(root, true)) return r;
  return nullptr;
}

std::vector<SceneObject*> SceneObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<SceneObject*> out;
  auto* rt = Runtime::TryCurrent();
  if (!rt) return out;
  std::function<void(SceneObject*)> walk = [&](SceneObject* o) {
    if (!o->activeInHierarchy_) return;
    if (o->tag_ == tag) out.push_back(o);
    for (auto& ch : o->children_) walk(ch.get());
  };
  for (auto* root : LoadedRoots()) walk(root);
  return out;
}

// Returns a copy of the root lists, with those of the persistent scene last, so searches prefer
// objects in ordinary scenes.
std::vector<SceneObject*> SceneObject::LoadedRoots() {
  std::vector<SceneObject*> out;
  auto* rt = Runtime::TryCurrent();
  if (!rt) return out;
  for (Scene* s : rt->scenes().LoadedScenes())
    for (auto* root : s->GetRootGameObjects()) out.push_back(root);
  return out;
}

namespace {
// Built on first use, so it is ready even for calls made during static initialisation. The table
// belongs to the process and names defined later are seen by every runtime.
std::map<int, std::string>& LayerNames() {
  static std::map<int, std::string> names = {{0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"},
                                             {4, "Water"},   {5, "UI"},
                                             {8, "Enemy"},   {9, "PlayerTrigger"}};
  return names;
}
}  // namespace

// The map is ordered by layer, so if two layers share a name the lower number is returned. An
// unknown name gives -1.
int Layers::NameToLayer(const std::string& name) {
  for (auto& [layer, n] : LayerNames())
    if (n == name) return layer;
  return -1;
}
std::string Layers::LayerToName(int layer) {
  auto it = LayerNames().find(layer);
  return it == LayerNames().end() ? "" : it->second;
}
void Layers::Define(int layer, const std::string& name) { LayerNames()[layer] = name; }

}  // namespace engine
