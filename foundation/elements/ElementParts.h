#pragma once
// The parts an element owns: models (plain data with a per-frame hook), plain components, scene
// behaviours and UI behaviours with their sub-pages, and behaviours shared by several element types.
#include <functional>

#include "engine/core/SceneObject.h"
#include "foundation/elements/ElementComponents.h"
#include "foundation/elements/SceneElement.h"

namespace Dox44::SElement {

class ElementModel : public IElementComponent {
 public:
  bool IsInited() const override { return _isInited; }
  void Init(SceneElement*, IElementComponents* container) override {
    _components = container;
    _isInited = true;
  }
  void Activate() override {}
  void Deactivate() override {}
  void EnableUpdate() override { HandleUpdate(); }
  virtual void HandleUpdate() {}
  virtual void Reset() {}
  template <class M>
  M* GetModel() const {
    return _components->Get<M>();
  }

 protected:
  bool _isInited = false;
  IElementComponents* _components = nullptr;
};

template <class T>
class ElementComponent : public IElementComponent {
 public:
  bool IsInited() const override { return _isInited; }
  void Init(SceneElement* element, IElementComponents* container) override {
    _components = container;
    _context = dynamic_cast<T*>(element);
    OnInit();
    _isInited = true;
  }
  void Activate() override {
    if (IsActive) return;
    OnActivate();
    IsActive = true;
  }
  void Deactivate() override {
    if (!IsActive) return;
    IsActive = false;
    OnDeactivate();
  }
  void EnableUpdate() override {}
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  virtual void OnInit() {}
  template <class M>
  M* Get() const {
    return _components->Get<M>();
  }

  bool IsActive = false;

 protected:
  bool _isInited = false;
  T* _context = nullptr;
  IElementComponents* _components = nullptr;
};

template <class T>
class ElementBehavior : public engine::Behaviour, public IElementComponent {
 public:
  bool IsInited() const override { return _isInited; }
  void Init(SceneElement* element, IElementComponents* container) override {
    _components = container;
    _context = dynamic_cast<T*>(element);
    OnInit();
    HandleSub();
    _isInited = true;
  }
  void Activate() override { SetEnabled(true); }
  void Deactivate() override { SetEnabled(false); }
  // Updated by the element, only while enabled on an active object.
  void EnableUpdate() override {
    if (enabled() && sceneObject() && object().activeInHierarchy()) HandleUpdate();
  }
  virtual void OnInit() {}
  virtual void HandleSub() {}
  virtual void HandleAwake() {}
  virtual void HandleUpdate() {}

  void Awake() override {
    _isInited = false;
    HandleAwake();
  }
  template <class M>
  M* Get() const {
    return _components->Get<M>();
  }
  T* context() const { return _context; }

 protected:
  bool _isInited = false;
  T* _context = nullptr;
  IElementComponents* _components = nullptr;
};

// A sub-page of an element's UI, shown and closed by its owner.
template <class T>
class ElementSubUI : public engine::Behaviour {
 public:
  void Init(T* context) {
    _context = context;
    Init();
  }
  virtual void Init() {}
  void Show(std::function<void()> onClose) {
    _onClose = std::move(onClose);
    object().SetActive(true);
  }
  // Hides the page, then calls the close action (which stays set).
  void CloseUI() {
    object().SetActive(false);
    if (_onClose) _onClose();
  }
  T* context() const { return _context; }

 protected:
  T* _context = nullptr;
  std::function<void()> _onClose;
};

template <class T>
class ElementUI : public ElementBehavior<T> {
 public:
  void Activate() override {
    this->SetEnabled(true);
    this->object().SetActive(true);
    engine::Log::Info("[element] page " + this->TypeName() + " shown");
  }
  void Deactivate() override {
    this->SetEnabled(false);
    this->object().SetActive(false);
    engine::Log::Info("[element] page " + this->TypeName() + " hidden");
  }
  // Every sub-page on and below this object, inactive ones included, in hierarchy order.
  void HandleSub() override {
    for (auto* sub : this->template GetComponentsInChildren<ElementSubUI<T>>(true)) sub->Init(this->_context);
  }
};

// A behaviour that serves several element types; it keeps the element untyped.
class ElementSharedBehavior : public engine::Behaviour, public IElementComponent {
 public:
  bool IsInited() const override { return _isInited; }
  void Init(SceneElement* element, IElementComponents* container) override {
    _components = container;
    _context = element;
    OnInit();
    _isInited = true;
  }
  void Activate() override { SetEnabled(true); }
  void Deactivate() override { SetEnabled(false); }
  void EnableUpdate() override {}
  virtual void OnInit() {}
  // The element as an M; an element of another type is a programming error.
  template <class M>
  M& CastContext() const {
    return dynamic_cast<M&>(*_context);
  }
  template <class M>
  M* Get() const {
    return _components->Get<M>();
  }

 protected:
  bool _isInited = false;
  SceneElement* _context = nullptr;
  IElementComponents* _components = nullptr;
};

}  // namespace Dox44::SElement
