#pragma once
// A light element that indexes the components below it by their exact runtime type.
#include <map>
#include <stdexcept>
#include <typeindex>

#include "engine/core/SceneObject.h"
#include "foundation/runtime/Singleton.h"

namespace Dox44::SElement {

class SimpleElement;

class ISimpleComponent {
 public:
  virtual ~ISimpleComponent() = default;
  virtual bool IsInited() const = 0;
  virtual void Init(SimpleElement* element) = 0;
};

template <class T>
class SimpleElementComponent : public engine::Behaviour, public ISimpleComponent {
 public:
  bool IsInited() const override { return _isInited; }
  void Init(SimpleElement* element) override {
    Context = dynamic_cast<T*>(element);
    OnInit();
    _isInited = true;
  }
  virtual void OnInit() {}
  void Activate() { SetEnabled(true); }
  void Deactivate() { SetEnabled(false); }

  T* Context = nullptr;

 protected:
  bool _isInited = false;
};

class SimpleElement : public engine::Behaviour {
 public:
  // Indexes every SimpleElementComponent<T> on and below this object, inactive ones included.
  template <class T>
  void InitSimpleElement() {
    _typeToElement.clear();
    AddSimpleElements<T>(object());
  }
  // The same for the components on and below another object, into the existing index.
  template <class T>
  void AddSimpleElements(engine::SceneObject& root) {
    for (auto* c : root.GetComponentsInChildren<SimpleElementComponent<T>>(true)) {
      const std::type_index type = typeid(*c);
      if (_typeToElement.count(type) && _typeToElement[type])
        throw std::logic_error("SimpleElement: a second " + Utils::detail::ShortTypeName(type) + " below " +
                               root.name());
      c->Init(this);
      _typeToElement[type] = c;
    }
  }
  // The component stored under exactly M, or null.
  template <class M>
  M* GetBehaviour() const {
    auto it = _typeToElement.find(typeid(M));
    return it == _typeToElement.end() ? nullptr : dynamic_cast<M*>(it->second.get());
  }

 private:
  std::map<std::type_index, engine::Ref<engine::Component>> _typeToElement;
};

}  // namespace Dox44::SElement
