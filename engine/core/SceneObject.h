#pragma once
// A scene object: name, active flag, layer, tag, transform, ordered children and components.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeCatalogue.h"

namespace engine {

class Scene;
class Transform;

class SceneObject final : public Object {
 public:
  // Creates an active object under `parent`, or as a root of the active scene. Components added to an
  // active object run Awake/OnEnable inside AddComponent.
  static SceneObject* Create(const std::string& name, SceneObject* parent = nullptr);
  // Creates an object that belongs to no scene yet (templates build trees this way).
  static std::unique_ptr<SceneObject> CreateDetached(const std::string& name);
  ~SceneObject() override;

  Transform& transform() const { return *transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& t) const { return tag_ == t; }

  Scene* scene() const { return scene_; }

  // Hierarchy.
  SceneObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  SceneObject* GetChild(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  std::vector<SceneObject*> children() const;
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Re-parents; null makes it a root of its scene (or of the active scene). With worldPositionStays the
  // world placement is kept, otherwise the local values are kept.
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  bool IsChildOf(const SceneObject* ancestor) const;  // true for itself too
  SceneObject* root();
  // "a/b/c" below this object; empty path is this object.
  SceneObject* FindChild(const std::string& path) const;
  // Path from the scene root ("Canvas/Panel/mBtnNext").
  std::string Path() const;
  // Path relative to `ancestor` ("" for the ancestor itself).
  std::string PathFrom(const SceneObject* ancestor) const;

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Behaviour::DeclareFrameHooks<T>(*raw);
    AttachComponent(std::move(c));
    return raw;
  }
  Component* AddComponent(const TypeInfo& type);
  Component* AttachComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* p = dynamic_cast<T*>(c.get()); p && !c->IsDestroyPending()) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* p = dynamic_cast<T*>(c.get()); p && !c->IsDestroyPending()) out.push_back(p);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* p = GetComponent<T>()) return p;
    for (auto& ch : children_)
      if (auto* p = ch->GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const SceneObject* o = this; o; o = o->parent_) {
      if (!includeInactive && !o->activeInHierarchy_) continue;
      if (auto* p = o->GetComponent<T>()) return p;
    }
    return nullptr;
  }
  // Exact-type lookup by catalogue type.
  Component* GetComponentExact(const TypeInfo& type) const;
  Component* GetComponentByName(std::string_view typeName) const;
  template <class T>
  T* GetOrAddComponent() {
    if (auto* p = GetComponent<T>()) return p;
    return AddComponent<T>();
  }

  // Searches active objects of every loaded scene: a name, or a path "a/b" (a leading "/" anchors it
  // at a root).
  static SceneObject* Find(const std::string& nameOrPath);
  static std::vector<SceneObject*> FindGameObjectsWithTag(const std::string& tag);
  // Components of type T (or a subclass) in every loaded scene, persistent scene included, in
  // hierarchy order.
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false) {
    for (SceneObject* root : LoadedRoots())
      if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (SceneObject* root : LoadedRoots()) root->CollectInChildren<T>(out, includeInactive);
    return out;
  }
  static std::vector<SceneObject*> LoadedRoots();

  // Renewed whenever the trees change shape: an object joins, leaves or moves in one, turns active or
  // inactive in hierarchy, or gains, loses, enables, disables or dooms a component (objects and
  // components renew it when they go, too). Whoever keeps what it found in the loaded trees (raw
  // pointers included) may keep it while this stays the same.
  static uint64_t structureVersion();
  static void NoteStructureChange();

  // Puts an object that belongs to no scene under `parent` (or at the root of `scene`, or of the active
  // scene) and runs its activation hooks in hierarchy order.
  static SceneObject* Attach(std::unique_ptr<SceneObject> detached, SceneObject* parent, Scene* scene = nullptr);
  // Makes several detached trees roots of `scene`; all of them are active in hierarchy before the first
  // Awake runs.
  static void AttachRoots(std::vector<std::unique_ptr<SceneObject>> detached, Scene& scene);

  // Replaces the plain transform by a subclass (a rect transform), keeping the local placement.
  void ReplaceTransform(std::unique_ptr<Transform> transform);

 private:
  friend class Runtime;
  friend class Scene;
  friend class SceneManager;
  friend class Transform;
  friend class TemplateBuilder;
  friend class CloneBuilder;
  friend class Behaviour;
  friend class Object;
  explicit SceneObject(const std::string& name);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* p = dynamic_cast<T*>(c.get()); p && !c->IsDestroyPending()) out.push_back(p);
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }

  // Recomputes activeInHierarchy and runs the activation hooks for this subtree.
  void RefreshActive();
  // The same for several trees at once (the roots of a scene): all flags first, then the hooks.
  static void RefreshActiveTrees(const std::vector<SceneObject*>& tops);
  void UpdateActiveFlags(std::vector<Ref<SceneObject>>& woken);
  void ActivateComponent(Component* c);
  void ActivateComponents();
  void DeactivateComponents();
  std::unique_ptr<SceneObject> DetachFromParent();
  void SetSceneRecursive(Scene* scene);

  Transform* transform_ = nullptr;  // always components_[0]
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<SceneObject>> children_;
  SceneObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
};

template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_ ? owner_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return owner_ ? owner_->GetComponentInParent<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return owner_ ? owner_->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return owner_ ? owner_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}

// Named layers ("Default" 0, "UI" 5, ...); content may add more.
class Layers {
 public:
  static int NameToLayer(const std::string& name);  // -1 when unknown
  static std::string LayerToName(int layer);
  static void Define(int layer, const std::string& name);
};

}  // namespace engine
