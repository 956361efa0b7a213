#pragma once
// Part collections of an element: at most one part per exact runtime type, kept in the order the types
// were first added. Parts are initialised when added.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "foundation/runtime/Singleton.h"

namespace Dox44::SElement {

class SceneElement;
class IElementComponents;

class IElementComponent {
 public:
  virtual ~IElementComponent() = default;
  virtual bool IsInited() const = 0;
  virtual void Init(SceneElement* element, IElementComponents* container) = 0;
  virtual void Activate() = 0;
  virtual void Deactivate() = 0;
  virtual void EnableUpdate() = 0;
};

class IElementComponents {
 public:
  virtual ~IElementComponents() = default;
  // A part the collection refers to (scene components) ...
  virtual void Add(IElementComponent* part) = 0;
  // ... or one it owns (models and plain parts).
  virtual void Add(std::unique_ptr<IElementComponent> part) = 0;
  // Removes whatever part is stored under the part's exact type (an owned one lives on with the collection).
  virtual void Remove(IElementComponent* part) = 0;
  virtual IElementComponent* FindExact(std::type_index type) const = 0;

  template <class M>
  bool Contains() const {
    return FindExact(typeid(M)) != nullptr;
  }
  // The part stored under exactly M; a type that is not stored is a programming error.
  template <class M>
  M* Get() const {
    auto* part = dynamic_cast<M*>(FindExact(typeid(M)));
    if (!part) throw std::out_of_range("no part of type " + Utils::detail::ShortTypeName(typeid(M)) + " is stored");
    return part;
  }
};

template <class T>
class ElementComponents final : public IElementComponents {
 public:
  explicit ElementComponents(T* context) : _context(context) {}

  void Add(IElementComponent* part) override { Insert(part, nullptr); }
  void Add(std::unique_ptr<IElementComponent> part) override {
    IElementComponent* raw = part.get();
    Insert(raw, std::move(part));
  }
  template <class M>
  M* Add(std::unique_ptr<M> part) {
    M* raw = part.get();
    Add(std::unique_ptr<IElementComponent>(std::move(part)));
    return raw;
  }

  void Remove(IElementComponent* part) override {
    if (!part) {
      engine::Log::Error("Tried to remove a null component.");
      return;
    }
    const std::type_index type = typeid(*part);
    for (auto it = _components.begin(); it != _components.end(); ++it) {
      if (it->type == type) {
        Retire(std::move(it->owned));
        _components.erase(it);
        return;
      }
    }
  }

  IElementComponent* FindExact(std::type_index type) const override {
    for (auto& e : _components)
      if (e.type == type) return e.Live();
    return nullptr;
  }

  // All live parts, in order.
  std::vector<IElementComponent*> Components() const {
    std::vector<IElementComponent*> out;
    for (auto& e : _components)
      if (auto* p = e.Live()) out.push_back(p);
    return out;
  }
  // Calls fn on each part; parts removed or replaced meanwhile are looked up afresh by type.
  void ForEach(const std::function<void(IElementComponent&)>& fn) const {
    std::vector<std::type_index> types;
    types.reserve(_components.size());
    for (auto& e : _components) types.push_back(e.type);
    for (auto& t : types)
      if (auto* p = FindExact(t)) fn(*p);
  }
  size_t Count() const { return _components.size(); }
  T* context() const { return _context; }

 private:
  struct Entry {
    std::type_index type;
    IElementComponent* part;
    std::unique_ptr<IElementComponent> owned;
    engine::Ref<engine::Object> life;  // set for scene components: a destroyed one counts as absent
    bool isObject;
    IElementComponent* Live() const { return !isObject || life ? part : nullptr; }
  };

  void Insert(IElementComponent* part, std::unique_ptr<IElementComponent> owned) {
    if (!part) {
      engine::Log::Error("Tried to add a null view for Element type [" +
                         (_context ? Utils::detail::ShortTypeName(typeid(*_context)) : std::string("null")) + "].");
      return;
    }
    part->Init(_context, this);
    auto* object = dynamic_cast<engine::Object*>(part);
    Entry entry{typeid(*part), part, std::move(owned), engine::Ref<engine::Object>(object), object != nullptr};
    for (auto& e : _components) {
      if (e.type == entry.type) {
        std::swap(e, entry);
        Retire(std::move(entry.owned));
        return;
      }
    }
    _components.push_back(std::move(entry));
  }

  // Owned parts that were removed or replaced live on with the collection: callers may still hold them
  // (a later Remove through the old pointer reads its type).
  void Retire(std::unique_ptr<IElementComponent> part) {
    if (part) _retired.push_back(std::move(part));
  }

  T* _context;
  std::vector<Entry> _components;
  std::vector<std::unique_ptr<IElementComponent>> _retired;
};

}  // namespace Dox44::SElement
