#pragma once
// The main element: models, views and controllers updated every frame, a state model holding an enum
// value and a state machine whose states are bound to the enum values.
#include <any>
#include <map>
#include <memory>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/elements/ElementComponents.h"
#include "foundation/elements/ElementStateModel.h"
#include "foundation/elements/SKStateMachine.h"
#include "foundation/elements/SceneElement.h"

namespace Dox44::SElement {

template <class T, class TEnum>
class GenericSceneElement : public SceneElement {
 public:
  using State = StateKit::SKState<T>;
  using Machine = StateKit::SKStateMachine<T>;

  void Init(std::any data) override {
    T* self = static_cast<T*>(this);
    auto model = CreateStateModel();
    _stateModel = model.get();
    _stateModel->SetOnChangeStateInternal([this](TEnum v) { return OnChangeStateInternal(v); });
    _enumToStates.clear();
    _stateMachine = std::make_unique<Machine>(self);
    _models = std::make_unique<ElementComponents<T>>(self);
    _views = std::make_unique<ElementComponents<T>>(self);
    _controllers = std::make_unique<ElementComponents<T>>(self);
    _models->Add(std::move(model));
    IsInit = true;
    OnInit(std::move(data));
  }
  virtual std::unique_ptr<ElementStateModel<TEnum>> CreateStateModel() {
    return std::make_unique<ElementStateModel<TEnum>>();
  }
  virtual void OnInit(std::any data) = 0;

  ElementComponents<T>& Models() { return *_models; }
  ElementComponents<T>& Views() { return *_views; }
  ElementComponents<T>& Controllers() { return *_controllers; }
  ElementStateModel<TEnum>& StateModel() { return *_stateModel; }
  Machine& StateMachine() { return *_stateMachine; }

  template <class M>
  M* GetView() const {
    return _views->template Get<M>();
  }
  template <class M>
  M* GetController() const {
    return _controllers->template Get<M>();
  }
  template <class M>
  M* GetModel() const {
    return _models->template Get<M>();
  }

  // Adds the state to the machine and binds the enum value to it; a value bound twice is an error.
  State* AddState(std::unique_ptr<State> state, TEnum relatedEnum) {
    if (_enumToStates.count(relatedEnum))
      throw std::logic_error("state value " + EnumName(relatedEnum) + " is bound twice");
    State* raw = _stateMachine->addState(std::move(state));
    _enumToStates[relatedEnum] = raw;
    return raw;
  }
  template <class M>
  M* AddState(TEnum relatedEnum) {
    return static_cast<M*>(AddState(std::make_unique<M>(), relatedEnum));
  }
  template <class From, class To>
  void AddStateTransition() {
    _stateMachine->template AddStateTransition<From, To>();
  }

  // True when the machine entered (or already is in) the state bound to the value.
  bool OnChangeStateInternal(TEnum newEnumState) {
    auto it = _enumToStates.find(newEnumState);
    if (it == _enumToStates.end()) {
      engine::Log::Error("Failed to change state to [" + EnumName(newEnumState) +
                         "] because it's not added in StateMachine.");
      return false;
    }
    if (!_stateMachine->changeState(typeid(*it->second))) return false;
    if (PrintStateLog) {
      const auto* prev = _stateMachine->previousState;
      engine::Log::Info("[" + ID + "] changes from " + (prev ? Machine::TypeName(typeid(*prev)) : std::string("None")) +
                        " to " + Machine::TypeName(typeid(*_stateMachine->currentState())));
    }
    return true;
  }

  void ResetAllModels() {
    _models->ForEach([](IElementComponent& part) {
      if (auto* m = dynamic_cast<ElementModel*>(&part)) m->Reset();
    });
  }
  // Advances the machine by the frame's scaled time; the element's own frame step does not.
  void UpdateStateMachine() { _stateMachine->update(engine::Time::deltaTime()); }

  void Update() override {
    if (!IsInit) return;
    _views->ForEach([](IElementComponent& p) { p.EnableUpdate(); });
    _controllers->ForEach([](IElementComponent& p) { p.EnableUpdate(); });
    _models->ForEach([](IElementComponent& p) { p.EnableUpdate(); });
  }

  bool IsInit = false;
  bool PrintStateLog = false;

 private:
  std::unique_ptr<ElementComponents<T>> _models, _views, _controllers;
  ElementStateModel<TEnum>* _stateModel = nullptr;
  std::unique_ptr<Machine> _stateMachine;
  std::map<TEnum, State*> _enumToStates;
};

}  // namespace Dox44::SElement
